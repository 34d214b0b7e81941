#pragma once

#include <QTextBrowser>

namespace orbit {

// Shows HTML that came from the server (the terms) without letting it reach this machine: QTextBrowser
// would load every <img>, stylesheet or frame source as a local file or resource and open any link
// scheme. Here nothing is loaded, and only web links open, in the system browser.
class RemoteHtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit RemoteHtmlView(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace orbit
