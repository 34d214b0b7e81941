#pragma once

#include "core/db/records/KbLabel.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

#include <vector>

class QPainter;

namespace orbit {

// Drawing shared by the board's and the kanban grid's tiles. They paint themselves instead of holding
// child widgets, as hundreds of them share a board and the application's style sheet would restyle
// every child.
class BoardPainting {
public:
    // A stored ARGB colour (only the low 32 bits count).
    static QColor color(qint64 argb);
    // White on dark enough colours, black otherwise.
    static QColor contrastColor(qint64 argb);
    static QColor contrastColor(const QColor& color);
    // An icon of the icon font, drawn once per name, colour and size.
    static QPixmap icon(const QString& name, const QColor& color, int size, qreal devicePixelRatio);

    // Fully rounded chips filled with each label's colour, its name in small text in the contrast
    // colour, wrapping within `width`. The height they need, and painting them from `topLeft`.
    static int labelChipsHeight(const std::vector<KbLabel>& labels, int width, const QFont& font);
    static void paintLabelChips(QPainter& painter, const QPoint& topLeft, int width, const std::vector<KbLabel>& labels,
                                const QFont& font);
    // The same with the names' advances measured beforehand (labelNameAdvances): shaping text is the
    // costly part, and a tile asked for its height at several widths measures its names once.
    static std::vector<int> labelNameAdvances(const std::vector<KbLabel>& labels, const QFont& font);
    static int labelChipsHeight(const std::vector<KbLabel>& labels, const std::vector<int>& advances, int width);
    static void paintLabelChips(QPainter& painter, const QPoint& topLeft, int width, const std::vector<KbLabel>& labels,
                                const std::vector<int>& advances, const QFont& font);

    static constexpr int kChipHeight = 20;
    static constexpr int kChipGap = 4;
    static constexpr int kChipPadding = 8;
    // Chips of long names are cut: a label fits on one chip in a column.
    static constexpr int kChipMaxWidth = 200;
};

} // namespace orbit
