#pragma once

#include <QMainWindow>

namespace orbit {

// What kept the program from starting, as far as the person can act on it.
enum class StartupProblem {
    dataFile,   // the data file exists but cannot be read or used
    dataFolder, // the folder of the data file cannot be used: no data file can be created there
    other,      // another service failed; the data file is not the cause
};

// The one top-level window: 1280 × 720, centred, never smaller. Hosts the root view, or the start-up
// error when the services could not be brought up.
class RootWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RootWindow(QWidget* parent = nullptr);

    void showRootView(QWidget* view);
    // Says what failed and, for the data file or its folder, where it lies; only a data file that exists
    // but cannot be used is worth moving away.
    void showStartupError(StartupProblem problem, const QString& databasePath, const QString& detail);

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
};

} // namespace orbit
