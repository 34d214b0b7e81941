#pragma once

#include <QString>

#include <vector>

namespace orbit {

// A marked stretch of a shown text: where a word of the query was found.
struct TextMark {
    int start = 0;
    int length = 0;
    bool operator==(const TextMark&) const = default;
};

// One search result: what it is, what to show, and what opens it.
struct SearchHit {
    // In the order the results are grouped.
    enum class Kind { plan, planTask, planCategory, kanban, list, card, checklist, checklistItem, comment, label };
    // Where the result opens: the plan editor (with the task selected when there is one), the card
    // editor, the board (scrolled to the list when there is one), or the plan destination.
    enum class Opens { plan, card, board, planDestination };

    Kind kind = Kind::plan;
    qint64 id = 0;
    // Plain text without markup; for a record without a title of its own (a comment, a task without a
    // comment) the name of what it belongs to.
    QString title;
    std::vector<TextMark> titleMarks;
    // A stretch of the longer text around the first match, without markup; may be empty.
    QString snippet;
    std::vector<TextMark> snippetMarks;
    // The name of what the record belongs to (the plan of a task, the kanban of a list, the card of an
    // item); empty when it belongs to nothing or is itself the top.
    QString context;
    qint64 modified = 0;
    // Whether the query was found in the title: such results come first within their kind.
    bool inTitle = false;

    Opens opens = Opens::plan;
    qint64 planId = 0;
    qint64 taskId = 0;
    qint64 cardId = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;

    // The record type code of a kind (2 for plans, 18 for tasks, ...), and back.
    static int typeCode(Kind kind);
    static bool kindOfTypeCode(int typeCode, Kind& kind);
    // A stable English word for the command line ("plan", "task", "card", ...).
    static QString kindName(Kind kind);
};

} // namespace orbit
