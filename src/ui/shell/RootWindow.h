#pragma once

#include <QMainWindow>

namespace orbit {

// The one top-level window: 1280 × 720, centred, never smaller. Hosts the root view, or the start-up
// error when the services could not be brought up.
class RootWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RootWindow(QWidget* parent = nullptr);

    void showRootView(QWidget* view);
    // Tells the user that the data file cannot be opened and where it lies.
    void showStartupError(const QString& databasePath, const QString& detail);

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
};

} // namespace orbit
