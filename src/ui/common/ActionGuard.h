#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orbit {

// The one way a screen runs what a click, a key or a menu entry asks for when it writes to the database
// or can otherwise throw. A throw is caught here, at the action: it is logged with Log::e (tag: the
// screen's class), the action's failure text is shown to the person in a snack bar on the screen's
// window, and run() returns false so the caller leaves things as they were: a dialog stays open with
// what the person entered, a tile keeps its state. A throw that escapes a slot would otherwise only be
// logged by the application and the person would see nothing happen.
//
//   connect(save, &QPushButton::clicked, this, [this] {
//       if (ActionGuard::run(this, tr("Failed to save the card"), [&] { dao.replaceOne(card); }))
//           close();
//   });
//
// AlertDialog::addWriteAction does this for dialog buttons.
class ActionGuard {
public:
    static bool run(QWidget* context, const QString& failureText, const std::function<void()>& action);
};

} // namespace orbit
