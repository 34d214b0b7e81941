#pragma once

#include <QLocale>
#include <QObject>

namespace orbit {

// The interface's view of the theme and language choices: reads and changes them and tells the root view
// when they change, so it can rebuild.
class UiSettings : public QObject {
    Q_OBJECT
public:
    enum class ThemeMode { system, light, dark };

    static UiSettings& instance();

    ThemeMode themeMode() const;
    void setThemeMode(ThemeMode mode);
    QLocale locale() const;
    void setLocale(const QLocale& locale);
    QString serverLanguageId() const;

    static QLocale english() { return QLocale(QLocale::English); }
    static QLocale simplifiedChinese() { return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China); }
    static QLocale traditionalChinese() {
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    }

Q_SIGNALS:
    void changed();

private:
    UiSettings();
};

} // namespace orbit
