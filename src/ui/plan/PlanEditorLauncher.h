#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace orbit {

// The one way other screens (calendar, a clicked reminder) open a plan: the plan editor sheet, with a
// task of it selected when one is given.
class PlanEditorLauncher {
public:
    using Opener = std::function<void(QWidget* context, qint64 planId, qint64 taskId)>;

    static void open(QWidget* context, qint64 planId, qint64 taskId = 0);

    // Lets a screen's test see which plan a screen asks for without a real editor; an empty function
    // restores the editor.
    static void setOpenerForTests(Opener opener);

private:
    static void show(QWidget* context, qint64 planId, qint64 taskId);
};

} // namespace orbit
