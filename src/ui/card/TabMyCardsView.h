#pragma once

#include "core/kanban/MyCardsModel.h"

#include <QWidget>

class QMenu;

namespace orbit {

class CollectionCardGridView;
class IconButton;

// The Cards destination: the cards that belong to no kanban, filtered by status (working at first), with
// "+" to make one and open it in the card editor.
class TabMyCardsView : public QWidget {
    Q_OBJECT
public:
    explicit TabMyCardsView(QWidget* parent = nullptr);
    ~TabMyCardsView() override;

    const MyCardsModel::Handle& model() const { return model_; }
    IconButton* addButton() const { return add_; }
    IconButton* filterButton() const { return filter_; }
    CollectionCardGridView* grid() const { return grid_; }
    // The filter menu, opened at the filter icon (tests pick from it).
    QMenu* openFilterMenu();
    // Makes a card of the collection with the proposed reminder and opens it in the editor.
    void createCard();

private:
    MyCardsModel::Handle model_;
    IconButton* add_ = nullptr;
    IconButton* filter_ = nullptr;
    CollectionCardGridView* grid_ = nullptr;
};

} // namespace orbit
