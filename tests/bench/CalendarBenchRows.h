/*
 * Fills the calendar tables with repeatable data inside one transaction: first the kanbans and
 * plans, then one task, one card and one checklist item in each pass of a single loop. The caller
 * gives the time range. Ids are fixed and start at 1, so a second call on the same database would
 * insert the same ids again.
 */
#pragma once

// The dated rows the calendar benchmarks read: 100,000 rows in each of PlanTasks, KbCards and
// KbChecklistItems spread over a time range, some done, some on template kanbans, some without a time.

#include "core/db/Connection.h"
#include "core/db/Transaction.h"

#include <QRandomGenerator>

#include <string>

namespace orbit::bench {

constexpr int kRows = 100000;

inline void fill(Connection& c, qint64 from, qint64 span) {
    // The fixed seed gives the same rows on every run. All columns share this one sequence, so
    // adding or reordering a draw changes every later row.
    QRandomGenerator random(7);
    const auto when = [&] { return from + qint64(random.generateDouble() * double(span)); };
    Transaction transaction(c);
    // 100 kanbans (every tenth a template) and 8,334 plans of 12 tasks.
    for (int k = 1; k <= 100; ++k)
        c.exec("INSERT INTO KbKanbans (Id, TemplateType) VALUES (" + std::to_string(k) + ", " +
               std::to_string(k % 10 == 0 ? 1 : 0) + ")");
    // 100000 / 12 is 8333 in whole numbers; the extra plan takes the remainder, as task 100000
    // gets plan 1 + 99999 / 12 = 8334.
    for (int p = 1; p <= kRows / 12 + 1; ++p)
        c.exec("INSERT INTO Plans (Id, Title, EntryTotalNumber) VALUES (" + std::to_string(p) + ", 'plan', 12)");
    auto task = c.prepare("INSERT INTO PlanTasks (Id, PlanId, DateTime, Comment, ScheduleId, LastModified) "
                          "VALUES (?, ?, ?, 'task', ?, ?)");
    auto card = c.prepare("INSERT INTO KbCards (Id, KanbanId, ListId, Name, Status, RemindTime, LastModified) "
                          "VALUES (?, ?, 1, 'card', ?, ?, ?)");
    auto item = c.prepare("INSERT INTO KbChecklistItems (Id, KanbanId, CardId, Name, Status, RemindTime, LastModified) "
                          "VALUES (?, ?, 1, 'item', ?, ?, ?)");
    for (int i = 1; i <= kRows; ++i) {
        task->bind(1, int64_t(i));
        task->bind(2, int64_t(1 + (i - 1) / 12));
        task->bind(3, int64_t(when()));
        task->bind(4, int64_t(random.bounded(3) == 0 ? 0 : i));
        task->bind(5, int64_t(when()));
        task->exec();
        task->reset();
        card->bind(1, int64_t(i));
        card->bind(2, int64_t(1 + random.bounded(100)));
        card->bind(3, int64_t(random.bounded(2)));
        card->bind(4, int64_t(random.bounded(3) == 0 ? 0 : when()));
        card->bind(5, int64_t(when()));
        card->exec();
        card->reset();
        item->bind(1, int64_t(i));
        // Draws 0 to 100, and 0 matches no kanban row.
        item->bind(2, int64_t(random.bounded(101)));
        item->bind(3, int64_t(random.bounded(2)));
        item->bind(4, int64_t(random.bounded(3) == 0 ? 0 : when()));
        item->bind(5, int64_t(when()));
        item->exec();
        item->reset();
    }
    transaction.commit();
}

} // namespace orbit::bench
