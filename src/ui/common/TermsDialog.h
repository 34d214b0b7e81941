#pragma once

#include "ui/common/TitledDialog.h"

class QTextBrowser;

namespace orbit {

class ProgressRing;

// The service agreement or the privacy policy in a medium dialog. The text is fetched off the UI thread;
// until it arrives (or for good, when the request fails) the body shows a progress indicator.
class TermsDialog : public TitledDialog {
    Q_OBJECT
public:
    TermsDialog(QWidget* context, bool serviceAgreement);
    // Shows a loaded text; an empty one keeps the indicator.
    void setText(const QString& html);
    QTextBrowser* browser() const { return browser_; }
    bool isLoading() const;

private:
    QTextBrowser* browser_ = nullptr;
    QWidget* loading_ = nullptr;
};

} // namespace orbit
