#pragma once

#include <QWidget>

namespace orbit {

// The placeholder of an empty list: a column of the given width, centred vertically, with the icon,
// the title (bold, grey) and the subtitle (small, grey), 15 points apart.
class UnavailableView : public QWidget {
    Q_OBJECT
public:
    UnavailableView(const QString& icon, const QString& title, const QString& subtitle = QString(), int width = 360,
                    QWidget* parent = nullptr);
    // The shared empty view: "Nothing".
    static UnavailableView* nothing(QWidget* parent = nullptr);
};

} // namespace orbit
