/*
 * Runs the search panel: typed text becomes a query, the query a list of hits, and a chosen row
 * opens the matching editor or screen. A text change restarts the debounce timer, which calls
 * runQuery; that searches on a worker and hands the answer to showHits, which rebuilds the rows.
 * List rows and hits_ are tied by an index stored in the item, because group headers take up rows
 * of their own. ticket_ decides whether a late answer still counts. The keyboard focus can stay in
 * the field, since eventFilter turns the navigation keys into calls to moveBy, openRow and
 * dismiss.
 */
#include "ui/search/SearchView.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/search/SearchService.h"
#include "core/sync/FutureResult.h"
#include "core/sync/WorkerPools.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/KanbanView.h"
#include "ui/plan/PlanEditorLauncher.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/MainView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("SearchView");
constexpr int kMaxWidth = 720;
constexpr int kMaxHeight = 560;
// Rows a Page Up or Page Down moves.
constexpr int kPageRows = 5;
// Holds a row's index into hits_. Headers do not set it, which is how currentHit and openRow tell
// them apart from results.
constexpr int kHitRole = Qt::UserRole + 1;

// Stored text with the found words in bold, escaped so that nothing in it is read as markup.
QString markedHtml(const QString& text, const std::vector<TextMark>& marks, const QColor& markColor) {
    // The marks must be in ascending order and must not overlap, as "at" only moves forward to the
    // end of the last mark. For "buy milk" with a mark at 4 of length 4, the loop adds "buy ",
    // then "milk" in bold, and the tail is empty. The color is filled in before the text is
    // appended, so a "%1" in stored text stays as it is.
    QString html;
    int at = 0;
    for (const TextMark& mark : marks) {
        html += text.mid(at, mark.start - at).toHtmlEscaped();
        html += QStringLiteral("<b style=\"color:%1\">").arg(Theme::cssColor(markColor)) +
                text.mid(mark.start, mark.length).toHtmlEscaped() + QStringLiteral("</b>");
        at = mark.start + mark.length;
    }
    return html + text.mid(at).toHtmlEscaped();
}

// The keys the panel takes from the field and the list; others, such as Left and Right, still edit
// the text. A key added here also needs a case in eventFilter, whose default branch closes the
// panel.
bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

SearchView::SearchView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("searchView"));
    setAttribute(Qt::WA_StyledBackground);
    const Theme& theme = Theme::current();
    setStyleSheet(QStringLiteral("QFrame#searchView { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                 "QListWidget#searchResults { background: transparent; border: none; }"
                                 "QListWidget#searchResults::item:selected { background: %4; border-radius: 8px; }")
                      .arg(Theme::cssColor(theme.color(ColorRole::surface)),
                           Theme::cssColor(theme.color(ColorRole::outlineVariant)))
                      .arg(Theme::kCardRadius)
                      .arg(Theme::cssColor(theme.color(ColorRole::secondaryContainer))));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace4, Theme::kSpace4, Theme::kSpace4);
    layout->setSpacing(Theme::kSpace2);
    auto* top = new QHBoxLayout;
    top->setSpacing(Theme::kSpace2);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setPlaceholderText(tr("Search plans, tasks, boards and cards"));
    field_->setAccessibleName(tr("Search"));
    field_->setClearButtonEnabled(true);
    top->addWidget(field_, 1);
    closeButton_ = new IconButton(QStringLiteral("close"), tr("Close search"), this);
    closeButton_->setObjectName(QStringLiteral("searchCloseButton"));
    top->addWidget(closeButton_);
    layout->addLayout(top);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("searchStatus"));
    // The no-match state repeats what was typed: shown as written.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    Theme::setTextStyle(status_, TextStyle::bodyMedium);
    Theme::setTone(status_, Tone::secondary);
    layout->addWidget(status_);

    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(tr("Search results"));
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(results_, 1);

    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMs);
    connect(debounce_, &QTimer::timeout, this, &SearchView::runQuery);
    // start() without arguments restarts a running timer. Changes at 0, 100 and 200 ms therefore
    // give one query, at 350 ms.
    connect(field_, &QLineEdit::textChanged, debounce_, qOverload<>(&QTimer::start));
    connect(closeButton_, &QToolButton::clicked, this, &SearchView::dismiss);
    // A click takes the same path as Enter, so both share the checks in openRow.
    connect(results_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openRow(results_->row(item)); });
    field_->installEventFilter(this);
    results_->installEventFilter(this);
    // The parent's resize events keep the panel in place while it is visible. The parent is used
    // here without a check, so it must not be null.
    parent->installEventFilter(this);

    showStatus(tr("Find plans, tasks, boards, cards, checklists, comments and labels."));
    hide();
}

