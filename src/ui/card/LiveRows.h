#pragma once

#include "core/db/LiveListModel.h"

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace orbit {

// One light widget per record of a live list, kept in a box layout in the model's order: a new record
// makes one widget, a record that leaves deletes its widget, a moved record moves its widget and a
// changed record reaches its widget through setRecord. Nothing is rebuilt, so a row being typed in keeps
// its text, cursor and focus while other rows change.
//
// W is a QWidget with setRecord(const R&) and a record id (W::recordId()).
template <class R, class W> class LiveRows {
public:
    using Make = std::function<W*(const R& record)>;

    // The widgets go into `layout` from `offset` on (widgets before it, a header, stay in place).
    LiveRows(LiveListModel<R>* model, QBoxLayout* layout, int offset, Make make)
        : model_(model), layout_(layout), offset_(offset), make_(std::move(make)) {
        for (int row = 0; row < model_->rowCount(); ++row)
            insert(row);
        connections_.push_back(QObject::connect(model_, &QAbstractItemModel::rowsInserted, model_,
                                                [this](const QModelIndex&, int first, int last) {
                                                    for (int row = first; row <= last; ++row)
                                                        insert(row);
                                                }));
        connections_.push_back(QObject::connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, model_,
                                                [this](const QModelIndex&, int first, int last) {
                                                    for (int row = last; row >= first; --row) {
                                                        QPointer<W> widget = widgets_[std::size_t(row)];
                                                        widgets_.erase(widgets_.begin() + row);
                                                        if (widget) {
                                                            layout_->removeWidget(widget);
                                                            widget->deleteLater();
                                                            widget->hide();
                                                        }
                                                    }
                                                }));
        connections_.push_back(
            QObject::connect(model_, &QAbstractItemModel::rowsMoved, model_,
                             [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                                 const int to = destination > first ? destination - 1 : destination;
                                 QPointer<W> widget = widgets_[std::size_t(first)];
                                 widgets_.erase(widgets_.begin() + first);
                                 widgets_.insert(widgets_.begin() + to, widget);
                                 if (widget) {
                                     layout_->removeWidget(widget);
                                     layout_->insertWidget(offset_ + to, widget);
                                 }
                             }));
        connections_.push_back(QObject::connect(model_, &QAbstractItemModel::dataChanged, model_,
                                                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                                                        if (W* widget = widgets_[std::size_t(row)])
                                                            widget->setRecord(model_->record(row));
                                                    }
                                                }));
        connections_.push_back(QObject::connect(model_, &QAbstractItemModel::modelReset, model_, [this] {
            for (QPointer<W>& widget : widgets_) {
                if (widget) {
                    layout_->removeWidget(widget);
                    widget->deleteLater();
                }
            }
            widgets_.clear();
            for (int row = 0; row < model_->rowCount(); ++row)
                insert(row);
        }));
    }
    ~LiveRows() {
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
    }
    LiveRows(const LiveRows&) = delete;
    LiveRows& operator=(const LiveRows&) = delete;

    // The widgets in the model's order.
    std::vector<W*> widgets() const {
        std::vector<W*> out;
        for (const QPointer<W>& widget : widgets_) {
            if (widget)
                out.push_back(widget);
        }
        return out;
    }
    // Called with each widget made after the first rows (the ones a person just added).
    void setOnAdded(std::function<void(W*)> onAdded) { onAdded_ = std::move(onAdded); }

private:
    void insert(int row) {
        W* widget = make_(model_->record(row));
        widgets_.insert(widgets_.begin() + row, QPointer<W>(widget));
        layout_->insertWidget(offset_ + row, widget);
        if (onAdded_)
            onAdded_(widget);
    }

    LiveListModel<R>* model_;
    QBoxLayout* layout_;
    int offset_;
    Make make_;
    std::function<void(W*)> onAdded_;
    std::vector<QPointer<W>> widgets_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace orbit
