/*
 * Gives database tests short access to the application's one connection, for listing a query's
 * results or counting rows.
 */
#pragma once

#include "core/db/AppDatabase.h"

#include <QStringList>

#include <SQLiteCpp/Statement.h>

#include <string>

namespace orbit::test {

inline Connection& db() {
    return AppDatabase::instance().connection();
}

// Reads only the first column, in the order of the query; NULL becomes an empty string.
inline QStringList strings(const std::string& sql) {
    SQLite::Statement stmt(db().database(), sql);
    QStringList out;
    while (stmt.executeStep())
        out << QString::fromUtf8(stmt.getColumn(0).getText());
    return out;
}

inline qint64 count(const std::string& table) {
    return db().queryInt("SELECT COUNT(*) FROM " + table);
}

} // namespace orbit::test
