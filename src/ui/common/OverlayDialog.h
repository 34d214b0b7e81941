#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QFrame;
class QPropertyAnimation;
class QPushButton;

namespace orbit {

// The modal frame shared by dialogs, alerts and bottom sheets: a frameless window laid exactly over the
// application window, painting the scrim, with one rounded panel on it. It is always opened with open(),
// never exec(): the caller continues at once and learns the outcome from finished(), so no nested event
// loop exists and tests can answer any dialog through the same buttons a person clicks.
class OverlayDialog : public QDialog {
    Q_OBJECT
public:
    enum class Placement { center, bottom };

    explicit OverlayDialog(QWidget* context);
    ~OverlayDialog() override;

    QFrame* panel() const { return panel_; }
    // Whether a click on the scrim closes the overlay (alerts without buttons, bottom sheets).
    void setDismissOnScrim(bool dismiss) { dismissOnScrim_ = dismiss; }
    void setPlacement(Placement placement) { placement_ = placement; }
    // Panel size as fractions of the window.
    void setPanelFractions(double width, double height);
    QSize panelSize() const;
    // Opens the overlay above its window (window-modal) and returns at once.
    void present();
    void setVisible(bool visible) override;

    // The overlay opened last and still shown, if any; tests answer it by its buttons.
    static OverlayDialog* topmost();
    static QList<OverlayDialog*> openOverlays();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void layoutPanel();
    QWidget* hostWindow() const { return host_; }

private:
    void followHost();

    QPointer<QWidget> host_;
    QFrame* panel_ = nullptr;
    bool dismissOnScrim_ = false;
    Placement placement_ = Placement::center;
    double widthFraction_ = 0.4;
    double heightFraction_ = 0.6;
    QPropertyAnimation* slide_ = nullptr;
    // The push button QDialog made the default by itself when the overlay was shown; Enter never presses it.
    QPointer<QPushButton> implicitDefault_;
};

} // namespace orbit
