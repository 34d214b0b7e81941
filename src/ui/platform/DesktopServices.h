#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace orbit {

// The system browser and the clipboard. Tests replace the browser with a recorder.
class DesktopServices {
public:
    // Opens a web address in the system browser when the system can open it; false otherwise.
    static bool openUrl(const QUrl& url);
    static void setUrlOpener(std::function<bool(const QUrl&)> opener);
    static void copyToClipboard(const QString& text);
};

} // namespace orbit