QString SearchView::groupTitle(SearchHit::Kind kind) {
    switch (kind) {
    case SearchHit::Kind::plan:
        return tr("Plans");
    case SearchHit::Kind::planTask:
        return tr("Tasks");
    case SearchHit::Kind::planCategory:
        return tr("Plan categories");
    case SearchHit::Kind::kanban:
        return tr("Kanbans");
    case SearchHit::Kind::list:
        return tr("Lists");
    case SearchHit::Kind::card:
        return tr("Cards");
    case SearchHit::Kind::checklist:
        return tr("Checklists");
    case SearchHit::Kind::checklistItem:
        return tr("Checklist items");
    case SearchHit::Kind::comment:
        return tr("Comments");
    case SearchHit::Kind::label:
        return tr("Labels");
    }
    // Reached only by a value outside the cases above; such a group gets an empty header.
    return QString();
}

void SearchView::open() {
    // Focus already inside the panel is not recorded. Otherwise a second open() while the panel is
    // showing would make dismiss() give the keyboard back to the panel itself.
    QWidget* focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        returnFocus_ = focus;
    followParent();
    show();
    raise();
    field_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the next key typed replaces it.
    field_->selectAll();
    // The records may have changed while the panel was closed.
    if (!field_->text().isEmpty())
        runQuery();
}

void SearchView::dismiss() {
    // Both a waiting and a running query must be called off. Stopping the timer handles the first;
    // the new ticket handles the second: a search started with ticket 7 finds ticket_ at 8 and its
    // answer is dropped. The text and the hits stay for the next open().
    debounce_->stop();
    ++ticket_;
    hide();
    // The pointer clears itself if that widget was destroyed while the panel was open.
    if (returnFocus_)
        returnFocus_->setFocus(Qt::OtherFocusReason);
}

// The pointer leads into hits_ and holds only until showHits replaces that vector.
const SearchHit* SearchView::currentHit() const {
    const QListWidgetItem* item = results_->currentItem();
    if (!item || !item->data(kHitRole).isValid())
        return nullptr;
    const int index = item->data(kHitRole).toInt();
    return index >= 0 && index < int(hits_.size()) ? &hits_[std::size_t(index)] : nullptr;
}

bool SearchView::eventFilter(QObject* watched, QEvent* event) {
    // The parent is only observed: returning false lets it handle its own events. Resizes while
    // hidden can be ignored because open() places the panel again.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible())
            followParent();
        return false;
    }
    if (watched != field_ && watched != results_)
        return false;
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys on the number pad carry KeypadModifier, so it is masked out and the pad's Enter works
    // like Return. With Shift, Ctrl or Alt held the key is left to the widget.
    const bool modified = (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)).toInt() != 0;
    if (modified || !isNavigationKey(key->key()))
        return false;
    // These keys belong to the panel, not to the application's shortcuts (the shell's Escape).
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the same key again as a KeyPress, and that one does
        // the work below. Acting here too would move the selection twice for one press.
        event->accept();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Up:
        moveBy(-1);
        break;
    case Qt::Key_Down:
        moveBy(1);
        break;
    case Qt::Key_PageUp:
        moveBy(-kPageRows);
        break;
    case Qt::Key_PageDown:
        moveBy(kPageRows);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current row this passes -1, which openRow ignores.
        openRow(results_->currentRow());
        break;
    default:
        // Only Escape gets here, since isNavigationKey let no other key through.
        dismiss();
        break;
    }
    // The event ends here; otherwise the list would also apply its own arrow handling after
    // moveBy.
    return true;
}

