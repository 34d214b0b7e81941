/*
 * Keeps QTextBrowser from following links or loading resources by itself: clicks go to
 * DesktopServices, and loadResource() answers with an empty value.
 */
#include "ui/common/RemoteHtmlView.h"

#include "ui/platform/DesktopServices.h"

namespace orbit {

RemoteHtmlView::RemoteHtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { DesktopServices::openUrl(url); });
}

QVariant RemoteHtmlView::loadResource(int, const QUrl&) {
    return QVariant();
}

} // namespace orbit
