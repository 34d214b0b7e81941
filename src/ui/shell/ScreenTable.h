#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace orbit {

// What a screen is built from: the route's argument ("/KanbanView": the KbKanban), when a theme or
// language change rebuilds the stack, the screen it replaces (null otherwise), and the widget that will
// hold it. A screen made inside its holder is styled once; one moved there afterwards has its whole tree
// styled again.
struct ScreenContext {
    QVariant arguments;
    QWidget* previous = nullptr;
    QWidget* parent = nullptr;
};

// One screen of the application: a destination of the rail (icon and text), a screen opened by route
// name, or both. A screen whose factory is still empty shows a placeholder with its title.
struct ScreenEntry {
    // The route name, or empty for a destination reached only from the rail.
    QString route;
    // The rail icon (a ligature of the icon font), or empty for a screen not on the rail.
    QString icon;
    // Rail tooltip and placeholder title: a source text in the "MainView" context.
    const char* text = nullptr;
    // Builds the screen afresh; every build is a new widget (its models and queries start anew).
    std::function<QWidget*(const ScreenContext& context)> build;
    // Opened above another screen: it shows a back button ("backButton", e.g. through RouteBar) and
    // Escape returns to the screen below.
    bool returns = false;
};

// The table of every screen, in rail order for the destinations. A new screen is one entry here.
class ScreenTable {
public:
    static const std::vector<ScreenEntry>& entries();
    // The rail's destinations, in order.
    static std::vector<const ScreenEntry*> destinations();
    // The entry opened by a route name, or null.
    static const ScreenEntry* route(const QString& name);
    // The translated text of an entry.
    static QString text(const ScreenEntry& entry);

    using Build = std::function<QWidget*(const ScreenContext& context)>;
    // Test seam: replaces the builder of a rail destination and returns the one it replaced.
    static Build replaceDestinationBuildForTest(int index, Build build);

private:
    static std::vector<ScreenEntry>& table();
};

} // namespace orbit
