/*
 * Shows one section for each kanban that watchAll() yields, and holds the single list chosen
 * across them. The model's signals drive insertSections(), removeSections() and reorderSections(),
 * which keep sections_ and the layout in the order of the model's rows, so a row number can index
 * all three. Each section is given this view, and choose() stores an id and announces it through
 * choiceChanged(). Page 0 of the stack is the "nothing" view and page 1 the sections.
 */
#include "ui/kanban/KbKanbanListPickerView.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbKanbanDao.h"
#include "ui/common/UnavailableView.h"
#include "ui/kanban/KanbanPickerSection.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orbit {

KbKanbanListPickerView::KbKanbanListPickerView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kbKanbanListPickerView"));
    stack_ = new QStackedLayout(this);
    stack_->addWidget(UnavailableView::nothing(this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addStretch(1);
    scroll->setWidget(content);
    stack_->addWidget(scroll);

    // The model starts without a query; setQuery() comes after the connections, so no row it
    // reports can miss its section.
    kanbans_ = new LiveListModel<KbKanban, qint64>(nullptr, this);
    connect(kanbans_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertSections(first, last); });
    connect(kanbans_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeSections(first, last); });
    connect(kanbans_, &QAbstractItemModel::rowsMoved, this, &KbKanbanListPickerView::reorderSections);
    connect(kanbans_, &QAbstractItemModel::modelReset, this, [this] {
        // At a reset the model already holds the new rows, so the old sections are counted from
        // sections_. An empty side gives a last row of -1, and its loop does not run.
        removeSections(0, int(sections_.size()) - 1);
        insertSections(0, kanbans_->rowCount() - 1);
    });
    connect(kanbans_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            sections_[std::size_t(row)]->setKanban(kanbans_->record(row));
    });
    auto showRows = [this] { stack_->setCurrentIndex(kanbans_->rowCount() > 0 ? 1 : 0); };
    connect(kanbans_, &LiveListModelBase::resultApplied, this, showRows);
    kanbans_->setQuery(AppDatabase::instance().kbKanbanDao().watchAll());
    showRows();
}

void KbKanbanListPickerView::choose(qint64 listId) {
    // An empty selected_ equals no id, so the first choice is always announced; repeating a choice
    // is silent.
    if (selected_ == listId)
        return;
    selected_ = listId;
    Q_EMIT choiceChanged();
}

KanbanPickerSection* KbKanbanListPickerView::section(qint64 kanbanId) const {
    for (KanbanPickerSection* section : sections_) {
        if (section->kanban().id == kanbanId)
            return section;
    }
    return nullptr;
}

void KbKanbanListPickerView::insertSections(int first, int last) {
    for (int row = first; row <= last; ++row) {
        auto* section = new KanbanPickerSection(kanbans_->record(row), this, column_->parentWidget());
        sections_.insert(sections_.begin() + row, section);
        column_->insertWidget(row, section);
    }
}

void KbKanbanListPickerView::removeSections(int first, int last) {
    // Goes backwards so that each erase leaves the lower rows still to be removed at their places.
    for (int row = last; row >= first; --row) {
        delete sections_[std::size_t(row)];
        sections_.erase(sections_.begin() + row);
    }
}

void KbKanbanListPickerView::reorderSections() {
    // Sections keep their expansion; only their places follow the model.
    std::vector<KanbanPickerSection*> ordered;
    // section() searches sections_, so the old order must stay in place until this loop is done.
    for (const KbKanban& kanban : kanbans_->rows())
        ordered.push_back(section(kanban.id));
    sections_ = ordered;
    for (int i = 0; i < int(sections_.size()); ++i) {
        column_->removeWidget(sections_[std::size_t(i)]);
        column_->insertWidget(i, sections_[std::size_t(i)]);
    }
}

} // namespace orbit
