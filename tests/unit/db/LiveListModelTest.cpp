/*
 * Drives a list model through changes of its rows and checks exactly which signals it emits. One
 * group of tests passes hand-written row lists to apply() and compares the recorded signals with
 * an expected sequence, while Qt's own model tester watches the same model. The other group binds
 * the model to live queries on a database, writes through the DAO and turns the event loop so that
 * the change reaches the model. The starting rows go in before a SignalRecorder is attached, so
 * that the record holds just the step under test.
 */
#include "DbTestUtil.h"

#include "core/base/FakeClock.h"
#include "core/db/LiveListModel.h"
#include "core/db/Transaction.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "support/TestHome.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

using namespace orbit;

namespace {

struct Row {
    qint64 id = 0;
    QString text;
    // Compares the text as well as the id: 2b and 2x are one row to the model, but unequal, and
    // that is what makes a change signal due.
    bool operator==(const Row&) const = default;
};

// "1a 2b" is the list of two rows: id 1 with text "a", id 2 with text "b".
std::vector<Row> rowsOf(const QString& listed) {
    std::vector<Row> rows;
    // The last character is the text and all before it the id, so "12c" gives id 12 and text "c".
    // Skipping empty parts turns "" into no rows; otherwise split() would yield one empty item and
    // a row with id 0.
    for (const QString& item : listed.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.push_back(Row{item.left(item.size() - 1).toLongLong(), item.right(1)});
    return rows;
}

// The inverse of rowsOf(), so that a failed comparison prints in the notation of the cases.
QString listedOf(const std::vector<Row>& rows) {
    QStringList items;
    for (const Row& row : rows)
        items << QString::number(row.id) + row.text;
    return items.join(QLatin1Char(' '));
}

// Writes down every structural signal of a model in the order it was emitted.
class SignalRecorder {
public:
    // The lambdas hold this and the connections last as long as the model, so the model must not
    // emit these signals once the recorder is gone.
    explicit SignalRecorder(QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            signals_ << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            signals_ << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        // Qt counts the destination in the rows as they were before the move, and it names the row
        // to insert in front of. In a list of four, "move 0-0>4" therefore puts the first row at
        // the end.
        QObject::connect(model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                             signals_ << QStringLiteral("move %1-%2>%3").arg(first).arg(last).arg(destination);
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             signals_ << QStringLiteral("change %1-%2").arg(topLeft.row()).arg(bottomRight.row());
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { signals_ << QStringLiteral("reset"); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [this] { signals_ << QStringLiteral("layout"); });
    }
    const QStringList& recorded() const { return signals_; }
    void clear() { signals_.clear(); }

private:
    QStringList signals_;
};

// The model tester reports broken signal contracts as warnings in its own category; they are collected
// here so a test fails on them instead of only printing them.
QStringList& testerWarnings() {
    // Static because a Qt message handler is a plain function pointer and cannot carry state of
    // its own. The list outlives a single case, so each case has to clear it first.
    static QStringList warnings;
    return warnings;
}

// Messages that do not match are dropped, not passed on to the previous handler, so the handler
// should stay installed for as short a time as possible.
void collectTesterWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
        testerWarnings() << message;
}

// The row lists use the notation of rowsOf(), and expected holds the recorder's strings in order
// of emission. The name becomes part of the GoogleTest name, so it may hold only letters, digits
// and underscores.
struct DiffCase {
    const char* name;
    const char* before;
    const char* after;
    QStringList expected;
};

class LiveListModelDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LiveListModelDiff, emitsTheSmallestSignalsAndEndsOnTheNewRows) {
    const DiffCase& c = GetParam();
    LiveListModel<Row> model;
    // Applied before tester and recorder exist, so the insertion of the starting rows does not
    // show up in the expected signals.
    model.apply(rowsOf(QString::fromLatin1(c.before)));
    testerWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectTesterWarnings);
    {
        // The inner scope ends the tester while the collecting handler is still installed, so its
        // warnings up to its destruction are caught.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        SignalRecorder recorder(&model);
        model.apply(rowsOf(QString::fromLatin1(c.after)));
        EXPECT_EQ(recorder.recorded(), c.expected);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(testerWarnings(), QStringList());
    EXPECT_EQ(listedOf(model.rows()), QString::fromLatin1(c.after));
    ASSERT_EQ(model.rowCount(), int(model.rows().size()));
    // Reads each row through the role interface too, which must give the same record as direct
    // access.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.index(row).data(LiveListModelBase::RecordRole).value<Row>(), model.record(row));
}

// Each signal's row numbers refer to the list as the signals before it left it. In
// everythingAtOnce, 1a 2b 3c 4d loses row 2 (1a 2b 4d), moves row 1 to the end (1a 4d 2b), moves
// row 0 to the end (4d 2b 1a), gains 5e at row 1, and last has row 0 changed to 4x. Separate runs
// are removed from the back, so the numbers of earlier rows stay valid. Two new rows with one id
// cannot be matched by key, hence the reset.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LiveListModelDiff,
    ::testing::Values(DiffCase{"firstResult", "", "1a 2b 3c", {"insert 0-2"}},
                      DiffCase{"sameResult", "1a 2b", "1a 2b", {}},
                      DiffCase{"oneChanged", "1a 2b 3c", "1a 2x 3c", {"change 1-1"}},
                      DiffCase{"neighboursChanged", "1a 2b 3c 4d", "1a 2x 3y 4d", {"change 1-2"}},
                      DiffCase{"insertInTheMiddle", "1a 3c", "1a 2b 3c", {"insert 1-1"}},
                      DiffCase{"insertAtBothEnds", "2b", "1a 2b 3c", {"insert 0-0", "insert 2-2"}},
                      DiffCase{"removeARun", "1a 2b 3c 4d", "1a 4d", {"remove 1-2"}},
                      DiffCase{"removeApartFromTheEnd", "1a 2b 3c 4d 5e", "1a 3c 5e", {"remove 3-3", "remove 1-1"}},
                      DiffCase{"removeAll", "1a 2b", "", {"remove 0-1"}},
                      DiffCase{"lastToFront", "1a 2b 3c 4d", "4d 1a 2b 3c", {"move 3-3>0"}},
                      DiffCase{"firstToEnd", "1a 2b 3c 4d", "2b 3c 4d 1a", {"move 0-0>4"}},
                      DiffCase{"swap", "1a 2b", "2b 1a", {"move 0-0>2"}},
                      DiffCase{"reverse", "1a 2b 3c", "3c 2b 1a", {"move 1-1>3", "move 0-0>3"}},
                      DiffCase{"movedAndChanged", "1a 2b 3c", "3x 1a 2b", {"move 2-2>0", "change 0-0"}},
                      DiffCase{"everythingAtOnce",
                               "1a 2b 3c 4d",
                               "4x 5e 2b 1a",
                               {"remove 2-2", "move 1-1>3", "move 0-0>3", "insert 1-1", "change 0-0"}},
                      DiffCase{"twoRowsOfOneKeyReset", "1a", "2b 2c", {"reset"}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(LiveListModel, displayRolesComeFromTheScreensFunction) {
    LiveListModel<Row> model;
    model.apply(rowsOf(QStringLiteral("1a 2b")));
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());
    // Until this function is set, the display role yields an invalid QVariant, as the check above
    // shows.
    model.setDataOf([](const Row& row, int role) -> QVariant {
        return role == Qt::DisplayRole ? QVariant(row.text.toUpper()) : QVariant();
    });
    EXPECT_EQ(model.index(1).data(Qt::DisplayRole).toString(), QStringLiteral("B"));
    // The look-up goes by id, not by position: id 2 lies at row 1, and an id that is not in the
    // list gives -1.
    EXPECT_EQ(model.rowOf(2), 1);
    EXPECT_EQ(model.rowOf(7), -1);
}

// Members are built in the order declared, so the home and the clock are in place before the DAO
// is fetched from the database.
class LiveListModelQuery : public ::testing::Test {
protected:
    test::TestHome home;
    ScopedFakeClock clock{1000};
    PlanCategoryDao& dao = AppDatabase::instance().planCategoryDao();

    static void turn() { QCoreApplication::processEvents(); }
};

TEST_F(LiveListModelQuery, oneWriteToAThousandRowsChangesExactlyThatRow) {
    {
        Transaction transaction;
        for (qint64 id = 1; id <= 1000; ++id) {
            PlanCategory category;
            category.id = 30000000000 + id;
            category.name = QStringLiteral("Category %1").arg(id);
            dao.insertOne(category);
        }
        transaction.commit();
    }
    // Delivers the notifications of the inserts now; left pending, they could reach the model
    // while the signals are being recorded.
    turn();
    LiveListModel<PlanCategory> model(dao.watchAll());
    ASSERT_EQ(model.rowCount(), 1000);
    ASSERT_TRUE(model.hasResult());
    const qint64 changedId = 30000000000 + 250;
    const int row = model.rowOf(changedId); // newest first: the 751st row
    ASSERT_EQ(row, 750);

    SignalRecorder recorder(&model);
    // Starts from the stored record, so the name is the one field that differs from the row the
    // model already holds.
    PlanCategory category = dao.getOne(changedId).value();
    category.name = QStringLiteral("Renamed");
    dao.replaceOne(category);
    turn();

    EXPECT_EQ(recorder.recorded(), QStringList{QStringLiteral("change %1-%1").arg(row)});
    EXPECT_EQ(model.record(row).name, QStringLiteral("Renamed"));
}

TEST_F(LiveListModelQuery, aNewQueryKeepsTheRowsBothResultsShare) {
    for (qint64 id = 1; id <= 3; ++id) {
        PlanCategory category;
        category.id = 30000000000 + id;
        dao.insertOne(category);
    }
    turn();
    LiveListModel<PlanCategory> model(dao.watchAll());
    SignalRecorder recorder(&model);
    // Only the newest two: the oldest leaves, the others stay as they are.
    model.setQuery(makeLiveQuery<std::vector<PlanCategory>>({QStringLiteral("PlanCategories")}, [this] {
        std::vector<PlanCategory> all = dao.getAll();
        all.resize(2);
        return all;
    }));
    EXPECT_EQ(recorder.recorded(), QStringList{QStringLiteral("remove 2-2")});
}

TEST_F(LiveListModelQuery, aFailingQueryKeepsTheRowsAndReportsTheError) {
    PlanCategory category;
    category.id = 30000000001;
    dao.insertOne(category);
    turn();
    // Captured by reference and declared before the model, so it outlives the query that reads it.
    bool broken = false;
    LiveListModel<PlanCategory> model(
        makeLiveQuery<std::vector<PlanCategory>>({QStringLiteral("PlanCategories")}, [this, &broken] {
            if (broken)
                throw std::runtime_error("disk I/O error");
            return dao.getAll();
        }));
    QString reported;
    QObject::connect(&model, &LiveListModelBase::failed, [&reported](const QString& error) { reported = error; });
    broken = true;
    category.id = 30000000002;
    dao.insertOne(category);
    turn();
    EXPECT_EQ(reported, QStringLiteral("disk I/O error"));
    EXPECT_EQ(model.errorText(), QStringLiteral("disk I/O error"));
    // The second category is in the table by now, but the run that would have fetched it threw, so
    // the model still shows the one row of its last good result.
    EXPECT_EQ(model.rowCount(), 1);

    broken = false;
    category.id = 30000000003;
    dao.insertOne(category);
    turn();
    // The next good run catches up on both writes, the one missed during the error and the latest,
    // and clears the error text.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.errorText().isEmpty());
}

} // namespace
