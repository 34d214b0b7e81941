/*
 * Builds the editor's widgets once, then keeps them in step with the stored card. A chip in the
 * action bar runs a CardService write through apply(), which hands the returned record to
 * showCard(); a live query on the card feeds the same method, so both routes end in card_ and one
 * redraw. showCard() leaves the title and description fields alone, so typed text survives until
 * save() compares it with card_. Checklists and comments follow live lists of their own. The
 * closing_ flag is shared by closing, deleting, abandoning and the query, so that a card deleted
 * here is not also reported as deleted elsewhere.
 */
#include "ui/card/CardEditorView.h"

#include "core/base/Clock.h"
#include "core/base/Palette.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/i18n/LocaleFormat.h"
#include "core/kanban/CardService.h"
#include "ui/card/CardEditorSheet.h"
#include "ui/card/ChecklistItemRow.h"
#include "ui/card/ChecklistPanel.h"
#include "ui/card/ColorDot.h"
#include "ui/card/CommentRow.h"
#include "ui/card/ExpandableSection.h"
#include "ui/card/LabelChip.h"
#include "ui/card/LabelChipRow.h"
#include "ui/card/LabelManagerView.h"
#include "ui/card/ReminderChip.h"
#include "ui/card/RowTextField.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/Prompts.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orbit {

namespace {

constexpr int kTitleLimit = 128;
constexpr int kDescriptionLimit = 256;

// The placeholders are filled by one arg() call, in order: background, text, focus border,
// disabled text. The last two come from the theme current at the call, so a chip keeps them until
// its style sheet is set again.
QString chipStyle(const QColor& background, const QColor& text) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px; "
                          "padding: 6px 14px; } QPushButton:focus { border: 2px solid %3; }"
                          "QPushButton:disabled { color: %4; }")
        .arg(Theme::cssColor(background), Theme::cssColor(text),
             Theme::cssColor(Theme::current().color(ColorRole::primary)),
             Theme::cssColor(Theme::current().color(ColorRole::outline)));
}

// Works on a copy and replaces the alpha instead of multiplying it: 0.2 gives one fifth opacity
// whatever the colour had before.
QColor faint(const QColor& color, double alpha) {
    QColor out = color;
    out.setAlphaF(float(alpha));
    return out;
}

QString dayText(qint64 ms) {
    return LocaleFormat::formatDate(ms, QString::fromLatin1(LocaleFormat::kYMMMd));
}

// The calendar day in the local time zone, so the same stored instant can be a different day on a
// machine set to another zone.
QDate dayOf(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

} // namespace

