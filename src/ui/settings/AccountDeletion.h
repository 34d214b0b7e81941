#pragma once

class QWidget;

namespace orbit {

class AlertDialog;

// "Delete account permanently": the warning alert, then AccountService's deletion behind the mask. The
// alert stays open while the request runs, so the user sees what is being confirmed until it is done.
class AccountDeletion {
public:
    static AlertDialog* open(QWidget* settingsView);

private:
    static void confirm(QWidget* settingsView, AlertDialog* alert);
};

} // namespace orbit
