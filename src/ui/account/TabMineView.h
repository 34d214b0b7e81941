/*
 * Declares a page widget that keeps plain pointers to the controls it must reach after
 * construction and exposes them through read-only accessors. The public operations are the same
 * methods the buttons are connected to, so calling one directly follows the same path as a click.
 */
#pragma once

#include <QWidget>

class QPushButton;

namespace orbit {

class IconButton;
class TextField;

// The "Mine" destination: the account's ids with copy buttons, the password change row, refreshing the
// account from the server, and logging out.
class TabMineView : public QWidget {
    Q_OBJECT
public:
    explicit TabMineView(QWidget* parent = nullptr);
    ~TabMineView() override;

    // Contains no digits, so it cannot be confused with a typed password.
    static QString placeholder() { return QStringLiteral("* * * * * *"); }

    TextField* uidField() const { return uid_; }
    TextField* primaryUidField() const { return primaryUid_; }
    TextField* passwordField() const { return password_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* abandonButton() const { return abandon_; }
    IconButton* refreshButton() const { return refresh_; }
    IconButton* logoutButton() const { return logout_; }

    bool validatePassword();
    void changePassword();
    void abandonPassword();
    void refreshAccount();
    void logOut();

private:
    QWidget* idRow(TextField* field, const QString& objectName);
    void redraw();
    void resetPassword();

    IconButton* refresh_ = nullptr;
    // Null when nobody was logged in at construction.
    IconButton* logout_ = nullptr;
    TextField* uid_ = nullptr;
    TextField* primaryUid_ = nullptr;
    TextField* password_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* abandon_ = nullptr;
};

} // namespace orbit
