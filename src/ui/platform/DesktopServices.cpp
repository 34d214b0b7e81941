/*
 * Opens http and https addresses through a replaceable hook or else the system browser, and puts
 * text on the clipboard.
 */
#include "ui/platform/DesktopServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace orbit {

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> hook;
    return hook;
}
} // namespace

bool DesktopServices::openUrl(const QUrl& url) {
    // Other schemes, such as file or mailto, are refused before the hook is asked.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void DesktopServices::setUrlOpener(std::function<bool(const QUrl&)> hook) {
    // An empty function brings the system browser back.
    opener() = std::move(hook);
}

void DesktopServices::copyToClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace orbit
