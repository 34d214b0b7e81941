#pragma once

#include <QColor>
#include <QToolButton>

namespace orbit {

// An icon-only button: a 40 × 40 target with a circular state layer, the icon drawn from the icon font,
// and its tooltip text doubling as the accessible name.
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, const QString& toolTip, QWidget* parent = nullptr);
    // Draws the icon in a colour of its own (a destructive red, white on a dark disc).
    void setIconColor(const QColor& color);
    QString iconName() const { return iconName_; }

private:
    QString iconName_;
};

} // namespace orbit
