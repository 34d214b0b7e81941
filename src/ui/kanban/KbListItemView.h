#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/LiveQuery.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"

#include <QHash>
#include <QWidget>

#include <vector>

class QFrame;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orbit {

class CardView;

// One list of the board: a 400-pixel column with the list's name, a rule in its head colour and its
// cards, live. Its context menu adds a card, edits or deletes the list. Cards dropped on it land where
// they were dropped; the column itself is dragged by its head, or moved with Ctrl+Shift+Left/Right.
class KbListItemView : public QWidget {
    Q_OBJECT
public:
    KbListItemView(const KbKanban& kanban, const KbList& list, QWidget* parent = nullptr);
    ~KbListItemView() override;

    const KbList& list() const { return list_; }
    void setList(const KbList& list);
    const std::vector<CardView*>& cardViews() const { return cards_; }
    CardView* cardView(qint64 cardId) const;
    // Whether the "Nothing" view shows instead of cards.
    bool showsNothing() const;

    // "Add card": an empty card at the end of the list, opened in the card editor as a new card.
    void createCard();
    // The place among this list's cards (without `draggedCardId` itself) that a drop at `pos` (in this
    // widget's coordinates) takes.
    int dropIndexAt(const QPoint& pos, qint64 draggedCardId) const;
    // Drops a card at a place of this list, as a drag would.
    bool dropCard(qint64 cardId, int index);

    static constexpr int kWidth = 400;
    static constexpr int kHeadHeight = 44;
    // The MIME type of a dragged list; its data is the list's id.
    static const QString& mimeType();

Q_SIGNALS:
    void cardMoveRequested(qint64 cardId, int dx, int dy);
    void listMoveRequested(qint64 listId, int dx);
    // A card's tile was made (a card arrived in this list).
    void cardShown(CardView* card);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void insertCards(int first, int last);
    void removeCards(int first, int last);
    void reorderCards();
    void applyLabels(const std::vector<KbLabel>& labels);
    void updateEmptyState();
    void showDropMarker(int index);
    void populateMenu(class QMenu* menu);

    KbKanban kanban_;
    KbList list_;
    LiveListModel<KbCard, qint64>* model_ = nullptr;
    LiveQueryPtr<std::vector<KbLabel>> labelQuery_;
    QHash<qint64, std::vector<KbLabel>> labelsByCard_;
    std::vector<CardView*> cards_;
    QStackedWidget* body_ = nullptr;
    // Made when the list is first seen empty: most lists of a board never are.
    QWidget* nothing_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QFrame* dropMarker_ = nullptr;
    QPoint pressPos_;
    bool pressedHead_ = false;
};

} // namespace orbit
