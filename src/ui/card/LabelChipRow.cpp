/*
 * Shows an owner's labels as chips that wrap onto new lines, and keeps itself current through a
 * live query. Each applied result runs follow, which refreshes the accessible name, the visibility
 * and the geometry. Measuring and painting both go through placesFor, so the reported height
 * matches what is drawn. No chip is a widget: the row paints them all and takes clicks and keys as
 * one control.
 */
#include "ui/card/LabelChipRow.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbLabelDao.h"
#include "ui/card/LabelChip.h"
#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orbit {

namespace {
constexpr int kGap = 6;
} // namespace

LabelChipRow::LabelChipRow(qint64 ownerId, bool clickable, QWidget* parent) : QWidget(parent), clickable_(clickable) {
    setObjectName(QStringLiteral("labelChipRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag in the policy a parent layout would not ask for heightForWidth, and
    // wrapped lines would get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (clickable_) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    labels_ = new LiveListModel<KbLabel>(AppDatabase::instance().kbLabelDao().watchForOwner(ownerId), this);
    connect(labels_, &LiveListModelBase::resultApplied, this, &LabelChipRow::follow);
    // Sets the name and visibility for the rows present now, before any resultApplied arrives.
    follow();
}

void LabelChipRow::follow() {
    QStringList names;
    for (const KbLabel& label : labels_->rows())
        names << label.name;
    setAccessibleName(names.join(QStringLiteral(", ")));
    // Without a parent yet, showing would open a window of its own.
    if (parentWidget() || labels_->rows().empty())
        setVisible(!labels_->rows().empty());
    updateGeometry();
    update();
}

// With width 200 and chips 90, 100 and 80 wide, the second starts at 96 and ends at 196, so it
// fits; the third would start at 202 and goes to x 0, y 30.
std::vector<QRect> LabelChipRow::placesFor(int width) const {
    std::vector<QRect> places;
    int x = 0;
    int y = 0;
    for (const KbLabel& label : labels_->rows()) {
        const QSize size = LabelChip::sizeFor(label, std::max(width, 60));
        // The x > 0 test keeps a chip wider than the row on its current line instead of leaving an
        // empty line above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += size.height() + kGap;
        }
        places.emplace_back(QPoint(x, y), size);
        x += size.width() + kGap;
    }
    return places;
}

int LabelChipRow::heightForWidth(int width) const {
    const std::vector<QRect> places = placesFor(width);
    // QRect::bottom() is top + height - 1, so a last chip at y 30 with height 24 has bottom 53 and
    // the row needs 54.
    return places.empty() ? 0 : places.back().bottom() + 1;
}

QSize LabelChipRow::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 300;
    return {width, heightForWidth(width)};
}

void LabelChipRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const std::vector<QRect> places = placesFor(width());
    for (std::size_t i = 0; i < places.size(); ++i)
        LabelChip::paint(painter, places[i], labels_->record(int(i)));
    if (hasFocus()) {
        painter.setPen(QPen(Theme::current().color(ColorRole::primary), 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void LabelChipRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row does not count, so a press can be cancelled by dragging away.
    if (clickable_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LabelChipRow::keyPressEvent(QKeyEvent* event) {
    if (clickable_ &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orbit
