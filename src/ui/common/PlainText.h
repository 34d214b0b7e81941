#pragma once

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace orbit {

// Text that a person or another device wrote (names, titles, comments, account details, server answers)
// shown exactly as written. Qt guesses the format of a label or tooltip and renders anything that looks
// like markup as HTML: "<b>" becomes bold, "<img src=...>" loads a local file, a link becomes clickable,
// and in menus "&" marks a shortcut key. Every place that shows such text goes through one of these.
//
//   PlainText::setLabel(nameLabel, card.name);          // or PlainText::label(card.name, parent)
//   PlainText::setToolTip(tile, card.description);
//   PlainText::addAction(menu, list.name, [=] { ... });
class PlainText {
public:
    // A label that shows `text` literally; later setText() calls stay literal too.
    static QLabel* label(const QString& text, QWidget* parent = nullptr);
    static void setLabel(QLabel* label, const QString& text);
    // Tooltips have no plain mode: the text is escaped into a paragraph that keeps its line breaks.
    static QString toolTip(const QString& text);
    static void setToolTip(QWidget* widget, const QString& text);
    // A menu entry whose text is shown as written (no shortcut letter, no tab-separated shortcut).
    static QString menuText(const QString& text);
    static QAction* addAction(QMenu* menu, const QString& text);
};

} // namespace orbit
