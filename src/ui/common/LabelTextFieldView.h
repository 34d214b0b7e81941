#pragma once

#include <QWidget>

class QLabel;

namespace orbit {

// A read-only, borderless, unfocusable one-line field: the icon and the label.
class LabelTextFieldView : public QWidget {
    Q_OBJECT
public:
    LabelTextFieldView(const QString& icon, const QString& label, QWidget* parent = nullptr);
    QString label() const;

private:
    QLabel* label_ = nullptr;
};

} // namespace orbit
