/*
 * Holds one static table that answers two kinds of lookup: destinations() picks the entries with
 * an icon, in table order, and route() finds an entry by its name. Both return pointers into the
 * table, which stay valid because it is built on first use and no entry is added or removed
 * afterwards. Builders run only when a caller invokes them, so reading the table creates no
 * widget.
 */
#include "ui/shell/ScreenTable.h"

#include "ui/about/TabAboutView.h"
#include "ui/account/TabMineView.h"
#include "ui/calendar/TabCalendarView.h"
#include "ui/card/TabMyCardsView.h"
#include "ui/kanban/KanbanView.h"
#include "ui/kanban/TabKanbanView.h"
#include "ui/plan/TabPlanView.h"
#include "ui/settings/SettingsView.h"
#include "ui/shell/MainView.h"
#include "ui/welcome/WelcomeView.h"

#include <QCoreApplication>

namespace orbit {

namespace {

template <class Screen> QWidget* make(const ScreenContext& context) {
    return new Screen(context.parent);
}

// A rebuilt main view keeps the destination that was shown.
QWidget* makeMainView(const ScreenContext& context) {
    // The cast gives null both for no previous screen and for one of another type; the view then
    // opens on index 0, the first destination.
    auto* previous = qobject_cast<MainView*>(context.previous);
    return new MainView(previous ? previous->selectedIndex() : 0, context.parent);
}

// The board of the kanban the route carries.
QWidget* makeKanbanView(const ScreenContext& context) {
    // A route argument that does not hold a KbKanban yields a default-constructed one here, not an
    // error.
    return new KanbanView(context.arguments.value<KbKanban>(), context.parent);
}

} // namespace

const std::vector<ScreenEntry>& ScreenTable::entries() {
    return table();
}

std::vector<ScreenEntry>& ScreenTable::table() {
    static std::vector<ScreenEntry> table{
        // The rail, top to bottom.
        {{}, QStringLiteral("calendar_today"), QT_TRANSLATE_NOOP("MainView", "Calendar"), make<TabCalendarView>},
        {{}, QStringLiteral("sticky_note_2"), QT_TRANSLATE_NOOP("MainView", "Cards"), make<TabMyCardsView>},
        {{}, QStringLiteral("view_kanban"), QT_TRANSLATE_NOOP("MainView", "Kanban"), make<TabKanbanView>},
        {{}, QStringLiteral("event_note"), QT_TRANSLATE_NOOP("MainView", "Plan"), make<TabPlanView>},
        {{}, QStringLiteral("person"), QT_TRANSLATE_NOOP("MainView", "Mine"), make<TabMineView>},
        {{}, QStringLiteral("info"), QT_TRANSLATE_NOOP("MainView", "About"), make<TabAboutView>},
        // Screens opened by name.
        {QStringLiteral("/MainView"), {}, nullptr, makeMainView},
        {QStringLiteral("/WelcomeView"), {}, nullptr, make<WelcomeView>},
        {QStringLiteral("/SettingsView"), {}, nullptr, make<SettingsView>, true},
        {QStringLiteral("/KanbanView"), {}, QT_TRANSLATE_NOOP("MainView", "Kanban"), makeKanbanView, true},
    };
    return table;
}

ScreenTable::Build ScreenTable::replaceDestinationBuildForTest(int index, Build build) {
    int seen = 0;
    for (ScreenEntry& entry : table()) {
        if (entry.icon.isEmpty())
            continue;
        // Only entries with an icon are counted, so the index matches destinations(): index 2
        // passes Calendar (0) and Cards (1) and stops at Kanban.
        if (seen++ == index) {
            // After the swap the parameter holds the old builder, which the caller can pass back
            // to restore it. Screens already built are not affected.
            std::swap(entry.build, build);
            return build;
        }
    }
    // An index outside the rail changes nothing and gives an empty function.
    return {};
}

std::vector<const ScreenEntry*> ScreenTable::destinations() {
    std::vector<const ScreenEntry*> rail;
    for (const ScreenEntry& entry : entries()) {
        if (!entry.icon.isEmpty())
            rail.push_back(&entry);
    }
    return rail;
}

const ScreenEntry* ScreenTable::route(const QString& name) {
    // Rail entries have an empty route, so without this check an empty name would match the first
    // of them, Calendar.
    if (name.isEmpty())
        return nullptr;
    for (const ScreenEntry& entry : entries()) {
        if (entry.route == name)
            return &entry;
    }
    return nullptr;
}

QString ScreenTable::text(const ScreenEntry& entry) {
    return entry.text ? QCoreApplication::translate("MainView", entry.text) : QString();
}

} // namespace orbit
