#pragma once

#include "core/base/Color.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

namespace orbit {

// Stateless value operations shared by records, models and screens.
class Utils {
public:
    // The colour whose channels are the four bytes of `argb` (alpha in the top byte), each / 255.
    // Only the low 32 bits count, so a sign-extended 32-bit value gives the same colour.
    static Color getColorFromARGB(qint64 argb);
    // Each channel × 255, truncated, packed as alpha << 24 | red << 16 | green << 8 | blue (0..2^32-1).
    static qint64 getARGBFromColor(const Color& color);
    // Opaque white for dark enough, visible backgrounds, opaque black otherwise.
    static Color getContrastColor(const Color& color);
    // The next half-hour mark strictly after `dateTime`, in local time with zero seconds.
    static QDateTime atFuture(const QDateTime& dateTime);

    // `value` when it holds a T, else `defaultValue` and the line
    // "cast() - failed with error = type 'X' is not a subtype of type 'T' in type cast" (tag "Utils").
    // A null value is a failure too. Never throws. T: an integer type, double, bool, QString,
    // std::string, or the JSON value itself (which always succeeds).
    template <class T> static T cast(const nlohmann::ordered_json& value, T defaultValue);
    template <class T> static T cast(const QVariant& value, T defaultValue);

    // Writes the cast failure line for a value of type `actual` that was taken for a `expected`.
    static void logCastFailure(const QString& actual, const QString& expected);
    // The names a cast failure uses: "int", "double", "String", "bool", "Null", "List<dynamic>",
    // "Map<String, dynamic>".
    static QString typeName(const nlohmann::ordered_json& value);
    static QString typeName(const QVariant& value);
    template <class T> static QString typeName();
};

template <class T> QString Utils::typeName() {
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("bool");
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return QStringLiteral("int");
    else if constexpr (std::is_integral_v<T>) // a narrower integer refuses values beyond its range
        return QStringLiteral("int%1").arg(sizeof(T) * 8);
    else if constexpr (std::is_floating_point_v<T>)
        return QStringLiteral("double");
    else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, std::string>)
        return QStringLiteral("String");
    else
        return QString::fromUtf8(QMetaType::fromType<T>().name());
}

template <class T> T Utils::cast(const nlohmann::ordered_json& value, T defaultValue) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
        return value;
    } else {
        try {
            if constexpr (std::is_same_v<T, bool>) {
                if (value.is_boolean())
                    return value.get<bool>();
            } else if constexpr (std::is_integral_v<T>) {
                if (value.is_number_unsigned()) {
                    const auto n = value.get<std::uint64_t>();
                    if (std::in_range<T>(n))
                        return static_cast<T>(n);
                } else if (value.is_number_integer()) {
                    const auto n = value.get<std::int64_t>();
                    if (std::in_range<T>(n))
                        return static_cast<T>(n);
                }
            } else if constexpr (std::is_floating_point_v<T>) {
                if (value.is_number_float())
                    return static_cast<T>(value.get<double>());
            } else if constexpr (std::is_same_v<T, QString>) {
                if (value.is_string())
                    return QString::fromStdString(value.get_ref<const std::string&>());
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (value.is_string())
                    return value.get<std::string>();
            } else {
                static_assert(!sizeof(T), "Utils::cast: unsupported target type");
            }
        } catch (...) {
            // Falls through to the failure line; a cast never throws.
        }
        logCastFailure(typeName(value), typeName<T>());
        return defaultValue;
    }
}

template <class T> T Utils::cast(const QVariant& value, T defaultValue) {
    if (value.isValid() && !value.isNull()) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short: {
                const qint64 n = value.toLongLong();
                if (std::in_range<T>(n))
                    return static_cast<T>(n);
                break;
            }
            case QMetaType::UInt:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::UShort: {
                const quint64 n = value.toULongLong();
                if (std::in_range<T>(n))
                    return static_cast<T>(n);
                break;
            }
            default:
                break;
            }
        } else if (value.metaType() == QMetaType::fromType<T>()) {
            return value.value<T>();
        }
    }
    logCastFailure(typeName(value), typeName<T>());
    return defaultValue;
}

} // namespace orbit
