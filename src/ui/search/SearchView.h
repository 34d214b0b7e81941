#pragma once

#include "core/search/SearchHit.h"

#include <QFrame>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace orbit {

class IconButton;

// Find anything: a panel over the main view with a field and the results grouped by kind. Results follow
// the typing after a short pause and are looked up on a worker thread, so a large database never holds
// up the keyboard; arrows move through them, Enter opens the current one where it lives, Escape closes.
class SearchView : public QFrame {
    Q_OBJECT
public:
    // The pause after the last key press before the query runs.
    static constexpr int kDebounceMs = 150;

    explicit SearchView(QWidget* parent);

    // Shows the panel over its parent with the field focused and its text selected.
    void open();
    // Hides the panel and gives the keyboard back to where it was.
    void dismiss();

    QLineEdit* field() const { return field_; }
    QListWidget* results() const { return results_; }
    QLabel* status() const { return status_; }
    IconButton* closeButton() const { return closeButton_; }
    int resultCount() const { return int(hits_.size()); }
    // The result of the current row, or null.
    const SearchHit* currentHit() const;

    static QString groupTitle(SearchHit::Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runQuery();
    void showHits(const QString& query, std::vector<SearchHit> hits);
    void showStatus(const QString& text);
    void moveBy(int steps);
    void openRow(int row);
    void openHit(const SearchHit& hit);
    void followParent();
    QWidget* resultRow(const SearchHit& hit);

    QLineEdit* field_ = nullptr;
    IconButton* closeButton_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* results_ = nullptr;
    QTimer* debounce_ = nullptr;
    std::vector<SearchHit> hits_;
    // Each query takes the next ticket; a result whose ticket is no longer the last is dropped.
    quint64 ticket_ = 0;
    QPointer<QWidget> returnFocus_;
};

} // namespace orbit
