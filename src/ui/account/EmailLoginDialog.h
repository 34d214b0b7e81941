#pragma once

#include "ui/common/TitledDialog.h"

#include <functional>

class QPushButton;

namespace orbit {

class EmailLoginForm;

// The login dialog of the welcome screen: the e-mail form and its "Submit" button, the default button in
// every mode. Closing it in any way removes the busy mask, so a flow still under way never leaves the
// window blocked; the flow itself finishes in the core.
class EmailLoginDialog : public TitledDialog {
    Q_OBJECT
public:
    EmailLoginDialog(QWidget* context, std::function<void(ResultType)> onResult);

    EmailLoginForm* form() const { return form_; }
    QPushButton* submitButton() const { return submit_; }

private:
    EmailLoginForm* form_ = nullptr;
    QPushButton* submit_ = nullptr;
    std::function<void(ResultType)> onResult_;
    bool reported_ = false;
    void report(ResultType result);
};

} // namespace orbit
