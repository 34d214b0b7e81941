/*
 * Sizes and centres the window once, then fills its single central slot with either the root view
 * or a start-up error page built here from plain labels. Both ways end in setCentralWidget, which
 * takes ownership of the widget and discards the one shown before, so a caller must not keep using
 * a replaced view.
 */
#include "ui/shell/RootWindow.h"

#include "ui/common/PlainText.h"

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
        // The available area leaves out task bars and docks. An area of 1920 × 1040 at the origin
        // has its centre at (959, 519), which puts the window at (319, 159). Without a primary
        // screen the platform picks the place.
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void RootWindow::showRootView(QWidget* view) {
    setCentralWidget(view);
}

void RootWindow::showStartupError(StartupProblem problem, const QString& databasePath, const QString& detail) {
    // Each case must set both texts: a new StartupProblem without a case would leave the title and
    // advice blank, with only the reason below them.
    QString headline;
    QString advice;
    switch (problem) {
    case StartupProblem::dataFile:
        headline = tr("The data file cannot be opened.");
        // The path goes in after translation, so a translator can place %1 anywhere in the
        // sentence.
        advice = tr("Orbit keeps your data in %1. The file was left as it is; move it away or "
                    "restore a backup, then start Orbit again.")
                     .arg(databasePath);
        break;
    case StartupProblem::dataFolder:
        headline = tr("The data folder cannot be used.");
        advice = tr("Orbit keeps your data in %1, but no file can be created or written there. Check that the "
                    "folder exists and that you may write to it, then start Orbit again.")
                     .arg(databasePath);
        break;
    // The path is left out here, since the data file is not what failed.
    case StartupProblem::other:
        headline = tr("Orbit could not start.");
        advice = tr("Your data file was not the cause. The reason is below; please start Orbit again.");
        break;
    }
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    auto* title = PlainText::label(headline, page);
    title->setObjectName(QStringLiteral("startupErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(22);
    title->setFont(font);
    auto* where = PlainText::label(advice, page);
    where->setObjectName(QStringLiteral("startupErrorDetail"));
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The reason quotes the failing library, which may quote the path: never markup.
    auto* reason = PlainText::label(detail, page);
    reason->setObjectName(QStringLiteral("startupErrorReason"));
    reason->setAlignment(Qt::AlignCenter);
    reason->setWordWrap(true);
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(title);
    layout->addWidget(where);
    layout->addWidget(reason);
    layout->addStretch();
    setCentralWidget(page);
}

} // namespace orbit
