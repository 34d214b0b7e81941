#pragma once

#include <QWidget>

namespace orbit {

// The root view of the interface.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
};

} // namespace orbit