void SearchView::runQuery() {
    // open() calls this directly, so a timer may still be waiting and would run the same query
    // again.
    debounce_->stop();
    const QString query = field_->text();
    // Taken before the check for terms, so that clearing the field also outdates a search still
    // running.
    const quint64 ticket = ++ticket_;
    // Without terms there is nothing to look up: the list is emptied at once, with no trip to a
    // worker.
    if (SearchService::terms(query).isEmpty()) {
        showHits(query, {});
        return;
    }
    // The worker gets its own copy of the text and touches no member or widget, as widgets belong
    // to the main thread. An exception is logged and turned into an empty list.
    QFuture<std::vector<SearchHit>> future = WorkerPools::run([query]() -> std::vector<SearchHit> {
        try {
            return SearchService::search(query);
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("runQuery() failed with ") + QString::fromUtf8(e.what()));
            return {};
        }
    });
    FutureResult::deliver(future, this, [this, ticket, query](const std::vector<SearchHit>& hits) {
        // Searches may finish out of order. If ticket 3 answers after ticket 4 was handed out, its
        // hits belong to older text and are not shown.
        if (ticket == ticket_)
            showHits(query, hits);
    });
}

void SearchView::showHits(const QString& query, std::vector<SearchHit> hits) {
    // The old rows go first, because their stored indexes refer to the hits about to be replaced.
    results_->clear();
    hits_ = std::move(hits);
    std::optional<SearchHit::Kind> group;
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        const SearchHit& hit = hits_[i];
        // An empty optional differs from any kind, so the first hit gets a header too. The hits
        // must arrive sorted by kind, or a header would be repeated. Two plans and a card give the
        // rows Plans, plan, plan, Cards, card.
        if (group != hit.kind) {
            group = hit.kind;
            auto* header = new QListWidgetItem(groupTitle(hit.kind), results_);
            // Headers are passed over by the arrows and never opened.
            header->setFlags(Qt::NoItemFlags);
            header->setFont(Theme::current().font(TextStyle::labelLarge));
            header->setForeground(Theme::current().color(ColorRole::primary));
        }
        auto* item = new QListWidgetItem(results_);
        // The index in hits_, not the row: in the example above the card is hit 2 but sits in row
        // 4.
        item->setData(kHitRole, int(i));
        // The item has no text of its own, as the labels are in a separate widget, so screen
        // readers need it here.
        item->setData(Qt::AccessibleTextRole,
                      hit.snippet.isEmpty() ? hit.title : hit.title + QStringLiteral(" — ") + hit.snippet);
        QWidget* row = resultRow(hit);
        // The list does not measure the widget set on an item; without this hint the row would get
        // the height of an empty line.
        item->setSizeHint(row->sizeHint());
        // The list takes ownership of the row widget, which resultRow creates without a parent.
        results_->setItemWidget(item, row);
    }
    if (SearchService::terms(query).isEmpty())
        showStatus(tr("Find plans, tasks, boards, cards, checklists, comments and labels."));
    else if (hits_.empty())
        showStatus(tr("Nothing matches \"%1\".").arg(query.trimmed()));
    else
        // English has no plural forms file; the count is said in full words either way.
        showStatus(hits_.size() == 1 ? tr("1 result") : tr("%1 results").arg(hits_.size()));
    // After clear() no row is current, so this starts from -1, steps over the header in row 0 and
    // selects row 1, the first result. An empty list is left alone.
    moveBy(1);
}

QWidget* SearchView::resultRow(const SearchHit& hit) {
    const Theme& theme = Theme::current();
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(Theme::kSpace3, Theme::kSpace2, Theme::kSpace3, Theme::kSpace2);
    layout->setSpacing(Theme::kSpace1);
    auto* title = new QLabel(row);
    title->setObjectName(QStringLiteral("searchResultTitle"));
    title->setTextFormat(Qt::RichText);
    // A label that takes no interaction lets the mouse press through to the list, which needs it
    // to report itemClicked.
    title->setTextInteractionFlags(Qt::NoTextInteraction);
    QString html = markedHtml(hit.title, hit.titleMarks, theme.color(ColorRole::primary));
    // Both values go into a single arg() call, which fills them in one pass, so a "%1" inside the
    // context is not replaced.
    if (!hit.context.isEmpty())
        html += QStringLiteral("<span style=\"color:%1\"> · %2</span>")
                    .arg(Theme::cssColor(theme.color(ColorRole::onSurfaceVariant)), hit.context.toHtmlEscaped());
    title->setText(html);
    Theme::setTextStyle(title, TextStyle::bodyLarge);
    layout->addWidget(title);
    if (!hit.snippet.isEmpty()) {
        auto* snippet = new QLabel(row);
        snippet->setObjectName(QStringLiteral("searchResultSnippet"));
        snippet->setTextFormat(Qt::RichText);
        snippet->setTextInteractionFlags(Qt::NoTextInteraction);
        snippet->setText(markedHtml(hit.snippet, hit.snippetMarks, theme.color(ColorRole::primary)));
        Theme::setTextStyle(snippet, TextStyle::bodySmall);
        Theme::setTone(snippet, Tone::secondary);
        layout->addWidget(snippet);
    }
    return row;
}

