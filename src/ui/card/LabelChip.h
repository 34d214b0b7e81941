#pragma once

#include "core/db/records/KbLabel.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QPainter;

namespace orbit {

// How a label looks wherever it is shown: a fully rounded chip in the label's colour with its name,
// written as it is, in the contrast colour on one line.
class LabelChip {
public:
    static QFont font();
    static QSize sizeFor(const KbLabel& label, int maxWidth);
    // `rect` is filled; the name is elided to fit.
    static void paint(QPainter& painter, const QRect& rect, const KbLabel& label);
    static QColor color(qint64 argb) { return QColor::fromRgba(quint32(argb)); }
    // Black or white, whichever reads on the colour (over the window's surface when it is translucent).
    static QColor contrast(qint64 argb);
};

} // namespace orbit
