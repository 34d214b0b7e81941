/*
 * Exercises the plan, task and category records as plain values, without a database. The tests
 * cover how the factories fill fields that are left out, how colours are packed, how text is
 * stripped of markup and how records pass to and from JSON. Two sets of defaults matter: those a
 * factory applies and those used when incoming data lacks a field, and they differ for some
 * fields.
 */
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"

#include <gtest/gtest.h>

using namespace orbit;
using JsonValue = nlohmann::ordered_json;

TEST(PlanRecords, makeUsesFactoryDefaultsNotColumnDefaults) {
    const Plan p = Plan::make({.id = 7, .nextEventDateTime = 1000, .title = "T"});
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.nextEventDateTime, 1000);
    EXPECT_EQ(p.title, "T");
    EXPECT_EQ(p.category, 1);
    EXPECT_EQ(p.notifyEnabled, 1);
    EXPECT_EQ(p.customOrder, 0); // the column default would be 2147483647
    EXPECT_EQ(p.entryTotalNumber, 0);

    const PlanTask t = PlanTask::make({.dateTime = 5, .id = 8, .planId = 7});
    // -1 and not 0, because 0 would make the new task count as done.
    EXPECT_EQ(t.scheduleId, -1);
    EXPECT_EQ(t.eventId, 0); // the columns default to -1
    EXPECT_EQ(t.reminderId, 0);
    EXPECT_EQ(t.dateTime, 5);
    EXPECT_EQ(t.planId, 7);

    const PlanTask named = PlanTask::make({.dateTime = 5, .id = 8, .planId = 7, .comment = "c", .rate = 4});
    EXPECT_EQ(named.comment, "c");
    EXPECT_EQ(named.rate, 4);
}

TEST(PlanRecords, categoryMakePacksArgbByTruncation) {
    // Each channel is multiplied by 255 and cut off: 0.7 gives 178.5 and so 0xB2, where rounding
    // would give 0xB3. The first value is alpha.
    const PlanCategory c = PlanCategory::make(Color{0.7, 0.0, 0.0, 0.0}, 3, "x");
    EXPECT_EQ(c.iconTint, 0xB2000000LL);
    EXPECT_EQ(c.iconName, "");
    EXPECT_EQ(c.lastModified, 0);
    EXPECT_EQ(PlanCategory::make(Color{1.0, 1.0, 0.5, 0.0}, 3, "x").iconTint, 0xFFFF7F00LL);
    EXPECT_EQ(PlanCategory::makeFromArgb(0xFF9E9E9E, 0, "all").iconTint, 0xFF9E9E9ELL);
}

TEST(PlanRecords, markupRemovalReplacesEachMatchWithOneSpace) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Tags and entities are replaced, not decoded, and neighbouring spaces are not merged. In the
    // first case the closing tag and the entity stand side by side and leave two spaces; in the
    // fifth the tag's space joins the ones around it to make three.
    const Case cases[] = {
        {"a<b>b</b>&amp;c", "a b  c"}, {"  plain  ", "  plain  "},
        {"<p>x</p>", " x "},           {"a & b", "a & b"}, // no ';' after '&': not an entity
        {"1 < 2 and 3 > 2", "1   2"},                      // '<' to the next '>' is a tag
        {"&nbsp;&lt;", "  "},
    };
    for (const auto& c : cases) {
        PlanTask t;
        t.comment = QString::fromUtf8(c.html);
        EXPECT_EQ(t.commentText(), QString::fromUtf8(c.text)) << c.html;
        Plan p;
        p.description = QString::fromUtf8(c.html);
        EXPECT_EQ(p.descriptionText(), QString::fromUtf8(c.text)) << c.html;
    }
}

TEST(PlanRecords, isDoneOnlyForScheduleIdZero) {
    // -1 is what the factory assigns, and such a task is pending although it has no alarm id yet.
    for (qint64 scheduleId : {-1LL, 1LL, 42LL, 0LL}) {
        PlanTask t;
        t.scheduleId = scheduleId;
        EXPECT_EQ(t.isDone(), scheduleId == 0) << scheduleId;
    }
}

