/*
 * Builds a collapsible section: a header button over a list view and a "Nothing" label, of which
 * at most one shows. The first expansion creates the live model of the kanban's lists, and each
 * result it applies runs updateBody to size the view or show the label. The section stores no
 * choice of its own: a click passes the list's id to the picker, the delegate's callback asks the
 * picker what is chosen, and choiceChanged repaints the rows.
 */
#include "ui/kanban/KanbanPickerSection.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbListDao.h"
#include "ui/common/IconProvider.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/kanban/KbKanbanListPickerView.h"
#include "ui/kanban/ListPickerDelegate.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

namespace {
// Height of the header and the height updateBody counts for each list row. The delegate's rows
// have to match it, as the view shows no vertical scroll bar for rows that do not fit.
constexpr int kRowHeight = 48;
} // namespace

KanbanPickerSection::KanbanPickerSection(const KbKanban& kanban, KbKanbanListPickerView* picker, QWidget* parent)
    : QWidget(parent), kanban_(kanban), picker_(picker) {
    setObjectName(QStringLiteral("kanbanPickerSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A push button keeps the kanban's name whole; the shared look of tool buttons is sized for icons.
    header_ = new QPushButton(this);
    header_->setObjectName(QStringLiteral("kanbanPickerHeader"));
    Theme::setButtonStyle(header_, ButtonStyle::text);
    header_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 4px; }"));
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setFixedHeight(kRowHeight);
    header_->setFocusPolicy(Qt::StrongFocus);
    connect(header_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
    layout->addWidget(header_);

    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("kanbanPickerLists"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setUniformItemSizes(true);
    // A view does not own its delegate, so the delegate gets the view as its parent.
    view_->setItemDelegate(new ListPickerDelegate([this](qint64 id) { return picker_->isChosen(id); }, view_));
    view_->hide();
    layout->addWidget(view_);
    // lists_ is read when a row is chosen, not here, where it is still null. Until the model is
    // set the view has no rows to click.
    auto choose = [this](const QModelIndex& index) {
        if (index.isValid())
            picker_->choose(lists_->record(index).id);
    };
    connect(view_, &QListView::clicked, this, choose);
    connect(view_, &QListView::activated, this, choose);
    // A new choice changes no model data, so the model would not cause this repaint.
    connect(picker_, &KbKanbanListPickerView::choiceChanged, view_->viewport(),
            [this] { view_->viewport()->update(); });

    nothing_ = new QLabel(tr("Nothing"), this);
    nothing_->setObjectName(QStringLiteral("kanbanPickerNothing"));
    nothing_->setAlignment(Qt::AlignCenter);
    Theme::setTone(nothing_, Tone::secondary);
    nothing_->hide();
    layout->addWidget(nothing_);

    auto* rule = new QFrame(this);
    rule->setAttribute(Qt::WA_StyledBackground);
    Theme::setSurface(rule, Surface::divider);
    layout->addWidget(rule);
    updateHeader();
}

// Renews the header only. A model that already exists keeps the query for the id it was created
// with.
void KanbanPickerSection::setKanban(const KbKanban& kanban) {
    kanban_ = kanban;
    updateHeader();
}

void KanbanPickerSection::setExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    // Created once and kept while collapsed, so expanding again starts no second query.
    if (expanded_ && !lists_) {
        lists_ =
            new LiveListModel<KbList, qint64>(AppDatabase::instance().kbListDao().watchForKanban(kanban_.id), this);
        lists_->setDataOf([](const KbList& list, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return list.name;
            if (role == ListPickerDelegate::kListIdRole)
                return list.id;
            return {};
        });
        view_->setModel(lists_);
        connect(lists_, &LiveListModelBase::resultApplied, this, &KanbanPickerSection::updateBody);
    }
    updateHeader();
    updateBody();
}

void KanbanPickerSection::updateHeader() {
    // "&" in a name must not become a shortcut marker.
    header_->setText(PlainText::menuText(kanban_.name));
    header_->setAccessibleName(kanban_.name);
    header_->setIcon(IconProvider::themed(expanded_ ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")));
}

// Gives the view the full height of its rows, so 3 lists take 144 pixels. Before the first
// expansion there is no model and the count is 0; an expanded section without rows shows the label
// instead.
void KanbanPickerSection::updateBody() {
    const int rows = lists_ ? lists_->rowCount() : 0;
    view_->setVisible(expanded_ && rows > 0);
    view_->setFixedHeight(rows * kRowHeight);
    nothing_->setVisible(expanded_ && rows == 0);
}

} // namespace orbit
