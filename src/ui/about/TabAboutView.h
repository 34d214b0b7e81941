#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace orbit {

// The "About" destination: thanks, what the program is, the contact entries that copy their value, the
// terms, and the version line.
class TabAboutView : public QWidget {
    Q_OBJECT
public:
    explicit TabAboutView(QWidget* parent = nullptr);
    ~TabAboutView() override;

    QLabel* versionLabel() const { return version_; }
    QToolButton* hiddenAboutButton() const { return hiddenAbout_; }
    static QString versionText();

private:
    void showAboutDialog();

    QLabel* version_ = nullptr;
    QToolButton* hiddenAbout_ = nullptr;
};

} // namespace orbit
