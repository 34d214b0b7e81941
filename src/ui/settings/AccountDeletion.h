#pragma once

class QWidget;

namespace orbit {

class AlertDialog;

// "Delete account permanently": the warning alert, the unregister request, and the local sign-out that
// follows whatever the server answered.
class AccountDeletion {
public:
    static AlertDialog* open(QWidget* settingsView);

private:
    static void confirm(QWidget* settingsView, AlertDialog* alert);
};

} // namespace orbit
