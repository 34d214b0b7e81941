/*
 * Draws a plan row by hand from its record and turns a click on the category circle into a signal.
 * The text blocks are stacked from top to bottom, each placed from the bottom edge of the one
 * before, so a change in one height moves what follows. The selected plan and the category come
 * from two functions called on each paint, so a change of either shows at the next repaint without
 * a change in the model. circleRect() serves both painting and hit testing, which keeps the two in
 * step.
 */
#include "ui/plan/PlanListItemDelegate.h"

#include "core/db/LiveListModelBase.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"
#include "ui/plan/CategoryPill.h"
#include "ui/plan/PlanTexts.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace orbit {

namespace {

constexpr int kPadding = 25;
constexpr int kCircle = 30;
constexpr int kFade = 32;
constexpr int kSmallIcon = 16;

// An icon and its text ending at `right` on the baseline box `line`; returns the left edge used.
int drawIconText(QPainter* painter, int right, const QRect& line, const QString& icon, const QString& text,
                 const QColor& color, qreal dpr) {
    const QFontMetrics metrics(painter->font(), painter->device());
    const int textWidth = metrics.horizontalAdvance(text);
    const int textLeft = right - textWidth;
    painter->setPen(color);
    // Measured on the painter's device; never clipped, so a glyph a pixel wider than measured still shows.
    painter->drawText(QRect(textLeft, line.top(), textWidth, line.height()),
                      Qt::AlignVCenter | Qt::AlignRight | Qt::TextDontClip, text);
    const int iconLeft = textLeft - kSmallIcon - 4;
    painter->drawPixmap(QRect(iconLeft, line.center().y() - kSmallIcon / 2, kSmallIcon, kSmallIcon),
                        IconProvider::pixmap(icon, color, kSmallIcon, dpr));
    // With `right` at 300 and a text 40 wide, the text starts at 260 and the icon at 260 - 16 - 4
    // = 240; the caller can place another pair to the left of that.
    return iconLeft;
}

} // namespace

PlanListItemDelegate::PlanListItemDelegate(CategoryOf categoryOf, SelectedId selectedId, QObject* parent)
    : QStyledItemDelegate(parent), categoryOf_(std::move(categoryOf)), selectedId_(std::move(selectedId)) {}

QSize PlanListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The 300 only stands in while the option carries no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 300, kRowHeight};
}

QRect PlanListItemDelegate::circleRect(const QRect& row) {
    return {row.left() + kPadding, row.top() + kPadding, kCircle, kCircle};
}

QString PlanListItemDelegate::firstGrapheme(const QString& text) {
    if (text.isEmpty())
        return QString();
    // A letter followed by a combining accent is two code units but one grapheme, so both are
    // returned; cutting at one unit would also split an emoji's surrogate pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QString PlanListItemDelegate::nextEventText(const Plan& plan) {
    return plan.nextEventDateTime == 0 ? tr("Completed") : PlanTexts::dateTime(plan.nextEventDateTime);
}

void PlanListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The whole record comes through RecordRole, so the delegate needs a model that answers that
    // role; with another model it would paint a default Plan.
    const auto plan = index.data(LiveListModelBase::RecordRole).value<Plan>();
    const Theme& theme = Theme::current();
    const QRect row = option.rect;
    const bool selected = selectedId_ && selectedId_() == plan.id;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QColor background = theme.color(ColorRole::surface);
    QColor rowBackground = background;
    // The tint is painted translucent, but the title's fade needs the opaque colour that results,
    // so the same 5 % mix is worked out by channel: 1.0 in the surface and 0.0 in the red give
    // 0.95.
    if (selected) {
        QColor red = Theme::red();
        red.setAlphaF(0.05f);
        painter->fillRect(row, red);
        rowBackground = QColor::fromRgbF(background.redF() * 0.95f + red.redF() * 0.05f,
                                         background.greenF() * 0.95f + red.greenF() * 0.05f,
                                         background.blueF() * 0.95f + red.blueF() * 0.05f);
    }
    // The divider belongs to the top of the lower row, so the first row has none and no line is
    // drawn after the last.
    if (index.row() > 0) {
        QColor grey(Qt::gray);
        grey.setAlphaF(0.2f);
        painter->fillRect(QRect(row.left() + kDividerIndent, row.top(), row.width() - kDividerIndent, 2), grey);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(theme.color(ColorRole::primary), 2));
        painter->setBrush(Qt::NoBrush);
        // The top is inset by 3 because a pen 2 wide centred there covers 2 to 4, just below the
        // divider's two pixels.
        painter->drawRect(QRectF(row).adjusted(2, 3, -2, -2));
    }

    // Category circle.
    const PlanCategory category = categoryOf_ ? categoryOf_(plan.category) : PlanCategory();
    const QRect circle = circleRect(row);
    painter->setPen(Qt::NoPen);
    painter->setBrush(CategoryPill::colorOf(category.iconTint));
    painter->drawEllipse(circle);
    QFont letterFont = option.font;
    letterFont.setPointSize(15);
    painter->setFont(letterFont);
    painter->setPen(CategoryPill::contrastOf(category.iconTint));
    painter->drawText(circle, Qt::AlignCenter, firstGrapheme(category.name));

    const int arrowWidth = 24;
    const int left = circle.right() + Theme::kSpace3;
    // The arrow's column is kept free in every row, selected or not, so texts and bar do not shift
    // when a plan is opened.
    const int right = row.right() - Theme::kSpace3 - arrowWidth;
    // A very narrow row still gets a width of 40, which keeps the rectangles below from turning
    // negative.
    const int width = std::max(40, right - left);

    // Title, one line, fading out at the right when it does not fit.
    QFont titleFont = theme.font(TextStyle::titleMedium);
    painter->setFont(titleFont);
    painter->setPen(theme.color(ColorRole::onSurface));
    const QFontMetrics titleMetrics(titleFont);
    const QRect titleRect(left, circle.top(), width, std::max(kCircle, titleMetrics.height()));
    // The inner save and restore confine the clip to the title; without them the lines below,
    // which lie outside this rectangle, would not be painted.
    painter->save();
    painter->setClipRect(titleRect);
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, plan.title);
    painter->restore();
    if (titleMetrics.horizontalAdvance(plan.title) > width) {
        // The fade ends in the row's own colour, tint included, so the title seems to dissolve
        // into the row. The filled strip is kFade + 1 wide because QRect::right() is the last
        // column inside the rectangle, and that column must be covered too.
        QLinearGradient fade(titleRect.right() - kFade, 0, titleRect.right(), 0);
        QColor clear = rowBackground;
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, rowBackground);
        painter->fillRect(QRect(titleRect.right() - kFade, titleRect.top(), kFade + 1, titleRect.height()), fade);
    }

    // Rate and time used, right-aligned at 70 %.
    QFont small = theme.font(TextStyle::bodySmall);
    painter->setFont(small);
    const int lineHeight = QFontMetrics(small).height() + 4;
    QColor secondary = theme.color(ColorRole::onSurface);
    secondary.setAlphaF(0.7f);
    const QRect stats(left, titleRect.bottom() + Theme::kSpace1, width, lineHeight);
    // Laid out from right to left: the time goes first, and the left edge it returns fixes where
    // the rate ends, however wide the time is.
    const int afterTime = drawIconText(painter, stats.right(), stats, QStringLiteral("schedule"),
                                       PlanTexts::minutes(double(plan.timeConsumed)), secondary, dpr);
    drawIconText(painter, afterTime - Theme::kSpace3, stats, QStringLiteral("star"), QString::number(plan.averageRate),
                 secondary, dpr);

    // Progress.
    const double progress = plan.entryTotalNumber <= 0 ? 0.0
                            : plan.entryDoneNumber >= plan.entryTotalNumber
                                ? 1.0
                                : double(plan.entryDoneNumber) / double(plan.entryTotalNumber);
    const QRectF bar(left, stats.bottom() + Theme::kSpace3, width, 4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.color(ColorRole::surfaceVariant));
    painter->drawRoundedRect(bar, 2, 2);
    // A plan without entries has progress 0, which avoids a division by zero, and a done count
    // above the total is held at 1, so the fill cannot run past the track. With 3 of 4 done, a
    // track 200 wide is filled for 150.
    if (progress > 0) {
        painter->setBrush(theme.color(ColorRole::primary));
        painter->drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * progress, bar.height()), 2, 2);
    }

    // Next event.
    painter->setFont(small);
    const QRect next(left, int(bar.bottom()) + Theme::kSpace3, width, lineHeight);
    drawIconText(painter, next.right(), next,
                 plan.nextEventDateTime == 0 ? QStringLiteral("thumb_up") : QStringLiteral("alarm"),
                 nextEventText(plan), theme.color(ColorRole::onSurfaceVariant), dpr);

    if (selected) {
        const QRect arrow(row.right() - Theme::kSpace3 - arrowWidth, row.center().y() - arrowWidth / 2, arrowWidth,
                          arrowWidth);
        painter->drawPixmap(arrow,
                            IconProvider::pixmap(QStringLiteral("arrow_forward_ios"), Theme::red(), arrowWidth, dpr));
    }
    painter->restore();
}

bool PlanListItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The target is the circle's square grown by 4 on each side, 38 by 38, to make it easier
        // to hit. Returning true marks the release as handled; other buttons and places go to the
        // base class.
        if (mouse->button() == Qt::LeftButton &&
            circleRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->pos())) {
            Q_EMIT circleClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace orbit
