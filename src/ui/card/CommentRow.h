#pragma once

#include "core/db/records/KbComment.h"

#include <QWidget>

class QToolButton;

namespace orbit {

class IconButton;
class RowTextField;

// One comment in the card editor: a bar in its colour (a click offers the five comment colours), its
// text and a delete icon.
class CommentRow : public QWidget {
    Q_OBJECT
public:
    explicit CommentRow(const KbComment& comment, QWidget* parent = nullptr);
    qint64 recordId() const { return comment_.id; }
    const KbComment& record() const { return comment_; }
    void setRecord(const KbComment& comment);
    QToolButton* colorBar() const { return bar_; }
    RowTextField* field() const { return field_; }
    IconButton* deleteButton() const { return delete_; }
    bool saveText();
    // The colour menu, built afresh (tests pick from it).
    void openColorMenu();

Q_SIGNALS:
    void edited();

private:
    void paintBar();

    KbComment comment_;
    QToolButton* bar_ = nullptr;
    RowTextField* field_ = nullptr;
    IconButton* delete_ = nullptr;
};

} // namespace orbit
