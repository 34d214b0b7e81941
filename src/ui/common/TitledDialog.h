#pragma once

#include "ui/common/OverlayDialog.h"

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orbit {

class IconButton;

enum class DialogSize { small, medium, large };
enum class ResultType { loggedIn, cancelled };

// The application's dialog frame: small (40 % × 60 % of the window), medium (60 % × 90 %) or large (the
// whole window); radius 30, a 20-point margin, a centred title with a close button at the right, the
// content (in a vertical scroll area unless told otherwise) and an optional footer row, 15 points apart.
// Modal; a click outside does not close it; Escape acts as the close button.
class TitledDialog : public OverlayDialog {
    Q_OBJECT
public:
    TitledDialog(QWidget* context, QWidget* content, DialogSize size, const QString& title, QWidget* footer = nullptr,
                 std::function<void()> onClose = {}, bool useScrollView = true);

    static QSizeF fractions(DialogSize size);
    QWidget* content() const { return content_; }
    IconButton* closeButton() const { return closeButton_; }
    QLabel* titleLabel() const { return title_; }
    void setTitle(const QString& title);

    // The close button's path: onClose, then close. Escape takes it too.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    IconButton* closeButton_ = nullptr;
    std::function<void()> onClose_;
    bool closing_ = false;
};

} // namespace orbit
