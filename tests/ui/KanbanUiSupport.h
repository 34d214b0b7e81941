#pragma once

// Shared by the kanban screens' fixtures: opening a board, context menus and simulated drops.

#include "UiTestSupport.h"

#include "core/db/records/KbKanban.h"
#include "ui/common/ContextMenu.h"
#include "ui/kanban/KanbanView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace orbit::test {

inline KanbanView* openBoard(AppFixture& fixture, const KbKanban& kanban) {
    fixture.app->pushNamed(QStringLiteral("/KanbanView"), QVariant::fromValue(kanban));
    return fixture.screen<KanbanView>();
}

// Opens the context menu of `target` as a right click at `pos` does; null when none opens.
inline QMenu* contextMenuOf(QWidget* target, QPoint pos = QPoint(10, 10)) {
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &rightClick);
    return ContextMenu::lastMenu();
}

inline QStringList actionTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Triggers the entry named `objectName` of the menu and closes it.
inline bool triggerAction(QMenu* menu, const QString& objectName) {
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == objectName) {
            menu->close();
            action->trigger();
            return true;
        }
    }
    return false;
}

// Delivers a drag of `mimeType` carrying `id` to `target` at `pos` and drops it there, as a person's
// drag would end.
inline void dropOn(QWidget* target, const QPoint& pos, const QString& mimeType, qint64 id) {
    QMimeData mime;
    mime.setData(mimeType, QByteArray::number(id));
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(pos), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace orbit::test
