/*
 * Builds a placeholder for an empty list out of plain labels. Everything happens in the
 * constructor, which reads the icon's tint and the heading's font from the current theme once;
 * there are no setters, so other texts need a new view.
 */
#include "ui/common/UnavailableView.h"

#include "ui/common/IconProvider.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kGap = 15;
constexpr int kIconPixels = 64;
} // namespace

UnavailableView::UnavailableView(const QString& icon, const QString& title, const QString& subtitle, int width,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("unavailableView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // This stretch and the equal one at the end share the spare height, which centres the column
    // vertically.
    outer->addStretch(1);
    auto* column = new QWidget(this);
    // A fixed width gives the wrapping labels a known line length, whatever the width of the
    // surrounding view.
    column->setFixedWidth(width);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    const QColor grey = Theme::current().color(ColorRole::onSurfaceVariant);
    auto* glyph = new QLabel(column);
    // Rendered for this widget's pixel ratio, so the icon stays sharp on high-density screens.
    glyph->setPixmap(IconProvider::pixmap(icon, grey, kIconPixels, devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph);
    auto* heading = PlainText::label(title, column);
    heading->setObjectName(QStringLiteral("unavailableTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    // Bold rather than the title style's medium weight: the one line that says why the list is empty.
    QFont bold = Theme::current().font(TextStyle::titleMedium);
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    Theme::setTone(heading, Tone::secondary);
    layout->addWidget(heading);
    // An empty subtitle gets no label at all; an empty one would still add a gap under the title
    // and push the column off centre.
    if (!subtitle.isEmpty()) {
        auto* below = PlainText::label(subtitle, column);
        below->setObjectName(QStringLiteral("unavailableSubtitle"));
        below->setAlignment(Qt::AlignCenter);
        below->setWordWrap(true);
        Theme::setTextStyle(below, TextStyle::bodySmall);
        Theme::setTone(below, Tone::secondary);
        layout->addWidget(below);
    }
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

// Without a parent the caller owns the returned view.
UnavailableView* UnavailableView::nothing(QWidget* parent) {
    return new UnavailableView(QStringLiteral("inbox"), tr("Nothing"), QString(), 360, parent);
}

} // namespace orbit
