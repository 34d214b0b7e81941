/*
 * Maps each kind of search result to its record type code and its fixed English word, and a type
 * code back to its kind, all from one table.
 */
#include "core/search/SearchHit.h"

#include <array>
#include <utility>

namespace orbit {

namespace {

struct KindInfo {
    SearchHit::Kind kind;
    int typeCode;
    const char* name;
};

// Rows must stay in the order of SearchHit::Kind, because info() uses the enum value as index:
// planTask is 1, so row 1 gives code 18.
constexpr std::array<KindInfo, 10> kKinds{{
    {SearchHit::Kind::plan, 2, "plan"},
    {SearchHit::Kind::planTask, 18, "task"},
    {SearchHit::Kind::planCategory, 1, "category"},
    {SearchHit::Kind::kanban, 9, "kanban"},
    {SearchHit::Kind::list, 10, "list"},
    {SearchHit::Kind::card, 11, "card"},
    {SearchHit::Kind::checklist, 12, "checklist"},
    {SearchHit::Kind::checklistItem, 13, "item"},
    {SearchHit::Kind::comment, 14, "comment"},
    {SearchHit::Kind::label, 15, "label"},
}};

const KindInfo& info(SearchHit::Kind kind) {
    return kKinds[std::size_t(kind)];
}

} // namespace

int SearchHit::typeCode(Kind kind) {
    return info(kind).typeCode;
}

bool SearchHit::kindOfTypeCode(int typeCode, Kind& kind) {
    for (const KindInfo& k : kKinds) {
        if (k.typeCode == typeCode) {
            kind = k.kind;
            return true;
        }
    }
    // An unknown code leaves the caller's kind untouched.
    return false;
}

QString SearchHit::kindName(Kind kind) {
    return QString::fromLatin1(info(kind).name);
}

} // namespace orbit
