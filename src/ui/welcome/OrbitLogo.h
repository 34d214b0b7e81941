#pragma once

#include <QWidget>

namespace orbit {

// The product mark: a white planet with its tilted orbit and a moon, on a green disc.
class OrbitLogo : public QWidget {
    Q_OBJECT
public:
    explicit OrbitLogo(int diameter = 192, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
};

} // namespace orbit
