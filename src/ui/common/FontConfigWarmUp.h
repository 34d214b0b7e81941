#pragma once

namespace orbit {

// Reads the system's font configuration and fills Qt's font database on a thread of its own while the
// program loads its data. The window's first text would otherwise do both on the UI thread: fontconfig
// parses every file of its configuration (a hundred on a stock desktop) and its caches, and Qt then lists
// every installed font, together about 4 ms of the time to the first frame. Where Qt does not use
// fontconfig this does nothing. Used from the UI thread only.
class FontConfigWarmUp {
public:
    // Starts reading the configuration; the object waits for the thread when it goes.
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // The application object exists: Qt's font database can be filled (its functions are thread-safe,
    // but need the application).
    void applicationCreated();

    // Waits for the thread. Called before the first text is measured: Qt, finding no configuration yet,
    // would read a second one beside the thread instead of waiting for it.
    static void await();
};

} // namespace orbit
