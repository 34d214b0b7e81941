#pragma once

#include "core/db/LiveListModelBase.h"
#include "core/db/LiveQuery.h"

#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace orbit {

// A list model over a live query of records. Each new result is compared with the rows shown, record by
// record through their keys (the record's id unless told otherwise), and reaches the views as the
// smallest set of row signals: rowsRemoved for records that left, rowsMoved for records whose place
// changed, rowsInserted for new ones and dataChanged for records whose fields changed. A write to one
// card therefore redraws one tile, and a view keeps its scroll position, selection and focus across
// results. Only a result with two records of the same key, which no query of ours yields, resets the
// model.
//
// How screens use it:
//
//   auto* cards = new LiveListModel<KbCard>(db.kbCardDao().watchForList(listId), this);
//   cards->setDataOf([](const KbCard& card, int role) -> QVariant {
//       return role == Qt::DisplayRole ? QVariant(card.name) : QVariant();
//   });
//   view->setModel(cards);                       // a QListView with a delegate that paints one record
//
// - A list, grid or board column is a QListView (grid: QListView::IconMode with a fixed grid size) with
//   a QStyledItemDelegate that paints record(index) with Theme's roles. Painting is cheap and a changed
//   record repaints one item, so this is the form for anything that can grow long.
// - Where each row needs real widgets (a row with its own buttons or a nested live query), keep one light
//   widget per row and follow the model's rowsInserted / rowsRemoved / rowsMoved / dataChanged signals
//   to create, delete, reorder and refresh exactly those widgets; never rebuild all rows on a signal.
// - resultApplied() is the moment to switch between the list and its empty view (hasResult() and
//   rowCount()); failed() carries the query's error text for a failure line.
// - A filter change hands the model a new query with setQuery(): rows that stay are kept, so the change
//   animates as removals and inserts instead of a blank list.
// - The model owns its query; the screen owns the model (parent it to the screen), so nothing outlives
//   the screen that shows it.
template <class R, class Key = qint64> class LiveListModel : public LiveListModelBase {
public:
    using Rows = std::vector<R>;
    using KeyOf = std::function<Key(const R&)>;
    using DataOf = std::function<QVariant(const R& record, int role)>;

    explicit LiveListModel(LiveQueryPtr<Rows> query = nullptr, QObject* parent = nullptr)
        : LiveListModel(
              std::move(query), [](const R& record) { return Key(record.id); }, parent) {}

    LiveListModel(LiveQueryPtr<Rows> query, KeyOf keyOf, QObject* parent = nullptr)
        : LiveListModelBase(parent), keyOf_(std::move(keyOf)) {
        setQuery(std::move(query));
    }

    // Replaces the query; its first result is applied at once and diffed against the rows shown.
    void setQuery(LiveQueryPtr<Rows> query) {
        query_ = std::move(query);
        if (!query_)
            return;
        query_->listen([this](const Rows& rows) { apply(rows); }, [this](const QString& error) { markFailed(error); });
    }

    // The screen's display roles (Qt::DisplayRole, Qt::ToolTipRole, FirstScreenRole and up).
    void setDataOf(DataOf dataOf) {
        dataOf_ = std::move(dataOf);
        if (!rows_.empty())
            Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
    }

    const Rows& rows() const { return rows_; }
    const R& record(int row) const { return rows_.at(std::size_t(row)); }
    const R& record(const QModelIndex& index) const { return record(index.row()); }
    // The row of the record with this key, -1 when it is not listed.
    int rowOf(const Key& key) const {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (keyOf_(rows_[i]) == key)
                return int(i);
        }
        return -1;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return QVariant();
        const R& row = rows_[std::size_t(index.row())];
        if (role == RecordRole)
            return QVariant::fromValue(row);
        return dataOf_ ? dataOf_(row, role) : QVariant();
    }

    // Shows `next` as the rows, by the smallest set of row signals. The query calls it with each result;
    // a list that is not live (a fixed choice of records) may call it directly.
    void apply(const Rows& next) {
        std::map<Key, int> nextIndex;
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (!nextIndex.emplace(keyOf_(next[i]), int(i)).second) {
                reset(next);
                return;
            }
        }
        removeLeft(nextIndex);
        moveKept(nextIndex);
        insertNew(next);
        updateChanged(next);
        markApplied();
    }

