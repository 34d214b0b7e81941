#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QHBoxLayout;

namespace orbit {

// A horizontally scrolling row of colour circles (one of the palettes); the chosen one has a faint grey
// halo. Each circle is a button, so the row is reachable by Tab and picks with Space.
class ColorSwatchRow : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatchRow(const std::vector<qint64>& colors, QWidget* parent = nullptr);

    std::optional<qint64> chosen() const { return chosen_; }
    void setChosen(std::optional<qint64> color);
    const std::vector<QAbstractButton*>& swatches() const { return swatches_; }

Q_SIGNALS:
    void chosenChanged(qint64 color);

private:
    std::vector<qint64> colors_;
    std::vector<QAbstractButton*> swatches_;
    std::optional<qint64> chosen_;
};

} // namespace orbit
