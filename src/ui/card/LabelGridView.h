#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbLabel.h"

#include <QListView>

namespace orbit {

// Labels as a grid of chips, three to a row, each five times as wide as high and 10 pixels apart; the
// records come from a live query and a changed label repaints its chip alone.
class LabelGridView : public QListView {
    Q_OBJECT
public:
    LabelGridView(LiveQueryPtr<std::vector<KbLabel>> query, QWidget* parent = nullptr);
    LiveListModel<KbLabel>* labels() const { return labels_; }
    // The chip's rectangle in the viewport.
    QRect chipRect(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGrid();

    LiveListModel<KbLabel>* labels_ = nullptr;
};

} // namespace orbit
