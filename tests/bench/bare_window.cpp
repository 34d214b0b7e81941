// The reference of the start benchmark: a bare Qt Widgets window of the program's size, started the same
// way as the program, which quits once it has been painted for the first time.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

class BareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(1280, 720);
    window.show();
    return app.exec();
}