void SearchView::showStatus(const QString& text) {
    status_->setText(text);
    // Screen readers hear the state with the field and the list.
    field_->setAccessibleDescription(text);
    results_->setAccessibleDescription(text);
}

// Moves the selection by a number of results, not rows, and stops at the last one it can reach.
// With rows header, A, B, header, C, one step down from B passes the header and lands on C; five
// steps up from C count B and A, then run off the top and stay on A. From A a step up finds only
// the header, so target stays -1 and nothing changes.
void SearchView::moveBy(int steps) {
    const int count = results_->count();
    if (count == 0)
        return;
    const int direction = steps < 0 ? -1 : 1;
    int row = results_->currentRow();
    int target = -1;
    for (int moved = 0, at = row; moved < std::abs(steps);) {
        at += direction;
        if (at < 0 || at >= count)
            break;
        if (results_->item(at)->flags() & Qt::ItemIsSelectable) {
            target = at;
            ++moved;
        }
    }
    if (target < 0)
        return;
    results_->setCurrentRow(target);
    results_->scrollToItem(results_->item(target));
}

void SearchView::openRow(int row) {
    // item() gives null for a row out of range, including -1.
    const QListWidgetItem* item = results_->item(row);
    if (!item || !item->data(kHitRole).isValid())
        return;
    const int index = item->data(kHitRole).toInt();
    if (index < 0 || index >= int(hits_.size()))
        return;
    // A copy: dismissing and opening may rebuild what holds the results.
    const SearchHit hit = hits_[std::size_t(index)];
    openHit(hit);
}

void SearchView::openHit(const SearchHit& hit) {
    QWidget* context = parentWidget();
    // Closing first gives the focus back before the new screen or editor opens; done afterwards,
    // it would pull the keyboard away from what was just opened.
    dismiss();
    switch (hit.opens) {
    case SearchHit::Opens::plan:
        PlanEditorLauncher::open(context, hit.planId, hit.taskId);
        break;
    case SearchHit::Opens::card:
        CardEditorLauncher::open(context, {.cardId = hit.cardId, .isNew = false, .mustSetReminder = false});
        break;
    case SearchHit::Opens::board: {
        // The hit carries only the board's id, so the record is read now. If that fails or finds
        // nothing, no screen is pushed and the panel is already closed.
        std::optional<KbKanban> kanban;
        try {
            kanban = AppDatabase::instance().kbKanbanDao().getOne(hit.kanbanId);
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("openHit() failed with ") + QString::fromUtf8(e.what()));
        }
        AppShell* app = AppShell::of(context);
        if (!kanban || !app)
            return;
        app->pushNamed(QStringLiteral("/KanbanView"), QVariant::fromValue(*kanban));
        // Asked only after the push, when the board should be the current screen; the cast gives
        // null for another kind of screen. A listId of 0 means there is no list to show.
        if (auto* board = qobject_cast<KanbanView*>(app->currentScreen()); board && hit.listId != 0)
            board->showList(hit.listId);
        break;
    }
    case SearchHit::Opens::planDestination:
        // Has an effect only when the panel's parent is the MainView itself.
        if (auto* main = qobject_cast<MainView*>(context))
            main->select(MainView::plan);
        break;
    }
}

// Sizes the panel to the parent less a margin on both sides, up to the maximum, and centers it
// horizontally. In a parent 1000 wide with room for the full 720, the left edge is at (1000 - 720)
// / 2 = 140.
void SearchView::followParent() {
    const QWidget* area = parentWidget();
    const int width = std::min(kMaxWidth, area->width() - 2 * Theme::kPageMargin);
    const int height = std::min(kMaxHeight, area->height() - 2 * Theme::kPageMargin);
    setGeometry((area->width() - width) / 2, Theme::kPageMargin, width, height);
}

} // namespace orbit
