// iCalendar export: what libical reads back from the file is what the records say.

#include "BackupFixture.h"

#include "core/backup/IcsExport.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"

#include <QFile>

#include <libical/ical.h>

#include <map>

using namespace orbit;
using namespace orbit::test;

namespace {

// Holds one calendar component reduced to plain values, so the defaulted equality can compare
// everything in one step. A zero time means the property is absent, and empty text likewise. The
// order of alarms counts in the comparison.
struct Item {
    std::string kind; // VTODO or VEVENT
    std::string summary;
    qint64 start = 0;
    qint64 due = 0;
    std::string status;
    qint64 completed = 0;
    std::string relatedTo;
    std::vector<qint64> alarms; // absolute trigger times
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Alarms
// appear only as a count, so two items that differ just in a trigger time print alike.
void PrintTo(const Item& i, std::ostream* out) {
    *out << i.kind << " '" << i.summary << "' start " << i.start << " due " << i.due << " " << i.status << " done "
         << i.completed << " related '" << i.relatedTo << "' alarms " << i.alarms.size();
}

// Reads the fields as UTC and widens the seconds to 64 bits before scaling to milliseconds. A null
// time becomes 0, the value Item uses for an absent property.
qint64 msOf(icaltimetype t) {
    return icaltime_is_null_time(t) ? 0
                                    : qint64(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone())) * 1000;
}

// Building a std::string from a null pointer is undefined, so an absent property is turned into
// empty text here.
std::string text(const char* value) {
    return value ? value : "";
}

// Parses the file with libical and returns its components by UID.
std::map<std::string, Item> parse(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The parser needs zero-terminated text, which QByteArray provides. The returned tree belongs
    // to this function until icalcomponent_free().
    icalcomponent* calendar = icalparser_parse_string(bytes.constData());
    EXPECT_NE(calendar, nullptr);
    std::map<std::string, Item> items;
    // EXPECT_NE only records the failure and ASSERT macros need a void function, so this guard is
    // what keeps a null calendar from being walked.
    if (!calendar)
        return items;
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    // Accepts every component kind, so an unexpected extra one also lands in the map and breaks
    // the comparison. The iteration position lives in the parent component, hence the alarm loop
    // below, which walks c, does not disturb this one.
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        Item item;
        item.kind = icalcomponent_kind_to_string(icalcomponent_isa(c));
        item.summary = text(icalcomponent_get_summary(c));
        item.start = msOf(icalcomponent_get_dtstart(c));
        item.due = msOf(icalcomponent_get_due(c));
        item.status = text(icalproperty_status_to_string(icalcomponent_get_status(c)));
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY))
            item.completed = msOf(icalproperty_get_completed(p));
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RELATEDTO_PROPERTY))
            item.relatedTo = text(icalproperty_get_relatedto(p));
        // Takes the absolute time of each trigger. One given relative to the start or due time has
        // a null time here and would show up as 0.
        for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
            item.alarms.push_back(
                msOf(icalproperty_get_trigger(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY)).time));
        // Every time is written in UTC.
        EXPECT_TRUE(item.due == 0 || icaltime_is_utc(icalcomponent_get_due(c)));
        // A repeated UID overwrites the earlier entry, so duplicates shrink the map.
        items[text(icalcomponent_get_uid(c))] = item;
    }
    icalcomponent_free(calendar);
    return items;
}

class IcsExportTest : public BackupFixture {};

} // namespace

TEST_F(IcsExportTest, LibicalReadsBackTheSameItemsTimesAndStates) {
    addSampleData(); // task 101 open in an hour, task 102 done yesterday; the card and item have no dates
    const qint64 second = 1000;
    // Times on whole seconds: iCalendar has no finer unit.
    const qint64 t0 = start() + 86400 * second;
    // Semicolon and comma are special characters in iCalendar text; the name comes back unchanged
    // only if they were escaped on writing.
    KbCard dated = kanbans.addCard(list, QStringLiteral("Dated; with, commas"));
    dated.startDate = t0;
    dated.endDate = t0 + 7200 * second;
    dated.remindTime = t0 - 900 * second;
    AppDatabase::instance().kbCardDao().replaceOne(dated);
    KbCard done = kanbans.addCard(list, QStringLiteral("Done card"));
    // A done card keeps its due date but is expected without an alarm, although remindTime is set.
    // Its doneDate returns as the completion time.
    done.endDate = t0;
    done.status = 1;
    done.doneDate = start() - 3600 * second;
    done.remindTime = t0;
    AppDatabase::instance().kbCardDao().replaceOne(done);
    // Without a due date of its own, the item is expected to use its reminder twice: t0 + 60 s is
    // both due time and alarm.
    item.remindTime = t0 + 60 * second;
    AppDatabase::instance().kbChecklistItemDao().replaceOne(item);
    KbChecklistItem ticked = kanbans.addItem(KbChecklist::make({.id = item.checklistId,
                                                                .kanbanId = item.kanbanId,
                                                                .listId = item.listId,
                                                                .cardId = item.cardId,
                                                                .name = "Steps",
                                                                .checklistItemCount = 2}),
                                             QStringLiteral("Ticked"));
    ticked.remindTime = t0;
    // The status stays 0 while doneDate is set, and COMPLETED is still expected: for checklist
    // items the done date decides.
    ticked.status = 0;
    ticked.doneDate = start();
    AppDatabase::instance().kbChecklistItemDao().replaceOne(ticked);

    const QString path = home.file(QStringLiteral("orbit.ics"));
    std::vector<double> progress;
    const IcsExport::Result result = IcsExport::exportIcs(path, [&](double v) { progress.push_back(v); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Two plan tasks, two dated cards and two checklist items make 6; the sample card without
    // dates is left out.
    EXPECT_EQ(result.items, 6);
    EXPECT_EQ(progress.back(), 1.0);

    // The checklist items refer to their card by this UID even though no component with that UID
    // is expected in the file.
    const std::string cardUid = "card-" + std::to_string(item.cardId) + "@orbit";
    const std::map<std::string, Item> expected{
        {"plantask-101@orbit",
         {"VTODO", "Spanish", 0, start() + 3600 * second, "NEEDS-ACTION", 0, "", {start() + 3600 * second}}},
        {"plantask-102@orbit", {"VTODO", "Spanish", 0, start() - 86400 * second, "COMPLETED", 0, "", {}}},
        {"card-" + std::to_string(dated.id) + "@orbit",
         {"VTODO", "Dated; with, commas", t0, t0 + 7200 * second, "NEEDS-ACTION", 0, "", {t0 - 900 * second}}},
        {"card-" + std::to_string(done.id) + "@orbit",
         {"VTODO", "Done card", 0, t0, "COMPLETED", start() - 3600 * second, "", {}}},
        {"checklistitem-" + std::to_string(item.id) + "@orbit",
         {"VTODO", "Buy paint", 0, t0 + 60 * second, "NEEDS-ACTION", 0, cardUid, {t0 + 60 * second}}},
        {"checklistitem-" + std::to_string(ticked.id) + "@orbit",
         {"VTODO", "Ticked", 0, t0, "COMPLETED", start(), cardUid, {}}},
    };
    EXPECT_EQ(parse(path), expected);
}

TEST_F(IcsExportTest, AnEmptyProfileGivesAnEmptyCalendar) {
    const QString path = home.file(QStringLiteral("empty.ics"));
    const IcsExport::Result result = IcsExport::exportIcs(path);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.items, 0);
    // Besides finding no items, parse() checks that the file still holds a valid VCALENDAR.
    EXPECT_TRUE(parse(path).empty());
}
