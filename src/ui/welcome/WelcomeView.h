#pragma once

#include <QWidget>

class QCheckBox;
class QPropertyAnimation;
class QPushButton;
class QToolButton;

namespace orbit {

class ScaleEffect;

// The first screen while nobody is logged in: the logo and title, the mail button that opens the login
// dialog once the agreement is accepted, the agreement row, the two terms and the three languages.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeView(QWidget* parent = nullptr);

    QToolButton* mailButton() const { return mailButton_; }
    QCheckBox* agreement() const { return agreement_; }
    // Whether the agreement row is bouncing to draw attention.
    bool isBouncing() const;
    qreal agreementScale() const;

    static constexpr int kBounceMs = 2500;
    static constexpr qreal kBounceStart = 0.8;

private:
    void onMail();
    void bounceAgreement();
    QPushButton* languageButton(const QString& text, const QLocale& locale);

    QToolButton* mailButton_ = nullptr;
    QCheckBox* agreement_ = nullptr;
    QWidget* agreementRow_ = nullptr;
    ScaleEffect* agreementScale_ = nullptr;
    QPropertyAnimation* bounce_ = nullptr;
};

} // namespace orbit
