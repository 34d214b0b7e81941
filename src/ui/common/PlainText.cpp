/*
 * Makes text literal for each kind of widget: labels are set to plain format, tooltips are
 * escaped, and menu texts have their special characters doubled or replaced.
 */
#include "ui/common/PlainText.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace orbit {

QLabel* PlainText::label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    setLabel(label, text);
    return label;
}

void PlainText::setLabel(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString PlainText::toolTip(const QString& text) {
    // Wrapped in a paragraph, an empty text would no longer be empty and Qt would show a blank
    // tooltip.
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void PlainText::setToolTip(QWidget* widget, const QString& text) {
    widget->setToolTip(toolTip(text));
}

QString PlainText::menuText(const QString& text) {
    QString shown = text;
    // "R&D" becomes "R&&D", which the menu draws as "R&D".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return shown;
}

QAction* PlainText::addAction(QMenu* menu, const QString& text) {
    return menu->addAction(menuText(text));
}

} // namespace orbit