// changed_ starts as isNew, which is what makes save() write a new card's texts even when nobody
// has typed. The order below matters: the body gets its layout before the build methods add to it,
// and showCard() runs after them because it uses the widgets they make.
CardEditorView::CardEditorView(const KbCard& card, bool isNew, bool mustSetReminder, QWidget* parent)
    : QWidget(parent), card_(card), isNew_(isNew), mustSetReminder_(mustSetReminder), changed_(isNew) {
    setObjectName(QStringLiteral("cardEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);

    // The title bar: the heading centred over the whole width, the actions at the right.
    auto* bar = new QGridLayout;
    heading_ = new QLabel(tr("Kanban card"), this);
    heading_->setObjectName(QStringLiteral("cardEditorHeading"));
    Theme::setTextStyle(heading_, TextStyle::titleLarge);
    bar->addWidget(heading_, 0, 0, Qt::AlignCenter);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(Theme::kSpace2);
    abandon_ = new QPushButton(tr("Abandon"), this);
    abandon_->setObjectName(QStringLiteral("abandonButton"));
    Theme::setButtonStyle(abandon_, ButtonStyle::danger);
    abandon_->setVisible(isNew_);
    actions->addWidget(abandon_);
    close_ = new IconButton(QStringLiteral("close"), tr("Close"), this);
    close_->setObjectName(QStringLiteral("closeButton"));
    actions->addWidget(close_);
    auto* actionBox = new QWidget(this);
    actionBox->setLayout(actions);
    actions->setContentsMargins(0, 0, 0, 0);
    // The same grid cell as the heading, so the two overlap instead of sharing the width. In a
    // column of its own, this box would push the heading off centre.
    bar->addWidget(actionBox, 0, 0, Qt::AlignRight);
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("cardEditorScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("cardEditorBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(Theme::kSpace4, Theme::kSpace2, Theme::kSpace4, Theme::kSpace6);
    bodyLayout->setSpacing(Theme::kSpace4);
    // The order of these calls and of the addWidget() calls after them is the order from top to
    // bottom in the sheet.
    buildActionBar(body);
    buildPalette(body);

    title_ = new TextField(tr("Title"), QString(), body);
    title_->setObjectName(QStringLiteral("cardTitleField"));
    title_->setInputLimit(kTitleLimit);
    title_->setText(card.name);
    bodyLayout->addWidget(title_);
    description_ = new TextField(tr("Description"), QString(), body);
    description_->setObjectName(QStringLiteral("cardDescriptionField"));
    description_->setInputLimit(kDescriptionLimit);
    description_->setText(card.description);
    bodyLayout->addWidget(description_);
    // textEdited is emitted for typing and not for setText() on the line edit. A title of blanks
    // counts as empty, as it does in save(), and the error goes away with the first visible
    // character.
    connect(title_->edit(), &QLineEdit::textEdited, this,
            [this] { title_->setError(title_->text().trimmed().isEmpty() ? tr("Required") : QString()); });

    labels_ = new LabelChipRow(card.id, true, body);
    labels_->setAccessibleDescription(tr("Edit label"));
    bodyLayout->addWidget(labels_);
    connect(labels_, &LabelChipRow::activated, this, &CardEditorView::showLabelManager);

    buildSections(body);
    bodyLayout->addStretch(1);
    // body was made without a parent; the scroll area takes ownership of it here, after its layout
    // has been filled.
    scroll_->setWidget(body);
    layout->addWidget(scroll_, 1);

    connect(close_, &QToolButton::clicked, this, &CardEditorView::requestClose);
    connect(abandon_, &QPushButton::clicked, this, &CardEditorView::abandon);

    // Fills the chips from the record passed in, so the editor has content without depending on
    // when the query below first reports.
    showCard(card_);
    cardQuery_ = CardService::watchCard(card.id);
    cardQuery_->listen([this](const std::optional<KbCard>& stored) {
        if (!stored) {
            // Deleted elsewhere (another screen, a sync): nothing is left to edit.
            if (!closing_) {
                closing_ = true;
                Q_EMIT closeRequested();
            }
            return;
        }
        showCard(*stored);
    });
    if (isNew_)
        title_->setFocus();
}

// Defined here, where ChecklistPanel and CommentRow are complete types. The header merely
// forward-declares them, and destroying the LiveRows members can need the full definitions.
CardEditorView::~CardEditorView() = default;

std::vector<ChecklistPanel*> CardEditorView::checklistPanels() const {
    return checklistRows_->widgets();
}

std::vector<CommentRow*> CardEditorView::commentRows() const {
    return commentRows_->widgets();
}

void CardEditorView::showCardEditor(QWidget* context, qint64 cardId, bool isNew, bool mustSetReminder) {
    const std::optional<KbCard> card = CardService::card(cardId);
    if (!card)
        return;
    // Made without a parent and handed to the sheet. The sheet has WA_DeleteOnClose set, so
    // nothing here keeps or deletes either object.
    auto* editor = new CardEditorView(*card, isNew, mustSetReminder);
    auto* sheet = new CardEditorSheet(context, editor);
    sheet->present();
    // The constructor asked for focus before the view was in a window; this repeats the request
    // once the sheet has been presented.
    if (isNew)
        editor->titleField()->setFocus();
}

// Lays out the chips between two stretches, which keep the row centred. Texts that depend on the
// card, such as the dates and the done state, are left to showCard().
void CardEditorView::buildActionBar(QWidget* body) {
    auto* row = new QHBoxLayout;
    row->setSpacing(Theme::kSpace2);
    row->addStretch(1);

    color_ = new QPushButton(tr("Card color"), body);
    color_->setObjectName(QStringLiteral("cardColorButton"));
    row->addWidget(color_);
    // palette_ is still null while this row is built. The lambda reads the member at the click, by
    // which time buildPalette() has set it.
    connect(color_, &QPushButton::clicked, this, [this] { palette_->setVisible(!palette_->isVisible()); });

    reminder_ = new ReminderChip(ReminderChip::Kind::card, body);
    reminder_->setObjectName(QStringLiteral("cardReminderChip"));
    row->addWidget(reminder_);
    connect(reminder_, &ReminderChip::pickRequested, this, &CardEditorView::pickCardReminder);
    connect(reminder_, &ReminderChip::clearRequested, this, [this] {
        const qint64 id = card_.id;
        apply(tr("Failed to remove the reminder"), [id] { return CardService::clearReminder(id); });
    });

    auto* dates = new QWidget(body);
    dates->setObjectName(QStringLiteral("cardDatesChip"));
    auto* datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->setSpacing(Theme::kSpace1);
    startDate_ = new QPushButton(dates);
    startDate_->setObjectName(QStringLiteral("startDateButton"));
    to_ = new QLabel(tr("To"), dates);
    endDate_ = new QPushButton(dates);
    endDate_->setObjectName(QStringLiteral("endDateButton"));
    datesLayout->addWidget(startDate_);
    datesLayout->addWidget(to_);
    datesLayout->addWidget(endDate_);
    row->addWidget(dates);
    connect(startDate_, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(endDate_, &QPushButton::clicked, this, [this] { pickDate(false); });

    editLabel_ = new QPushButton(tr("Edit label"), body);
    editLabel_->setObjectName(QStringLiteral("editLabelButton"));
    row->addWidget(editLabel_);
    connect(editLabel_, &QPushButton::clicked, this, &CardEditorView::showLabelManager);

    done_ = new QPushButton(body);
    done_->setObjectName(QStringLiteral("cardDoneButton"));
    row->addWidget(done_);
    connect(done_, &QPushButton::clicked, this, [this] {
        const qint64 id = card_.id;
        // The new state is the opposite of the one in card_ at the click, so a change that arrived
        // through the live query meanwhile is taken into account.
        const bool done = !card_.isDone();
        apply(tr("Failed to save the card"), [id, done] { return CardService::setDone(id, done); });
    });

    delete_ = new QPushButton(tr("Delete"), body);
    delete_->setObjectName(QStringLiteral("cardDeleteButton"));
    row->addWidget(delete_);
    connect(delete_, &QPushButton::clicked, this, [this] {
        const qint64 id = card_.id;
        // Set before the delete, since the live query can report the missing card as a result of
        // it. A failed delete clears the flag again; otherwise requestClose() would go on refusing
        // and the sheet could not be closed.
        closing_ = true;
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the card"),
                             [id, &undo] { CardService::deleteCard(id, &undo); })) {
            // Offered on the window below: the editor closes with the card.
            UndoOffer::offer(UndoOffer::hostBelowOverlays(this), std::move(undo));
            // Emitted after the undo offer, because the host for the offer is looked up from this
            // view and the signal ends the sheet it sits in.
            Q_EMIT closeRequested();
        } else {
            closing_ = false;
        }
    });
    done_->setVisible(!isNew_);
    delete_->setVisible(!isNew_);

    const Theme& theme = Theme::current();
    const QColor grey = faint(QColor(0x9E, 0x9E, 0x9E), 0.2);
    // color_ and reminder_ are not in this list: showCard() styles the first from the card's frame
    // colour, and the second is a widget of its own kind.
    for (QPushButton* chip : {startDate_, endDate_, editLabel_, done_})
        chip->setStyleSheet(chipStyle(grey, theme.color(ColorRole::onSurface)));
    delete_->setStyleSheet(chipStyle(Theme::red(), Qt::white));
    Theme::setTextStyle(to_, TextStyle::bodyMedium);

    row->addStretch(1);
    // The cast relies on the constructor having given body a QVBoxLayout. It is needed because
    // addLayout() belongs to the box layouts and not to QLayout.
    static_cast<QVBoxLayout*>(body->layout())->addLayout(row);
}

// Makes one dot for each entry of Palette::colors22 in a strip that starts hidden. The dots carry
// no selection yet; showCard() marks the one that matches the card, so it has to run after this.
void CardEditorView::buildPalette(QWidget* body) {
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("cardPaletteRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    int number = 0;
    for (const qint64 argb : Palette::colors22) {
        // The counter is raised before use, so the first dot is announced as "Card color 1". The
        // number is the dot's place in the strip and not part of the stored value.
        auto* dot = new ColorDot(argb, 32, tr("Card color %1").arg(++number), strip);
        dot->setObjectName(QStringLiteral("paletteDot"));
        layout->addWidget(dot);
        // argb is captured by value, as each dot must keep its own colour after the loop has moved
        // on. The row is hidden first, so it folds away even when the write fails.
        connect(dot, &QAbstractButton::clicked, this, [this, argb] {
            palette_->hide();
            const qint64 id = card_.id;
            apply(tr("Failed to save the card"), [id, argb] { return CardService::setFrameColor(id, argb); });
        });
    }
    layout->addStretch(1);
    scroll->setWidget(strip);
    // Measured after the dots are in, since an empty strip would give too small a hint. A hint of
    // 32 gives a row 44 high.
    scroll->setFixedHeight(strip->sizeHint().height() + 12);
    palette_ = scroll;
    palette_->hide();
    static_cast<QVBoxLayout*>(body->layout())->addWidget(palette_);
}

namespace {

// A titled, expandable section of the sheet: its rows go into the returned box's layout below the button
// that adds one.
struct SheetSection {
    QWidget* box;
    QVBoxLayout* layout;
    QPushButton* add;
    ExpandableSection* section;
};

// The pointers in the result are borrowed: the widgets belong to the Qt parents they are given
// here, so the struct can be dropped once the caller has copied what it needs. The add button
// takes the first place in the layout, before there are any rows.
SheetSection addSheetSection(QWidget* body, const QString& title, const QString& name, const QString& addText,
                             const QString& addName) {
    SheetSection s{};
    s.box = new QWidget;
    s.layout = new QVBoxLayout(s.box);
    s.layout->setContentsMargins(Theme::kSpace2, 0, 0, 0);
    s.layout->setSpacing(Theme::kSpace2);
    s.add = new QPushButton(addText, s.box);
    s.add->setObjectName(addName);
    Theme::setButtonStyle(s.add, ButtonStyle::tonal);
    s.layout->addWidget(s.add, 0, Qt::AlignLeft);
    s.section = new ExpandableSection(title, s.box, body);
    s.section->setObjectName(name);
    body->layout()->addWidget(s.section);
    return s;
}

} // namespace

// Both sections work alike: a live list model watches the card's rows in the database, and
// LiveRows makes a widget for a record through the factory passed to it. The card id is read once
// here, so a view stays tied to the card it was built with.
void CardEditorView::buildSections(QWidget* body) {
    const SheetSection checklistPart = addSheetSection(body, tr("Checklist"), QStringLiteral("checklistSection"),
                                                       tr("Add checklist"), QStringLiteral("addChecklistButton"));
    addChecklist_ = checklistPart.add;
    checklistSection_ = checklistPart.section;

    checklists_ = new LiveListModel<KbChecklist>(AppDatabase::instance().kbChecklistDao().watchForCard(card_.id), this);
    // box is copied out of checklistPart because the factory can run long after that local is
    // gone. It becomes the parent of the new panel.
    checklistRows_ = std::make_unique<LiveRows<KbChecklist, ChecklistPanel>>(
        checklists_, checklistPart.layout, 0, [box = checklistPart.box, this](const KbChecklist& checklist) {
            auto* panel = new ChecklistPanel(checklist, box);
            // An edit in one panel validates all of them, so an error mark elsewhere is refreshed
            // too. The slot's bool result is not used here.
            connect(panel, &ChecklistPanel::edited, this, &CardEditorView::validateChecklists);
            return panel;
        });
    // Moves the focus to the first item without a name and stops there: with items "Milk", "" and
    // "", the second gets it. A panel whose items are all named leaves the focus where it was.
    checklistRows_->setOnAdded([](ChecklistPanel* panel) {
        for (ChecklistItemRow* row : panel->itemRows()) {
            if (row->record().name.isEmpty()) {
                row->field()->setFocus();
                break;
            }
        }
    });
    connect(addChecklist_, &QPushButton::clicked, this, [this] {
        const qint64 id = card_.id;
        // This just writes. The panel is not made here but by the factory above, when the live
        // list delivers the new record.
        ActionGuard::run(this, tr("Failed to add the checklist"), [id] { CardService::addChecklist(id); });
    });

    const SheetSection commentPart = addSheetSection(body, tr("Comment"), QStringLiteral("commentSection"),
                                                     tr("Add comment"), QStringLiteral("addCommentButton"));
    addComment_ = commentPart.add;
    commentSection_ = commentPart.section;

    comments_ = new LiveListModel<KbComment>(AppDatabase::instance().kbCommentDao().watchForCard(card_.id), this);
    commentRows_ = std::make_unique<LiveRows<KbComment, CommentRow>>(
        comments_, commentPart.layout, 0, [box = commentPart.box, this](const KbComment& comment) {
            auto* row = new CommentRow(comment, box);
            connect(row, &CommentRow::edited, this, &CardEditorView::validateComments);
            return row;
        });
    // Empty content is the sign of a comment still to be written; one with text does not pull the
    // focus away from what the person is doing.
    commentRows_->setOnAdded([](CommentRow* row) {
        if (row->record().content.isEmpty())
            row->field()->setFocus();
    });
    connect(addComment_, &QPushButton::clicked, this, [this] {
        const qint64 id = card_.id;
        ActionGuard::run(this, tr("Failed to add the comment"), [id] { CardService::addComment(id); });
    });
}

// Takes over the record and redraws what depends on it. It runs after a write and again when the
// live query reports, so it has to stay harmless when repeated. save() also passes card_ itself,
// to redraw after changing a flag.
void CardEditorView::showCard(const KbCard& card) {
    card_ = card;
    color_->setStyleSheet(chipStyle(LabelChip::color(card.frameColor), LabelChip::contrast(card.frameColor)));
    // findChildren() searches the whole tree, which it must, as the dots sit in the strip inside
    // the scroll area. A frame colour that is not in the palette leaves every dot unselected.
    for (ColorDot* dot : palette_->findChildren<ColorDot*>())
        dot->setSelected(dot->argb() == card.frameColor);
    const bool done = card.isDone();
    reminder_->setVisible(!done);
    // A time of 0 stands for no reminder. reminderRequired_ reaches the chip through this call
    // alone, so code that changes the flag has to get showCard() run afterwards.
    reminder_->setReminder(card.hasReminder() ? card.remindTime : 0, reminderRequired_);
    startDate_->setText(card.startDate > 0 ? dayText(card.startDate) : tr("Start date"));
    endDate_->setText(card.endDate > 0 ? dayText(card.endDate) : tr("End date"));
    // Without a start date the end date cannot be picked, so pickDate(false) is reached from this
    // button with a start to use as its lower bound.
    endDate_->setEnabled(card.startDate > 0);
    done_->setText(done ? tr("Cancel done") : tr("Mark complete"));
}

// The screen follows the stored record and not the click: if the guard reports failure, or the
// write returns no card, card_ and the widgets stay as they were. The live query may deliver the
// same change as well, which simply repeats the redraw.
void CardEditorView::apply(const QString& failureText, const std::function<std::optional<KbCard>()>& write) {
    std::optional<KbCard> stored;
    if (ActionGuard::run(this, failureText, [&] { stored = write(); }) && stored)
        showCard(*stored);
}

void CardEditorView::pickCardReminder() {
    // The prompt calls back later, and the editor may have been destroyed by then; the guarded
    // pointer turns null in that case and the choice is dropped.
    QPointer<CardEditorView> self(this);
    ui::Prompts::pickDateTime(this, card_.remindTime, [self](const QDateTime& time) {
        if (!self)
            return;
        // Cleared before apply(), because the redraw inside it passes the flag on to the chip.
        self->reminderRequired_ = false;
        const qint64 id = self->card_.id;
        self->apply(tr("Failed to set the reminder"), [id, time] { return CardService::setReminder(id, time); });
    });
}

// Starts from the date already set, or today, and allows kRangeDays either way, except that start
// and end limit each other. With a start on the 10th and an end on the 20th, the start can be at
// latest the 20th and the end at earliest the 10th.
void CardEditorView::pickDate(bool start) {
    const qint64 own = start ? card_.startDate : card_.endDate;
    const QDate starting = own > 0 ? dayOf(own) : Clock::nowLocal().date();
    QDate minimum = starting.addDays(-ui::Prompts::kRangeDays);
    QDate maximum = starting.addDays(ui::Prompts::kRangeDays);
    if (start && card_.endDate > 0)
        maximum = dayOf(card_.endDate);
    if (!start && card_.startDate > 0)
        minimum = dayOf(card_.startDate);
    // A missing end date starts from today, which can be before the start: today the 1st and a
    // start on the 6th preselects the 6th. std::clamp is undefined when its lower bound exceeds
    // the upper, as happens with a start more than kRangeDays ahead; std::max then makes both
    // bounds the minimum.
    const QDate selected = std::clamp(starting, minimum, std::max(minimum, maximum));
    QPointer<CardEditorView> self(this);
    ui::Prompts::pickDate(this, selected, minimum, maximum, [self, start](const QDate& day) {
        if (!self)
            return;
        const qint64 id = self->card_.id;
        self->apply(tr("Failed to save the card"), [id, start, day] {
            return start ? CardService::setStartDate(id, day) : CardService::setEndDate(id, day);
        });
    });
}

void CardEditorView::showLabelManager() {
    LabelManagerView::showDialog(this, card_.id);
}

// Uses closing_ in the same way as the delete chip, but passes no UndoAction, so there is nothing
// to offer for bringing the card back.
void CardEditorView::abandon() {
    const qint64 id = card_.id;
    closing_ = true;
    if (ActionGuard::run(this, tr("Failed to delete the card"), [id] { CardService::deleteCard(id); }))
        Q_EMIT closeRequested();
    else
        closing_ = false;
}

// validate() stands before && so that it runs for each panel. The other way round, the first
// failure would skip the rest and leave their empty fields unmarked. No panels at all counts as
// valid.
bool CardEditorView::validateChecklists() {
    bool valid = true;
    for (ChecklistPanel* panel : checklistRows_->widgets())
        valid = panel->validate() && valid;
    return valid;
}

// The same operand order as in validateChecklists(), for the same reason: each refused comment
// gets its mark in one pass.
bool CardEditorView::validateComments() {
    bool valid = true;
    for (CommentRow* row : commentRows_->widgets())
        valid = row->field()->validate() && valid;
    return valid;
}

// Returns true when this call has emitted closeRequested. A refused save leaves closing_ false, so
// the person can correct the input and try again; once a close or delete is under way, further
// calls do nothing.
bool CardEditorView::requestClose() {
    if (closing_)
        return false;
    // Both sections open, so a refused field is there to see.
    checklistSection_->setExpanded(true);
    commentSection_->setExpanded(true);
    if (!save())
        return false;
    closing_ = true;
    Q_EMIT closeRequested();
    return true;
}

// Works from the top down and stops at the first refusal: title, checklists, comments, reminder,
// then the card's own texts. What an earlier step stored stays stored when a later one refuses, so
// a close that is turned down can still have saved the checklist texts.
bool CardEditorView::save() {
    const QString name = title_->text().trimmed();
    if (name.isEmpty()) {
        title_->setError(tr("Required"));
        ui::Prompts::showSnackBar(this, tr("Please check the input of the note"));
        return false;
    }
    title_->setError(QString());
    const QString description = description_->text().trimmed();
    // The trimmed texts are compared, so "Plan" typed as " Plan " is no change. The flag is raised
    // here and not lowered, so it outlasts a refusal further down and the next attempt still
    // writes.
    if (name != card_.name || description != card_.description)
        changed_ = true;

    // All panels are checked before the first one is stored, so an empty field in the last does
    // not leave the earlier ones half saved.
    if (!validateChecklists()) {
        ui::Prompts::showSnackBar(this, tr("Please check the input of the checklist"));
        return false;
    }
    for (ChecklistPanel* panel : checklistRows_->widgets()) {
        if (!panel->saveTexts())
            return false;
    }
    if (!validateComments()) {
        ui::Prompts::showSnackBar(this, tr("Please check the input of the comment"));
        return false;
    }
    for (CommentRow* row : commentRows_->widgets()) {
        if (!row->saveText())
            return false;
    }
    if (mustSetReminder_ && card_.remindTime == 0) {
        // The flag does nothing by itself; showCard() hands it to the chip, and it holds until a
        // time is picked.
        reminderRequired_ = true;
        showCard(card_);
        ui::Prompts::showSnackBar(this, tr("Please set a reminder."));
        return false;
    }
    if (changed_) {
        const qint64 id = card_.id;
        std::optional<KbCard> stored;
        if (!ActionGuard::run(this, tr("Failed to save the card"),
                              [&] { stored = CardService::saveTexts(id, name, description); }))
            return false;
        // Assigned directly, since showCard() does not draw the title or the description and the
        // fields already hold these texts.
        if (stored)
            card_ = *stored;
        // Lowered after a successful write; a failed one has returned above with the flag still
        // up, so closing again repeats the write.
        changed_ = false;
    }
    return true;
}

} // namespace orbit
