/*
 * Lists one day's events, with a model that identifies rows by type and id and a delegate that
 * paints them. watchDay() starts a live query whose pages go through setEvents() into the model.
 * Texts are not stored in the rows but made on demand from the event and titles_, so a change of
 * titles must be announced separately.
 */
#include "ui/calendar/MiniEventListView.h"

#include "core/calendar/CalendarEventQuery.h"
#include "ui/calendar/EventLine.h"
#include "ui/calendar/MiniEventDelegate.h"
#include "ui/common/PlainText.h"

namespace orbit {

MiniEventListView::MiniEventListView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("miniEventList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Holds because the delegate gives each row the same height; the view may then measure one row
    // for all.
    setUniformItemSizes(true);
    // Without tracking, mouse moves arrive only with a button held, and the line under the mouse
    // would not light up as it moves.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setItemDelegate(new MiniEventDelegate(this));

    model_ = new EventModel(
        nullptr, [](const CalendarEvent& e) { return EventKey(e.type, e.id); }, this);
    model_->setDataOf([this](const CalendarEvent& event, int role) -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
            return lineText(event);
        case Qt::ToolTipRole: {
            const QString tip = toolTipText(event);
            return tip.isEmpty() ? QVariant() : QVariant(PlainText::toolTip(tip));
        }
        case Qt::AccessibleTextRole:
            return lineText(event);
        case DoneRole:
            return event.isDone();
        default:
            return QVariant();
        }
    });
    setModel(model_);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            EventLine::openEditor(this, model_->record(index));
    });
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            EventLine::openEditor(this, model_->record(index));
    });
}

void MiniEventListView::setEvents(const std::vector<CalendarEvent>& events, int count,
                                  const std::map<qint64, QString>& titles) {
    events_ = events;
    // The total is never below the events held: a count of 3 with five events becomes 5.
    count_ = std::max(count, int(events_.size()));
    std::map<qint64, QString> mine = EventLine::titlesOf(events_.data(), events_.data() + events_.size(), titles);
    const bool titlesChanged = mine != titles_;
    // Replaced before apply(), so rows the model announces are already read with the new titles.
    // The comparison above has to come first, as the move empties the new map.
    titles_ = std::move(mine);
    model_->apply(events_);
    // A renamed plan changes no event, only the text its unnamed tasks show.
    if (titlesChanged && model_->rowCount() > 0)
        Q_EMIT model_->dataChanged(model_->index(0), model_->index(model_->rowCount() - 1));
}

void MiniEventListView::watchDay(const Day& day) {
    ownQuery_ = CalendarEventQuery::watchPage({day});
    ownQuery_->listen([this](const CalendarPage& page) {
        // A page without days clears the list, since front() on an empty vector is undefined.
        if (page.days.empty())
            setEvents({}, 0, page.planTitles);
        else
            setEvents(page.days.front(), page.counts.front(), page.planTitles);
    });
}

QString MiniEventListView::lineText(const CalendarEvent& event) const {
    return EventLine::text(event, titles_);
}

QString MiniEventListView::toolTipText(const CalendarEvent& event) const {
    return EventLine::toolTipText(event, titles_);
}

} // namespace orbit