TEST(PlanRecords, wireArraysRoundTripEveryField) {
    // Within a record the numbers all differ, so two fields swapped on the way in or out would
    // break the comparison.
    Plan p = Plan::make({.id = 1,
                         .nextEventDateTime = 2,
                         .title = "t",
                         .averageRate = 3,
                         .category = 4,
                         .customOrder = 5,
                         .description = "<b>d</b>",
                         .entryDoneNumber = 6,
                         .entryTotalNumber = 7,
                         .imageCount = 8,
                         .lastModified = 9,
                         .material = "m",
                         .notifyEnabled = 0,
                         .timeConsumed = 10});
    EXPECT_EQ(p.toData().size(), 14u);
    EXPECT_EQ(Plan::fromData(p.toData()), p);

    PlanTask t = PlanTask::make({.dateTime = 2,
                                 .id = 1,
                                 .planId = 3,
                                 .comment = "c",
                                 .eventId = 4,
                                 .lastModified = 5,
                                 .material = "m",
                                 .millisecondsUsed = 6,
                                 .notificationUUID = "u",
                                 .notifyEarlier = 7,
                                 .notifyLater = 8,
                                 .notifyLaterCount = 9,
                                 .rate = 10,
                                 .reminderId = 11,
                                 .scheduleId = 12});
    EXPECT_EQ(t.toData().size(), 15u);
    EXPECT_EQ(PlanTask::fromData(t.toData()), t);

    PlanCategory c = PlanCategory::makeFromArgb(0xFF00FF00, 5, "n");
    c.lastModified = 6;
    // The array holds id, name, iconName, iconTint and lastModified in that order. The tint is
    // written as the positive number 4278255360, which is 0xFF00FF00.
    EXPECT_EQ(c.toData(), JsonValue::parse(R"([5, "n", "", 4278255360, 6])"));
    EXPECT_EQ(PlanCategory::fromData(c.toData()), c);
}

TEST(PlanRecords, fromDataIsLenient) {
    // An empty array is enough for a category, which then has its defaults, while a plan or a task
    // is rejected.
    const auto emptyCategory = PlanCategory::fromData(JsonValue::array());
    ASSERT_TRUE(emptyCategory.has_value());
    EXPECT_EQ(*emptyCategory, PlanCategory{});
    EXPECT_FALSE(Plan::fromData(JsonValue::array()).has_value());
    EXPECT_FALSE(PlanTask::fromData(JsonValue::array()).has_value());

    // customOrder is the last of the 14 elements. When it is missing or has the wrong type,
    // 2147483647 takes its place and not the 0 that make uses.
    JsonValue plan = Plan::make({.id = 1, .nextEventDateTime = 2, .title = "t", .customOrder = 9}).toData();
    plan.erase(plan.size() - 1);
    EXPECT_EQ(Plan::fromData(plan)->customOrder, 2147483647); // 13 elements
    plan.push_back("x");
    EXPECT_EQ(Plan::fromData(plan)->customOrder, 2147483647); // mistyped 14th
    plan[2] = 5;                                              // a number where the title belongs
    EXPECT_EQ(Plan::fromData(plan)->title, "");

    JsonValue task = PlanTask::make({.dateTime = 2, .id = 1, .planId = 3, .scheduleId = 77}).toData();
    // Position 5 holds scheduleId. Text there is not converted: it reads as 0, so the task arrives
    // as done.
    task[5] = "77";
    const auto done = PlanTask::fromData(task);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->scheduleId, 0);
    EXPECT_TRUE(done->isDone());
    task.push_back(99); // extra trailing elements are ignored
    EXPECT_EQ(PlanTask::fromData(task)->lastModified, 0);
}

TEST(PlanRecords, fromJsonReadsColumnNames) {
    const JsonValue row = JsonValue::parse(R"({"Id": 3, "PlanId": 4, "DateTime": 5, "Comment": "c", "Material": "",
        "ScheduleId": 0, "EventId": -1, "ReminderId": -1, "NotificationUUID": "", "NotifyEarlier": 0,
        "NotifyLater": 0, "NotifyLaterCount": 0, "Rate": 2, "MillisecondsUsed": 60000, "LastModified": 9})");
    const PlanTask t = PlanTask::fromJson(row);
    EXPECT_EQ(t.id, 3);
    // Taken from the row as it stands, although make would have given 0.
    EXPECT_EQ(t.eventId, -1);
    EXPECT_EQ(t.millisecondsUsed, 60000);
    EXPECT_TRUE(t.isDone());
}
