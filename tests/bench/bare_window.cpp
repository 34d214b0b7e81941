// The reference of the start benchmark: a bare Qt Widgets window of the program's size, started the same
// way as the program, which ends once it has been painted for the first time, without tearing down (as the
// program does under ORBIT_EXIT_AFTER_FIRST_PAINT).
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        QTimer::singleShot(0, qApp, [] {
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
        });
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
