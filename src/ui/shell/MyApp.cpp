/*
 * Centres one label whose text is translated once, at construction, so later language changes
 * don't reach it.
 */
#include "ui/shell/MyApp.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orbit {

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Orbit On Desktop"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace orbit
