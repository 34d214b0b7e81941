#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbLabel.h"

#include <QWidget>

namespace orbit {

// The labels of one owner as a wrapping row of chips, following the owner's labels live. Hidden while
// the owner has none. When `clickable`, a click, Enter or Space on it emits activated().
class LabelChipRow : public QWidget {
    Q_OBJECT
public:
    LabelChipRow(qint64 ownerId, bool clickable, QWidget* parent = nullptr);
    const LiveListModel<KbLabel>& labels() const { return *labels_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The chips' places for a width, in label order.
    std::vector<QRect> placesFor(int width) const;
    void follow();

    LiveListModel<KbLabel>* labels_ = nullptr;
    bool clickable_ = false;
};

} // namespace orbit
