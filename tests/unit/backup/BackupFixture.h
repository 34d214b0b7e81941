#pragma once

#include "core/backup/BackupStore.h"
#include "core/backup/SyncRecordTypes.h"
#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/dao/TodoEntryDao.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "support/StoredRecord.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace orbit::test {

// Every row of a table as text, ordered by its key, so two databases compare table by table. Local-only
// columns can be left out by name.
inline QStringList rowsOf(SQLite::Database& db, const std::string& table, const QStringList& skip = {}) {
    SQLite::Statement stmt(db, "SELECT * FROM " + table + " ORDER BY 1, 2");
    QStringList rows;
    while (stmt.executeStep()) {
        QStringList cells;
        for (int i = 0; i < stmt.getColumnCount(); ++i) {
            if (skip.contains(QString::fromUtf8(stmt.getColumnName(i))))
                continue;
            cells << QString::fromUtf8(stmt.getColumn(i).getText());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline qint64 rowCount(const std::string& table) {
    return AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM " + table);
}

inline QStringList rowsOf(const std::string& table, const QStringList& skip = {}) {
    return rowsOf(AppDatabase::instance().connection().database(), table, skip);
}

// The ten synchronised tables and the deletions of the open database.
inline std::map<std::string, QStringList> snapshot(const QStringList& skip = {}) {
    std::map<std::string, QStringList> tables;
    for (const SyncTable& table : SyncTables::all())
        tables[table.table] = rowsOf(table.table, skip);
    tables["Deletions"] = rowsOf("Deletions");
    return tables;
}

inline std::map<std::string, QStringList> snapshotOfFile(const QString& path, const QStringList& skip = {}) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    std::map<std::string, QStringList> tables;
    for (const SyncTable& table : SyncTables::all())
        tables[table.table] = rowsOf(db, table.table, skip);
    tables["Deletions"] = rowsOf(db, "Deletions");
    return tables;
}

// A fresh home with a fixed clock (14 Dec 2026, 10:00 local) and a little of every kind of record.
class BackupFixture : public ::testing::Test {
protected:
    static qint64 start() { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)).toMSecsSinceEpoch(); }

    void SetUp() override { AppDatabase::instance().connection(); }

    // A plan with two tasks, a kanban tree with a card, checklist, item, label and comment.
    void addSampleData() {
        addPlan(100, QStringLiteral("Spanish"));
        addTask(101, 100, start() + 3600000);
        addTask(102, 100, start() - 86400000, 0);
        const KbKanban kanban = kanbans.addKanban(QStringLiteral("Home"), 0);
        list = kanbans.addList(kanban.id, QStringLiteral("To do"));
        card = kanbans.addCard(list, QStringLiteral("Paint the door"));
        const KbChecklist checklist = kanbans.addChecklist(card, QStringLiteral("Steps"), 1);
        item = kanbans.addItem(checklist, QStringLiteral("Buy paint"));
        kanbans.addLabel(kanban.id, QStringLiteral("house"));
        kanbans.addComment(card);
    }

    TestHome home;
    ScopedFakeClock clock{start()};
    KanbanRecords kanbans;
    KbList list;
    KbCard card;
    KbChecklistItem item;
};

} // namespace orbit::test
