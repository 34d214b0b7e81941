/*
 * Turns the kind of an undo action into the short translated text shown to the person. The text is
 * looked up at every call, so it follows the translators installed at that moment.
 */
#include "core/undo/UndoAction.h"

#include <QCoreApplication>

namespace orbit {

QString UndoAction::description() const {
    // Each text stands as a literal inside its translate() call, where Qt's lupdate can collect
    // it. Without a default label, compilers can warn when a new kind has no case.
    switch (kind) {
    case Kind::planDeleted:
        return QCoreApplication::translate("UndoAction", "Plan deleted");
    case Kind::taskDeleted:
        return QCoreApplication::translate("UndoAction", "Task deleted");
    case Kind::categoryDeleted:
        return QCoreApplication::translate("UndoAction", "Category deleted");
    case Kind::kanbanDeleted:
        return QCoreApplication::translate("UndoAction", "Kanban deleted");
    case Kind::listDeleted:
        return QCoreApplication::translate("UndoAction", "List deleted");
    case Kind::cardDeleted:
        return QCoreApplication::translate("UndoAction", "Card deleted");
    case Kind::cardMoved:
        return QCoreApplication::translate("UndoAction", "Card moved");
    case Kind::checklistDeleted:
        return QCoreApplication::translate("UndoAction", "Checklist deleted");
    case Kind::itemDeleted:
        return QCoreApplication::translate("UndoAction", "Item deleted");
    case Kind::commentDeleted:
        return QCoreApplication::translate("UndoAction", "Comment deleted");
    case Kind::labelDeleted:
        return QCoreApplication::translate("UndoAction", "Label deleted");
    case Kind::none:
        break;
    }
    // Reached for Kind::none, which has an empty description.
    return QString();
}

} // namespace orbit
