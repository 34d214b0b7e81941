#pragma once

#include <QString>

#include <variant>

namespace orbit {

// One column of a record's table, bound to the record field that holds it. The per-record column
// lists drive every conversion (row binding, row reading, wire arrays, JSON rows), so the ten record
// types share one implementation of each.
template <class R> struct Column {
    using Field = std::variant<qint64 R::*, QString R::*, bool R::*>;

    const char* name;
    Field field;
    // Local-only columns (a checklist's expanded state) stay out of the wire array.
    bool onWire = true;
    // The value an absent or mistyped wire element reads as, for integer columns.
    qint64 wireDefault = 0;
};

} // namespace orbit
