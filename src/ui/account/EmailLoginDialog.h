#pragma once

#include "ui/common/TitledDialog.h"

#include <functional>

class QPushButton;

namespace orbit {

class EmailLoginForm;

// The login dialog of the welcome screen: the e-mail form and a "Submit" button. Reports logged-in when a
// submit succeeded, cancelled when closed; closing it in any way removes the busy mask.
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
