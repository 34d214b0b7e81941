#include "ui/shell/RootWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace orbit {

RootWindow::RootWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Orbit On Desktop"));
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void RootWindow::showRootView(QWidget* view) {
    setCentralWidget(view);
}

void RootWindow::showStartupError(const QString& databasePath, const QString& detail) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    auto* title = new QLabel(tr("The data file cannot be opened."), page);
    title->setObjectName(QStringLiteral("startupErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(22);
    title->setFont(font);
    auto* where = new QLabel(tr("Orbit keeps your data in %1. The file was left as it is; move it away or "
                                "restore a backup, then start Orbit again.")
                                 .arg(databasePath),
                             page);
    where->setObjectName(QStringLiteral("startupErrorDetail"));
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* reason = new QLabel(detail, page);
    reason->setAlignment(Qt::AlignCenter);
    reason->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(where);
    layout->addWidget(reason);
    layout->addStretch();
    setCentralWidget(page);
}

} // namespace orbit
