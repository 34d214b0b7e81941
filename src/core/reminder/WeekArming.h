#pragma once

#include <QtGlobal>

#include <vector>

namespace orbit {

// Arms the reminders of the records due in the seven days from now: plan tasks not done whose plan
// exists, open cards and open checklist items, with a reminder time in [now, now + 7 days).
class WeekArming {
public:
    static constexpr qint64 kWindowMs = 604800000;

    // The weekly pass: each record due gets exactly one new entry at its reminder time, whatever
    // entries it had, and its new alarm id is stored in the record without stamping it (re-arming is
    // no change the other devices need to see). Logs a task whose plan is missing.
    static void rearmAll(qint64 now);
    // After a pull: each record due from the next minute on that has no entry standing for its reminder
    // yet (at its minute, or a snooze of it) gets one, in place of the entries it had (left from another
    // reminder time). The records are not written: what the
    // pull stored stays exactly as the server sent it. Returns how many records were armed.
    static int armMissing(qint64 now);

private:
    struct Due {
        int entryType = 0;
        qint64 entryId = 0;
        qint64 remindTime = 0;
    };

    static std::vector<Due> dueRecords(qint64 now, qint64 end, bool logMissingPlans);
    static void storeAlarmId(const Due& due, qint64 alarmId);
};

} // namespace orbit
