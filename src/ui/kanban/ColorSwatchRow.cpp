/*
 * Shows a palette as a row of checkable round buttons and remembers which colour is chosen. A
 * click stores the colour, sets every check mark by index and emits chosenChanged. setChosen does
 * the same by value but emits nothing, so a caller can set the starting state without being called
 * back. colors_ and swatches_ are filled side by side and must keep the same order, because one
 * index serves for both.
 */
#include "ui/kanban/ColorSwatchRow.h"

#include "ui/common/Theme.h"
#include "ui/kanban/BoardPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace orbit {

namespace {

constexpr int kSwatchSize = 40;
constexpr int kDotSize = 28;

class Swatch : public QAbstractButton {
public:
    Swatch(qint64 color, int number, QWidget* parent) : QAbstractButton(parent), color_(color) {
        setObjectName(QStringLiteral("colorSwatch"));
        setCheckable(true);
        setFixedSize(kSwatchSize, kSwatchSize);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(ColorSwatchRow::tr("Color %1").arg(number));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (isChecked()) {
            painter.setBrush(QColor(128, 128, 128, 60));
            painter.drawEllipse(rect());
        }
        if (hasFocus()) {
            painter.setPen(QPen(Theme::current().color(ColorRole::primary), 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the
            // whole ring inside the widget.
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            painter.setPen(Qt::NoPen);
        }
        painter.setBrush(BoardPainting::color(color_));
        // (40 - 28) / 2 = 6 pixels on each side, the margin where the halo painted before stays
        // visible around the dot.
        const int inset = (kSwatchSize - kDotSize) / 2;
        painter.drawEllipse(rect().adjusted(inset, inset, -inset, -inset));
    }

private:
    qint64 color_;
};

} // namespace

ColorSwatchRow::ColorSwatchRow(const std::vector<qint64>& colors, QWidget* parent) : QWidget(parent), colors_(colors) {
    setObjectName(QStringLiteral("colorSwatchRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFixedHeight(kSwatchSize + 16);
    auto* row = new QWidget(scroll);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        auto* swatch = new Swatch(colors_[i], int(i) + 1, row);
        swatches_.push_back(swatch);
        layout->addWidget(swatch);
        // Two entries of a palette may hold the same colour: the one clicked is the one shown chosen.
        connect(swatch, &QAbstractButton::clicked, this, [this, i] {
            chosen_ = colors_[i];
            // Qt has already toggled the clicked button, so a second click on the chosen circle
            // would leave it unchecked. Setting all of them by index checks it again.
            for (std::size_t j = 0; j < swatches_.size(); ++j)
                swatches_[j]->setChecked(j == i);
            Q_EMIT chosenChanged(colors_[i]);
        });
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    outer->addWidget(scroll);
}

void ColorSwatchRow::setChosen(std::optional<qint64> color) {
    chosen_ = color;
    bool marked = false;
    for (std::size_t j = 0; j < swatches_.size(); ++j) {
        // Only the first match is checked when a colour occurs twice. No colour, or one outside
        // the palette, leaves the row unchecked, though chosen() still returns what was passed.
        const bool on = !marked && color && colors_[j] == *color;
        marked = marked || on;
        swatches_[j]->setChecked(on);
    }
}

} // namespace orbit
