#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/LiveQuery.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbComment.h"
#include "ui/card/LiveRows.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace orbit {

class ChecklistPanel;
class ColorDot;
class CommentRow;
class ExpandableSection;
class IconButton;
class LabelChipRow;
class ReminderChip;
class TextField;

// Everything about one card in the bottom sheet: title and description, frame colour, reminder, dates,
// labels, done state, checklists with their items, and comments. All but the title and the description
// are stored the moment they are made (through CardService); the title and the description, and any
// text still being typed in a checklist, item or comment, are stored when the sheet is closed and the
// save rules pass. Closing is refused, with one message, while a text is empty or a required reminder
// is missing.
class CardEditorView : public QWidget {
    Q_OBJECT
public:
    // `isNew`: a card just made for this editor; it offers "Abandon" instead of done and delete, and
    // closing always stores its texts.
    CardEditorView(const KbCard& card, bool isNew, bool mustSetReminder, QWidget* parent = nullptr);
    ~CardEditorView() override;

    // Opens the editor on a stored card in a modal bottom sheet; nothing when the card does not exist.
    static void showCardEditor(QWidget* context, qint64 cardId, bool isNew = false, bool mustSetReminder = false);

    const KbCard& card() const { return card_; }
    // The close icon's path (Escape takes it too): runs the save rules and closes the sheet when they pass.
    bool requestClose();
    // The save rules; true when everything is stored and the sheet may close.
    bool save();

    TextField* titleField() const { return title_; }
    TextField* descriptionField() const { return description_; }
    QPushButton* abandonButton() const { return abandon_; }
    IconButton* closeButton() const { return close_; }
    QPushButton* colorButton() const { return color_; }
    QWidget* paletteRow() const { return palette_; }
    ReminderChip* reminderChip() const { return reminder_; }
    QPushButton* startDateButton() const { return startDate_; }
    QPushButton* endDateButton() const { return endDate_; }
    QPushButton* editLabelButton() const { return editLabel_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* deleteButton() const { return delete_; }
    LabelChipRow* labelRow() const { return labels_; }
    ExpandableSection* checklistSection() const { return checklistSection_; }
    ExpandableSection* commentSection() const { return commentSection_; }
    QPushButton* addChecklistButton() const { return addChecklist_; }
    QPushButton* addCommentButton() const { return addComment_; }
    std::vector<ChecklistPanel*> checklistPanels() const;
    std::vector<CommentRow*> commentRows() const;

Q_SIGNALS:
    // The editor is done: the sheet closes.
    void closeRequested();

private:
    void buildActionBar(QWidget* body);
    void buildPalette(QWidget* body);
    void buildSections(QWidget* body);
    void showCard(const KbCard& card);
    void pickCardReminder();
    void pickDate(bool start);
    void showLabelManager();
    void abandon();
    // Runs a write of CardService that returns the card as stored and shows it.
    void apply(const QString& failureText, const std::function<std::optional<KbCard>()>& write);
    bool validateChecklists();
    bool validateComments();

    KbCard card_;
    bool isNew_ = false;
    bool mustSetReminder_ = false;
    bool changed_ = false;
    bool reminderRequired_ = false;
    bool closing_ = false;
    LiveQueryPtr<std::optional<KbCard>> cardQuery_;

    QLabel* heading_ = nullptr;
    QPushButton* abandon_ = nullptr;
    IconButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* color_ = nullptr;
    ReminderChip* reminder_ = nullptr;
    QPushButton* startDate_ = nullptr;
    QLabel* to_ = nullptr;
    QPushButton* endDate_ = nullptr;
    QPushButton* editLabel_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* delete_ = nullptr;
    QWidget* palette_ = nullptr;
    TextField* title_ = nullptr;
    TextField* description_ = nullptr;
    LabelChipRow* labels_ = nullptr;
    ExpandableSection* checklistSection_ = nullptr;
    ExpandableSection* commentSection_ = nullptr;
    QPushButton* addChecklist_ = nullptr;
    QPushButton* addComment_ = nullptr;
    LiveListModel<KbChecklist>* checklists_ = nullptr;
    LiveListModel<KbComment>* comments_ = nullptr;
    std::unique_ptr<LiveRows<KbChecklist, ChecklistPanel>> checklistRows_;
    std::unique_ptr<LiveRows<KbComment, CommentRow>> commentRows_;
};

} // namespace orbit
