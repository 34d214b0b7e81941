#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace orbit {

// The one way the kanban tiles open the label manager of a kanban (or card), so every opener shows the
// same dialog ("Label", medium, not closed by a click outside).
class LabelManagerLauncher {
public:
    using Opener = std::function<void(QWidget* context, qint64 ownerId)>;

    static void open(QWidget* context, qint64 ownerId);

    // Lets a screen's test see which owner is asked for without the real dialog; an empty function
    // restores it.
    static void setOpenerForTests(Opener opener);

private:
    static void show(QWidget* context, qint64 ownerId);
};

} // namespace orbit
