#include "ui/calendar/MiniEventListView.h"

#include "core/calendar/CalendarActions.h"
#include "core/calendar/CalendarEventQuery.h"
#include "core/db/records/Plan.h"
#include "core/i18n/LocaleFormat.h"
#include "ui/calendar/MiniEventDelegate.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/plan/PlanEditorLauncher.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace orbit {

MiniEventListView::MiniEventListView(bool inCell, QWidget* parent) : QListView(parent), inCell_(inCell) {
    setObjectName(QStringLiteral("miniEventList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The cell's grid takes the keyboard (arrows, Enter); 42 lists would be 42 Tab stops otherwise.
    setFocusPolicy(inCell ? Qt::NoFocus : Qt::StrongFocus);
    if (inCell)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    connect(model_, &LiveListModelBase::resultApplied, this, &MiniEventListView::updateOverflow);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            showEventEditor(model_->record(index));
    });
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && !inCell_)
            showEventEditor(model_->record(index));
    });

    if (inCell_) {
        more_ = new QLabel(this);
        more_->setObjectName(QStringLiteral("moreEvents"));
        more_->setTextFormat(Qt::PlainText);
        more_->setCursor(Qt::PointingHandCursor);
        Theme::setTextStyle(more_, TextStyle::bodySmall);
        Theme::setTone(more_, Tone::primary);
        more_->hide();
        more_->installEventFilter(this);
    }
}

void MiniEventListView::setEvents(const std::vector<CalendarEvent>& events, int count,
                                  const std::map<qint64, QString>& titles) {
    events_ = events;
    count_ = std::max(count, int(events_.size()));
    allTitles_.clear();
    for (const CalendarEvent& e : events_) {
        if (e.type != 1 || !e.name.isEmpty())
            continue;
        if (const auto it = titles.find(e.id); it != titles.end())
            allTitles_.emplace(*it);
    }
    applyShown();
    if (inCell_ && shownCount(count_) > int(events_.size()))
        Q_EMIT moreLinesWanted(capacity());
}

int MiniEventListView::capacity() const {
    return std::max(0, viewport()->height() / MiniEventDelegate::rowHeight());
}

int MiniEventListView::shownCount(int total) const {
    if (!inCell_)
        return total;
    const int lines = capacity();
    return total > lines ? std::max(0, lines - 1) : total;
}

void MiniEventListView::applyShown() {
    // Never more than the page holds: until it holds more, a grown cell leaves its last lines empty and
    // counts the rest behind "+N more".
    const std::size_t shown = std::min(std::size_t(shownCount(count_)), events_.size());
    std::map<qint64, QString> mine;
    for (std::size_t i = 0; i < shown; ++i) {
        if (const auto it = allTitles_.find(events_[i].id); events_[i].type == 1 && it != allTitles_.end())
            mine.emplace(*it);
    }
    const bool titlesChanged = mine != titles_;
    titles_ = std::move(mine);
    if (shown == events_.size())
        model_->apply(events_);
    else
        model_->apply(std::vector<CalendarEvent>(events_.begin(), events_.begin() + std::ptrdiff_t(shown)));
    // A renamed plan changes no event, only the text its unnamed tasks show.
    if (titlesChanged && model_->rowCount() > 0)
        Q_EMIT model_->dataChanged(model_->index(0), model_->index(model_->rowCount() - 1));
}

void MiniEventListView::watchDay(const Day& day) {
    day_ = day;
    ownQuery_ = CalendarEventQuery::watchPage({day});
    ownQuery_->listen([this](const CalendarPage& page) {
        if (page.days.empty())
            setEvents({}, 0, page.planTitles);
        else
            setEvents(page.days.front(), page.counts.front(), page.planTitles);
    });
}

QString MiniEventListView::lineText(const CalendarEvent& event) const {
    // Task texts are HTML: one line of a cell shows them with tags and entities as spaces.
    return Plan::stripMarkup(CalendarPage::displayName(event, titles_));
}

QString MiniEventListView::toolTipText(const CalendarEvent& event) const {
    const QString name = CalendarPage::displayName(event, titles_);
    return name.isEmpty() ? QString() : event.remindTimeString() + QStringLiteral(" \t ") + name;
}

void MiniEventListView::showEventEditor(const CalendarEvent& event) {
    const QPointer<MiniEventListView> self(this);
    EventEditorTarget target;
    if (!ActionGuard::run(this, tr("Failed to open the event"),
                          [&] { target = CalendarActions::editorTargetOf(event, [self] { return !self.isNull(); }); }))
        return;
    switch (target.kind) {
    case EventEditorTarget::Kind::card:
        CardEditorLauncher::open(this, {.cardId = target.cardId, .isNew = false, .mustSetReminder = false});
        break;
    case EventEditorTarget::Kind::plan:
        PlanEditorLauncher::open(this, target.planId, target.taskId);
        break;
    case EventEditorTarget::Kind::none:
        break;
    }
}

void MiniEventListView::showDayList() {
    auto* list = new MiniEventListView(false);
    list->setObjectName(QStringLiteral("dayEventList"));
    list->watchDay(day_);
    const QString title = LocaleFormat::formatDate(day_.date(), QString::fromLatin1(LocaleFormat::kYMMMMd));
    auto* dialog = new TitledDialog(window(), list, DialogSize::small, title, nullptr, {}, false);
    dialog->setObjectName(QStringLiteral("dayEventsDialog"));
    dialog->present();
}

void MiniEventListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (inCell_) {
        if (shownCount(count_) > int(events_.size()))
            Q_EMIT moreLinesWanted(capacity());
        // Another height fits another number of lines.
        if (model_->rowCount() != std::min(shownCount(count_), int(events_.size())))
            applyShown();
    }
    updateOverflow();
}

bool MiniEventListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == more_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showDayList();
        return true;
    }
    return QListView::eventFilter(watched, event);
}

void MiniEventListView::updateOverflow() {
    if (!inCell_)
        return;
    const int shown = model_->rowCount();
    const int lineHeight = MiniEventDelegate::rowHeight();
    hiddenCount_ = count_ - shown;
    if (hiddenCount_ > 0) {
        const QString more = tr("+%n more", nullptr, hiddenCount_);
        if (more_->text() != more)
            more_->setText(more);
        more_->setGeometry(1, shown * lineHeight, viewport()->width() - 2, lineHeight - MiniEventDelegate::kGap);
        more_->show();
        more_->raise();
    } else {
        more_->hide();
    }
}

} // namespace orbit
