#pragma once

#include "core/db/records/KbCard.h"

#include <QFrame>

class QLabel;

namespace orbit {

class FlowLayout;
class IconText;
class LabelChipRow;

// One card of the Cards tab: a rounded tile, faint green when the card is done and faint grey
// otherwise, with the frame-colour dot and the name (struck through when done), a rule, the summary
// items (reminder, dates, spent minutes, checklists, comments), the labels and the description. A click,
// Enter or Space opens the card editor; the context menu offers Edit and Delete.
class CardGridItemView : public QFrame {
    Q_OBJECT
public:
    explicit CardGridItemView(const KbCard& card, QWidget* parent = nullptr);
    qint64 recordId() const { return card_.id; }
    const KbCard& record() const { return card_; }
    void setRecord(const KbCard& card);
    QLabel* nameLabel() const { return name_; }
    // The summary items shown, in order, by object name ("reminderItem", "durationItem", "spentItem",
    // "checklistItem", "commentItem").
    QList<IconText*> summaryItems() const;
    QLabel* descriptionLabel() const { return description_; }
    void openEditor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void elideName();
    void addSummary(const QString& objectName, const QString& icon, const QString& text);

    KbCard card_;
    QLabel* name_ = nullptr;
    QWidget* summary_ = nullptr;
    FlowLayout* summaryLayout_ = nullptr;
    LabelChipRow* labels_ = nullptr;
    QLabel* description_ = nullptr;
};

} // namespace orbit
