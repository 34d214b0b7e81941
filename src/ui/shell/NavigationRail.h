#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orbit {

class IconButton;

// The rail at the left of the main view: icon destinations with an indicator pill on the selected one,
// then the action buttons below them. Texts are tooltips and accessible names, never visible labels.
class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(QWidget* parent = nullptr);

    void addDestination(const QString& icon, const QString& text);
    IconButton* addAction(const QString& icon, const QString& text);
    void setSelectedIndex(int index);
    int selectedIndex() const;
    IconButton* destination(int index) const;
    int count() const;

Q_SIGNALS:
    void destinationSelected(int index);

private:
    QVBoxLayout* destinations_ = nullptr;
    QVBoxLayout* actions_ = nullptr;
    QList<IconButton*> buttons_;
    bool updating_ = false;
};

} // namespace orbit
