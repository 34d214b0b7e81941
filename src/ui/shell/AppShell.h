#pragma once

#include <QVariant>
#include <QWidget>

class QStackedLayout;

namespace orbit {

// The root of the interface: applies the theme and language, names the application, and is the navigator
// that opens the screens of ScreenTable by route name. Screens stack: pushNamed() puts one on top, pop()
// returns to the one below (so does Escape on a screen opened above another), pushNamedAndRemoveAll()
// leaves one alone. A name outside the table opens the main view when logged in, else the welcome
// screen. A theme or language change rebuilds every screen of the stack at once.
class AppShell : public QWidget {
    Q_OBJECT
public:
    explicit AppShell(QWidget* parent = nullptr);
    ~AppShell() override;

    // The application this widget lives in, if any.
    static AppShell* of(QWidget* widget);
    void pushNamed(const QString& name, const QVariant& arguments = QVariant());
    void pushNamedAndRemoveAll(const QString& name, const QVariant& arguments = QVariant());
    void pop();
    QWidget* currentScreen() const;
    QString currentRoute() const;
    int depth() const;
    QStringList routes() const;

    // Rebuilds theme, texts and every screen; runs after the settings change.
    void rebuild();
    static QString title();

private:
    struct Entry {
        QString name;
        QVariant arguments;
        QWidget* screen = nullptr;
    };
    static QString resolve(const QString& name);
    QWidget* build(const QString& name, const QVariant& arguments, QWidget* previous);
    void applyTheme();
    // A clicked reminder: raises the window and opens the record it reminds of.
    void openReminded(qint64 entryId, int entryType);

    QStackedLayout* stack_ = nullptr;
    QList<Entry> entries_;
    bool rebuildQueued_ = false;
};

} // namespace orbit
