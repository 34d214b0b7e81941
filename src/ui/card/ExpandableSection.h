#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace orbit {

// A titled section that opens and closes: the expand arrow at the leading side of the title, the content
// below it while open. Closed at first.
class ExpandableSection : public QWidget {
    Q_OBJECT
public:
    ExpandableSection(const QString& title, QWidget* content, QWidget* parent = nullptr);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QPushButton* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    QPushButton* header_ = nullptr;
    QWidget* content_ = nullptr;
    bool expanded_ = false;
};

} // namespace orbit
