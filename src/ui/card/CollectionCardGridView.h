#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbCard.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QScrollArea;
class QStackedWidget;

namespace orbit {

class CardGridItemView;

// The cards of the collection as a grid of tiles, three to a row and twice as wide as high, or "Nothing"
// when there are none. One light tile per card follows the live query: a changed card updates its tile,
// a card that leaves removes only its own.
class CollectionCardGridView : public QWidget {
    Q_OBJECT
public:
    explicit CollectionCardGridView(LiveQueryPtr<std::vector<KbCard>> query, QWidget* parent = nullptr);
    LiveListModel<KbCard>* cards() const { return cards_; }
    // A new query (another filter): tiles of cards that stay are kept.
    void setQuery(LiveQueryPtr<std::vector<KbCard>> query);
    std::vector<CardGridItemView*> tiles() const;
    bool showsNothing() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void sizeTiles();

    LiveListModel<KbCard>* cards_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* layout_ = nullptr;
    std::vector<QPointer<CardGridItemView>> tiles_;
};

} // namespace orbit