private:
    void reset(const Rows& next) {
        beginResetModel();
        rows_ = next;
        endResetModel();
        markApplied();
    }

    // Rows whose record is not in the new result, removed from the end so indices stay valid; neighbours
    // leave together in one signal.
    void removeLeft(const std::map<Key, int>& nextIndex) {
        for (int last = int(rows_.size()) - 1; last >= 0;) {
            if (nextIndex.count(keyOf_(rows_[std::size_t(last)]))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !nextIndex.count(keyOf_(rows_[std::size_t(first - 1)])))
                --first;
            beginRemoveRows(QModelIndex(), first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
    }

    // The kept rows that form the longest run already in the new order stay; every other kept row moves
    // once, straight behind the row that precedes it in the new order. Moving them in the order of their
    // new place means that predecessor is always in place already.
    void moveKept(const std::map<Key, int>& nextIndex) {
        std::vector<int> order; // the new place of each row shown
        order.reserve(rows_.size());
        for (const R& row : rows_)
            order.push_back(nextIndex.at(keyOf_(row)));
        const std::vector<bool> stays = longestIncreasingRun(order);
        std::vector<int> movers;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (!stays[i])
                movers.push_back(order[i]);
        }
        std::sort(movers.begin(), movers.end());
        for (const int place : movers) {
            const int from = int(std::find(order.begin(), order.end(), place) - order.begin());
            int predecessor = -1;
            for (int j = 0; j < int(order.size()); ++j) {
                if (order[std::size_t(j)] < place &&
                    (predecessor < 0 || order[std::size_t(j)] > order[std::size_t(predecessor)]))
                    predecessor = j;
            }
            const int destination = predecessor + 1; // before the move, as beginMoveRows counts
            if (destination == from)
                continue;
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
            const int to = destination > from ? destination - 1 : destination;
            moveElement(rows_, from, to);
            moveElement(order, from, to);
            endMoveRows();
        }
    }

    // The kept rows are in the new order now; each run of new records goes in at its place.
    void insertNew(const Rows& next) {
        std::set<Key> shown;
        for (const R& row : rows_)
            shown.insert(keyOf_(row));
        for (std::size_t i = 0; i < next.size();) {
            if (shown.count(keyOf_(next[i]))) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < next.size() && !shown.count(keyOf_(next[end])))
                ++end;
            beginInsertRows(QModelIndex(), int(i), int(end) - 1);
            rows_.insert(rows_.begin() + std::ptrdiff_t(i), next.begin() + std::ptrdiff_t(i),
                         next.begin() + std::ptrdiff_t(end));
            endInsertRows();
            i = end;
        }
    }

    // Rows whose record kept its key but changed a field; neighbours share one signal.
    void updateChanged(const Rows& next) {
        int runStart = -1;
        for (std::size_t i = 0; i <= next.size(); ++i) {
            const bool changed = i < next.size() && !(rows_[i] == next[i]);
            if (changed) {
                rows_[i] = next[i];
                if (runStart < 0)
                    runStart = int(i);
            } else if (runStart >= 0) {
                Q_EMIT dataChanged(index(runStart), index(int(i) - 1));
                runStart = -1;
            }
        }
    }

    template <class T> static void moveElement(std::vector<T>& list, int from, int to) {
        if (from < to)
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }

    // Marks one longest strictly increasing subsequence of `values` (patience sorting).
    static std::vector<bool> longestIncreasingRun(const std::vector<int>& values) {
        std::vector<int> tails; // index of the smallest tail of each run length
        std::vector<int> previous(values.size(), -1);
        for (int i = 0; i < int(values.size()); ++i) {
            const auto slot =
                std::lower_bound(tails.begin(), tails.end(), values[std::size_t(i)],
                                 [&values](int index, int value) { return values[std::size_t(index)] < value; });
            if (slot != tails.begin())
                previous[std::size_t(i)] = *(slot - 1);
            if (slot == tails.end())
                tails.push_back(i);
            else
                *slot = i;
        }
        std::vector<bool> member(values.size(), false);
        for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[std::size_t(i)])
            member[std::size_t(i)] = true;
        return member;
    }

    KeyOf keyOf_;
    DataOf dataOf_;
    Rows rows_;
    LiveQueryPtr<Rows> query_;
};

} // namespace orbit
