#pragma once

#include "core/db/records/PlanCategory.h"

#include <QPushButton>

class QPainter;

namespace orbit {

// A category as the plan screens draw it: a rounded pill in the category colour with its name in the
// contrast colour, cut with an ellipsis. As a button it is the category filter of the plan tab.
class CategoryPill : public QPushButton {
    Q_OBJECT
public:
    explicit CategoryPill(QWidget* parent = nullptr);
    void setCategory(const PlanCategory& category);
    const PlanCategory& category() const { return category_; }
    QSize sizeHint() const override;

    static QColor colorOf(qint64 iconTint);
    // White on dark colours, black on light or nearly transparent ones.
    static QColor contrastOf(qint64 iconTint);
    static void paint(QPainter& painter, const QRectF& rect, const PlanCategory& category, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlanCategory category_;
};

} // namespace orbit
