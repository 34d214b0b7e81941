/*
 * Builds a button that looks like a tile: two stacked labels supply the text, and a style sheet
 * supplies the background, the hover colour and the focus ring. Mouse, Space and Enter all end in
 * the button's clicked signal, which is turned into activated with the stored value. The tile
 * copies nothing itself; whoever connects to activated decides what happens.
 */
#include "ui/about/ContactEntry.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace orbit {

ContactEntry::ContactEntry(const QString& caption, const QString& value, QWidget* parent)
    : QAbstractButton(parent), value_(value) {
    setObjectName(QStringLiteral("contactEntry"));
    // Reached with Tab but not by clicking, so the focus ring does not appear after a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the tile when the pointer enters or leaves, which the :hover rule needs.
    setAttribute(Qt::WA_Hover);
    setText(caption);
    setAccessibleName(caption);
    setAccessibleDescription(value);
    PlainText::setToolTip(this, value);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, Theme::kSpace3);
    layout->setSpacing(Theme::kSpace1);
    auto* captionLabel = PlainText::label(caption, this);
    captionLabel->setObjectName(QStringLiteral("contactCaption"));
    Theme::setTextStyle(captionLabel, TextStyle::bodySmall);
    Theme::setTone(captionLabel, Tone::secondary);
    auto* valueLabel = PlainText::label(value, this);
    valueLabel->setObjectName(QStringLiteral("contactValue"));
    Theme::setTextStyle(valueLabel, TextStyle::titleMedium);
    for (QLabel* label : {captionLabel, valueLabel}) {
        // Clicks on the texts belong to the tile.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    const Theme& theme = Theme::current();
    // The selectors match the object name set above, so the two must change together. The
    // transparent border reserves the width of the focus ring, and the texts do not shift when
    // focus arrives. A darker() factor below 100 lightens: at 85 a brightness of 51 becomes 60,
    // while at 106 a brightness of 106 becomes 100.
    setStyleSheet(
        QStringLiteral("#contactEntry { background: %1; border-radius: 12px; border: 2px solid transparent; }\n"
                       "#contactEntry:hover { background: %2; }\n"
                       "#contactEntry:focus { border: 2px solid %3; }\n")
            .arg(Theme::cssColor(theme.color(ColorRole::surfaceVariant)),
                 Theme::cssColor(theme.color(ColorRole::surfaceVariant).darker(theme.isDark() ? 85 : 106)),
                 Theme::cssColor(theme.color(ColorRole::primary))));
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT activated(value_); });
}

QSize ContactEntry::sizeHint() const {
    return layout()->sizeHint();
}

void ContactEntry::paintEvent(QPaintEvent*) {
    // The tile is drawn by the style sheet; the texts are child labels.
    QStyleOption option;
    // Copies the widget's present state into the option, from which the style picks the hover or
    // focus rule.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ContactEntry::keyPressEvent(QKeyEvent* event) {
    // Enter activates the tile like Space, as it did when the tile was not yet a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace orbit
