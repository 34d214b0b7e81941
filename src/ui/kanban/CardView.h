#pragma once

#include "core/db/records/KbCard.h"
#include "core/db/records/KbLabel.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

namespace orbit {

// One card on the board: a band in the card's frame colour with its name, the progress bar, and a panel
// with its labels and summary (reminder, dates, checklists, description). It paints itself, so a board of
// a thousand cards stays light. A click or Enter opens the card editor, the context menu (right click,
// long press, the menu key) marks it done, moves or deletes it; it can be dragged to another place or
// moved with Ctrl+Shift+arrows.
class CardView : public QWidget {
    Q_OBJECT
public:
    explicit CardView(const KbCard& card, QWidget* parent = nullptr);

    const KbCard& card() const { return card_; }
    void setCard(const KbCard& card);
    const std::vector<KbLabel>& labels() const { return labels_; }
    void setLabels(std::vector<KbLabel> labels);

    // 0 to 1: complete checklists of all, or 1 when the card is marked done. Counts that drifted (more
    // done than there are, below zero) stay within the range.
    static double progressOf(const KbCard& card);
    // "Mar 5, 2024", or "Mar 5, 2024 - Mar 9, 2024" with an end date; "" without a start date.
    static QString durationText(qint64 startDate, qint64 endDate);
    struct SummaryItem {
        QString icon;
        QString text;
    };
    // The summary row: reminder, dates, checklists and description, each only when the card has it.
    static std::vector<SummaryItem> summaryOf(const KbCard& card);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The MIME type of a dragged card; its data is the card's id.
    static const QString& mimeType();

    // The two move dialogs of the menu.
    void moveToOtherList();
    void moveToOtherKanban();

Q_SIGNALS:
    // Ctrl+Shift+arrow: one place up or down (dy), or to the list at the left or right (dx).
    void moveRequested(qint64 cardId, int dx, int dy);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openEditor();
    void populateMenu(class QMenu* menu);
    void openMovePicker(bool anyKanban);
    // Lays out (and with a painter, paints) the panel below the band; returns its content height.
    int layoutPanel(int width, class QPainter* painter, int top) const;

    void updateSummary();
    // Measures the panel's texts in `font` unless they were measured in it already.
    void measure(const QFont& font) const;

    KbCard card_;
    std::vector<KbLabel> labels_;
    // Formatting dates and shaping text are costly and layouts ask for heights at several widths: the
    // summary, the advances of its first lines and of the label names are kept until the card, its
    // labels or the font change.
    std::vector<SummaryItem> summary_;
    std::vector<QString> summaryLines_;
    mutable std::vector<int> summaryAdvances_;
    mutable std::vector<int> labelAdvances_;
    mutable QFont measuredFont_;
    mutable bool measured_ = false;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
    QPoint pressPos_;
    bool pressed_ = false;
};

} // namespace orbit
