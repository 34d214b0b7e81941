#pragma once

#include <QWidget>

class QPushButton;

namespace orbit {

class FwIconButton;
class FwTextField;

// The "Mine" destination: the account's ids with copy buttons, the password change row, refreshing the
// account from the server, and logging out.
class TabMineView : public QWidget {
    Q_OBJECT
public:
    explicit TabMineView(QWidget* parent = nullptr);
    ~TabMineView() override;

    static QString placeholder() { return QStringLiteral("* * * * * *"); }

    FwTextField* uidField() const { return uid_; }
    FwTextField* primaryUidField() const { return primaryUid_; }
    FwTextField* passwordField() const { return password_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* abandonButton() const { return abandon_; }
    FwIconButton* refreshButton() const { return refresh_; }
    FwIconButton* logoutButton() const { return logout_; }

    bool validatePassword();
    void changePassword();
    void abandonPassword();
    void refreshAccount();
    void logOut();

private:
    QWidget* idRow(FwTextField* field, const QString& objectName);
    void redraw();
    void resetPassword();

    FwIconButton* refresh_ = nullptr;
    FwIconButton* logout_ = nullptr;
    FwTextField* uid_ = nullptr;
    FwTextField* primaryUid_ = nullptr;
    FwTextField* password_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* abandon_ = nullptr;
};

} // namespace orbit
