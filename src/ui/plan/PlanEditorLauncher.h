#pragma once

#include <QtGlobal>

class QWidget;

namespace orbit {

// The one way other screens (calendar, a clicked reminder) open a plan: the plan editor sheet, with a
// task of it selected when one is given.
class PlanEditorLauncher {
public:
    static void open(QWidget* context, qint64 planId, qint64 taskId = 0);
};

} // namespace orbit
