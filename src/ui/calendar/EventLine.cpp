/*
 * Turns a calendar event into the text, tooltip and drawing of a single line, and opens the editor
 * or the day dialog from it. It keeps no state: callers pass in the event and the plan titles, and
 * for painting a text already made by text(). rowHeight() includes the gap, while paint() expects
 * a rectangle without it.
 */
#include "ui/calendar/EventLine.h"

#include "core/calendar/CalendarActions.h"
#include "core/calendar/CalendarPage.h"
#include "core/db/records/Plan.h"
#include "core/i18n/LocaleFormat.h"
#include "ui/calendar/MiniEventListView.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/plan/PlanEditorLauncher.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace orbit {

int EventLine::rowHeight() {
    return QFontMetrics(Theme::current().font(TextStyle::bodySmall)).height() + kGap;
}

QString EventLine::text(const CalendarEvent& event, const std::map<qint64, QString>& titles) {
    return Plan::stripMarkup(CalendarPage::displayName(event, titles));
}

QString EventLine::toolTipText(const CalendarEvent& event, const std::map<qint64, QString>& titles) {
    const QString name = CalendarPage::displayName(event, titles);
    return name.isEmpty() ? QString() : event.remindTimeString() + QStringLiteral(" \t ") + name;
}

// Keeps just the titles this range depends on, so a caller can compare two results and see whether
// a rename matters to it. Only events of type 1 with an empty name are looked up, by their own id,
// and an id without a title is left out.
std::map<qint64, QString> EventLine::titlesOf(const CalendarEvent* first, const CalendarEvent* last,
                                              const std::map<qint64, QString>& titles) {
    std::map<qint64, QString> used;
    for (const CalendarEvent* e = first; e != last; ++e) {
        if (e->type != 1 || !e->name.isEmpty())
            continue;
        if (const auto it = titles.find(e->id); it != titles.end())
            used.emplace(*it);
    }
    return used;
}

void EventLine::paint(QPainter* painter, const QRect& line, const QString& text, bool done, bool hovered) {
    const Theme& theme = Theme::current();
    painter->save();
    // The opacity covers the hover ground as well: on a done line its 0.08 becomes about 0.05.
    // restore() undoes it, so the next line drawn with this painter is not faded.
    if (done)
        painter->setOpacity(kDoneOpacity);
    if (hovered) {
        QColor hover = theme.color(ColorRole::onSurface);
        hover.setAlphaF(0.08f);
        painter->fillRect(line, hover);
    }
    const QFont font = theme.font(TextStyle::bodySmall);
    painter->setFont(font);
    painter->setPen(theme.color(ColorRole::onSurface));
    const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, line.width() - 2);
    painter->drawText(line.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    painter->restore();
}

void EventLine::openEditor(QWidget* context, const CalendarEvent& event) {
    // The check handed to editorTargetOf() holds a guarded pointer, which turns null when the
    // widget is destroyed, so it can be asked even after that.
    const QPointer<QWidget> alive(context);
    EventEditorTarget target;
    // When the lookup fails, run() returns false and target is left unused.
    if (!ActionGuard::run(context, tr("Failed to open the event"), [&] {
            target = CalendarActions::editorTargetOf(event, [alive] { return !alive.isNull(); });
        }))
        return;
    switch (target.kind) {
    case EventEditorTarget::Kind::card:
        CardEditorLauncher::open(context, {.cardId = target.cardId, .isNew = false, .mustSetReminder = false});
        break;
    case EventEditorTarget::Kind::plan:
        PlanEditorLauncher::open(context, target.planId, target.taskId);
        break;
    case EventEditorTarget::Kind::none:
        break;
    }
}

void EventLine::openDay(QWidget* context, const Day& day) {
    auto* list = new MiniEventListView;
    list->setObjectName(QStringLiteral("dayEventList"));
    list->watchDay(day);
    const QString title = LocaleFormat::formatDate(day.date(), QString::fromLatin1(LocaleFormat::kYMMMMd));
    auto* dialog = new TitledDialog(context->window(), list, DialogSize::small, title, nullptr, {}, false);
    dialog->setObjectName(QStringLiteral("dayEventsDialog"));
    dialog->present();
}

} // namespace orbit
