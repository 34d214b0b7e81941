#pragma once

#include <QWidget>

class QHBoxLayout;

namespace orbit {

class IconButton;
class NavigationRail;
class SearchView;

// The main window content after login: the rail with the destinations of ScreenTable and the sync and
// settings actions, and the selected destination's page filling the rest. Every selection builds the
// page afresh (its models start anew) and starts a background synchronisation; the page it replaces is
// deleted only afterwards, which is why tab models are shared handles. The view's own first page starts
// its synchronisation once the view has been painted, so the window shows before the network is touched.
class MainView : public QWidget {
    Q_OBJECT
public:
    // The rail's order in ScreenTable.
    enum Destination { calendar = 0, cards, kanban, plan, mine, about, destinationCount };

    explicit MainView(int selectedIndex = 0, QWidget* parent = nullptr);

    int selectedIndex() const { return selectedIndex_; }
    // Selects a destination and rebuilds its screen.
    void select(int index);
    // Starts a synchronisation without waiting and builds the screen of the selected destination.
    QWidget* selectTabView();
    QWidget* currentTab() const { return tab_; }
    NavigationRail* rail() const { return rail_; }
    IconButton* syncButton() const { return syncButton_; }
    IconButton* settingsButton() const { return settingsButton_; }
    // The search panel, opened over every destination by Ctrl+F (made on first use).
    SearchView* searchView();

    static QString destinationText(int index);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild(QWidget* next);
    QWidget* buildTab();
    QWidget* placeholder(int index);

    int selectedIndex_ = 0;
    NavigationRail* rail_ = nullptr;
    IconButton* syncButton_ = nullptr;
    IconButton* settingsButton_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    QWidget* tab_ = nullptr;
    SearchView* search_ = nullptr;
    // The first page's run: held until the view is first painted, then queued behind that frame.
    enum class FirstSync { awaitingPaint, queued, started };
    FirstSync firstSync_ = FirstSync::awaitingPaint;
};

} // namespace orbit
