// Building and first paint of a board of 20 lists × 50 cards, and the redraw after one card write (the
// write, the live queries that re-run, the one tile that changes and its paint).
//   bench_board [repetitions]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/i18n/SettingsController.h"
#include "support/TestHome.h"
#include "ui/common/Theme.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KanbanView.h"
#include "ui/kanban/KbListItemView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using namespace orbit;

namespace {

constexpr int kLists = 20;
constexpr int kCardsPerList = 50;

KbKanban fill() {
    AppDatabase& db = AppDatabase::instance();
    Transaction transaction;
    KbKanban kanban = KbKanban::make({.id = 1000, .name = QStringLiteral("Bench board"), .templateType = 0});
    db.kbKanbanDao().insertOne(kanban);
    qint64 id = 2000;
    for (int l = 0; l < kLists; ++l) {
        KbList list = KbList::make({.id = ++id, .kanbanId = kanban.id, .name = QStringLiteral("List %1").arg(l)});
        db.kbListDao().insertOne(list);
        for (int c = 0; c < kCardsPerList; ++c) {
            KbCard card = KbCard::make({.id = ++id,
                                        .kanbanId = kanban.id,
                                        .listId = list.id,
                                        .name = QStringLiteral("Card %1 of list %2").arg(c).arg(l),
                                        .description = c % 2 ? QStringLiteral("Some words about this card") : QString(),
                                        .listCount = c % 3,
                                        .listDoneCount = c % 3 ? 1 : 0,
                                        .startDate = c % 4 ? 1765000000000 : 0});
            db.kbCardDao().insertOne(card);
            if (c % 5 == 0) {
                KbLabel label = KbLabel::make(
                    {.id = ++id, .ownerId = card.id, .type = 0, .name = QStringLiteral("label"), .color = 0xFFE91E63});
                db.kbLabelDao().insertOne(label);
            }
        }
    }
    transaction.commit();
    return kanban;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double maxOf(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("ORBIT_SECRET_STORE", "file", 1);
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    test::TestHome home;
    SettingsController::initialize();
    Theme::apply(false, QLocale(QLocale::English));
    const KbKanban kanban = fill();

    // Build and first paint: the page is made, laid out at 1280 × 720 and painted once.
    // The machine is shared: the process's own processor time is printed beside the wall time, and
    // the phases apart (making the widgets and running the queries, laying out, painting).
    std::vector<double> build, buildCpu, make, layout, paint;
    std::unique_ptr<KanbanView> board;
    for (int r = 0; r < repetitions; ++r) {
        board.reset();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        const std::clock_t cpu = std::clock();
        timer.start();
        board = std::make_unique<KanbanView>(kanban);
        const qint64 made = timer.nsecsElapsed();
        board->resize(1280, 720);
        board->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const qint64 laidOut = timer.nsecsElapsed();
        const QPixmap painted = board->grab();
        build.push_back(double(timer.nsecsElapsed()) / 1e6);
        buildCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        make.push_back(double(made) / 1e6);
        layout.push_back(double(laidOut - made) / 1e6);
        paint.push_back(double(timer.nsecsElapsed() - laidOut) / 1e6);
        if (painted.isNull())
            return 1;
    }
    std::size_t tiles = 0;
    for (KbListItemView* column : board->columns())
        tiles += column->cardViews().size();
    std::printf("board: %zu lists, %zu tiles\n", board->columns().size(), tiles);
    std::printf("build + first paint: median %.1f ms, max %.1f ms (%d runs); processor time median %.1f ms\n",
                median(build), maxOf(build), repetitions, median(buildCpu));
    std::printf("  phases (median): widgets and queries %.1f ms, layout %.1f ms, paint %.1f ms\n", median(make),
                median(layout), median(paint));

    // One card write: stored, the live queries re-run on the next turn of the event loop, one tile takes
    // the new record and repaints.
    KbListItemView* column = board->columns()[kLists / 2];
    CardView* tile = column->cardViews()[kCardsPerList / 2];
    std::vector<double> redraw, redrawCpu;
    for (int r = 0; r < repetitions * 4; ++r) {
        KbCard card = tile->card();
        card.name = QStringLiteral("Renamed %1").arg(r);
        QElapsedTimer timer;
        const std::clock_t cpu = std::clock();
        timer.start();
        AppDatabase::instance().kbCardDao().replaceOne(card);
        while (tile->card().name != card.name) {
            QCoreApplication::processEvents();
            if (timer.elapsed() > 5000) {
                std::printf("the tile never showed the write\n");
                return 1;
            }
        }
        tile->repaint();
        redraw.push_back(double(timer.nsecsElapsed()) / 1e6);
        redrawCpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
    }
    std::printf("redraw after one card write: median %.2f ms, max %.2f ms (%d runs); processor time median %.2f ms\n",
                median(redraw), maxOf(redraw), repetitions * 4, median(redrawCpu));
    board.reset();
    return 0;
}
