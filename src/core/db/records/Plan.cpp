/*
 * Builds plan rows, converts them through the recordio templates and turns marked-up text into
 * plain text. The stripping function is static and depends on no plan, so other records can use it
 * for their own text.
 */
#include "core/db/records/Plan.h"

#include "core/db/records/RecordIo.h"

#include <QRegularExpression>

namespace orbit {

// CustomOrder alone sets the two further column arguments. Its wire default of 2147483647 is
// separate from the 0 that make uses when customOrder is not given.
const std::vector<Column<Plan>>& Plan::columns() {
    static const std::vector<Column<Plan>> list{
        {"Id", &Plan::id},
        {"Category", &Plan::category},
        {"Title", &Plan::title},
        {"EntryTotalNumber", &Plan::entryTotalNumber},
        {"EntryDoneNumber", &Plan::entryDoneNumber},
        {"NotifyEnabled", &Plan::notifyEnabled},
        {"NextEventDateTime", &Plan::nextEventDateTime},
        {"Description", &Plan::description},
        {"ImageCount", &Plan::imageCount},
        {"TimeConsumed", &Plan::timeConsumed},
        {"LastModified", &Plan::lastModified},
        {"AverageRate", &Plan::averageRate},
        {"Material", &Plan::material},
        {"CustomOrder", &Plan::customOrder, /*onWire=*/true, /*wireDefault=*/2147483647},
    };
    return list;
}

Plan Plan::make(const MakeArgs& a) {
    Plan p;
    p.id = a.id;
    p.category = a.category;
    p.title = a.title;
    p.entryTotalNumber = a.entryTotalNumber;
    p.entryDoneNumber = a.entryDoneNumber;
    p.notifyEnabled = a.notifyEnabled;
    p.nextEventDateTime = a.nextEventDateTime;
    p.description = a.description;
    p.imageCount = a.imageCount;
    p.timeConsumed = a.timeConsumed;
    p.lastModified = a.lastModified;
    p.averageRate = a.averageRate;
    p.material = a.material;
    p.customOrder = a.customOrder;
    return p;
}

QString Plan::stripMarkup(const QString& html) {
    // The pattern is compiled once and reused. Its negated classes also match line breaks, so a
    // tag spread over two lines is still one match.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    // replace edits the string in place, hence the copy. For example, "<p>Tom&amp;Ann</p>" has
    // three matches and becomes " Tom Ann ", with the outer spaces kept.
    QString text = html;
    return text.replace(markup, QStringLiteral(" "));
}

QString Plan::descriptionText() const {
    return stripMarkup(description);
}

Plan Plan::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<Plan>(map);
}

nlohmann::ordered_json Plan::toData() const {
    return recordio::toData(*this);
}

std::optional<Plan> Plan::fromData(const nlohmann::ordered_json& array) {
    Plan r = recordio::fromDataLenient<Plan>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
