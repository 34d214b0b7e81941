/*
 * Converts colours between packed integers and channel fractions, picks a contrasting colour,
 * finds the next half-hour mark and names value types for failed casts. The functions keep no
 * state. Both directions of the colour conversion must agree on byte order, and the typeName()
 * overloads supply the wording that the cast templates pass to logCastFailure().
 */
#include "core/base/Utils.h"

#include "core/base/Log.h"

namespace orbit {

namespace {
constexpr qint64 kHalfHourMs = 30 * 60 * 1000;

// Maps a fraction to 0..255; 0.5 gives 127.5 and so 127.
int channelByte(double channel) {
    // Truncation, not rounding: byte / 255 × 255 gives the byte back exactly for all 256 values.
    const double scaled = channel * 255.0;
    // Written as a negation so that NaN, which fails every comparison, gives 0 along with negative
    // values.
    if (!(scaled > 0.0))
        return 0;
    // Capped before the conversion, because turning a double too large for int into one is
    // undefined.
    return scaled >= 255.0 ? 255 : int(scaled);
}
} // namespace

// 0x80FF0000 gives alpha 128/255, red 1, green 0 and blue 0; -1 gives opaque white.
Color Utils::getColorFromARGB(qint64 argb) {
    const quint32 bits = quint32(argb & 0xFFFFFFFF);
    return Color{(bits >> 24 & 0xFF) / 255.0, (bits >> 16 & 0xFF) / 255.0, (bits >> 8 & 0xFF) / 255.0,
                 (bits & 0xFF) / 255.0};
}

qint64 Utils::getARGBFromColor(const Color& color) {
    // Widened before shifting, since 255 << 24 doesn't fit a 32-bit int and the result must stay
    // positive.
    return qint64(channelByte(color.a)) << 24 | qint64(channelByte(color.r)) << 16 | qint64(channelByte(color.g)) << 8 |
           qint64(channelByte(color.b));
}

Color Utils::getContrastColor(const Color& color) {
    const int alpha = channelByte(color.a);
    const double weighted = 0.299 * channelByte(color.r) + 0.578 * channelByte(color.g) + 0.114 * channelByte(color.b);
    // Opaque green weighs 0.578 × 255 = 147.39 and gets white; opaque yellow weighs about 223.6
    // and gets black. An alpha of 50 or less gets black whatever the colour.
    if (alpha > 50 && weighted < 192)
        return getColorFromARGB(0xFFFFFFFF);
    return getColorFromARGB(0xFF000000);
}

// Adds half an hour, then rounds down: 10:10 becomes 10:40 and then 10:30, while an exact 10:00
// moves on to 10:30.
QDateTime Utils::atFuture(const QDateTime& dateTime) {
    const qint64 later = dateTime.toMSecsSinceEpoch() + kHalfHourMs;
    // Floor division, so times before 1970 round toward the past as well.
    qint64 marks = later / kHalfHourMs;
    // Integer division truncates toward zero: for -1 ms it gives 0, and the step down makes it -1,
    // the mark before.
    if (later % kHalfHourMs < 0)
        --marks;
    return QDateTime::fromMSecsSinceEpoch(marks * kHalfHourMs);
}

void Utils::logCastFailure(const QString& actual, const QString& expected) {
    // Both names are filled in by one arg() call, so a % sequence inside the first is not replaced
    // by the second.
    Log::e(QStringLiteral("Utils"),
           QStringLiteral("cast() - failed with error = type '%1' is not a subtype of type '%2' in type cast")
               .arg(actual, expected));
}

QString Utils::typeName(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
    case nlohmann::ordered_json::value_t::discarded:
        return QStringLiteral("Null");
    case nlohmann::ordered_json::value_t::boolean:
        return QStringLiteral("bool");
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
        return QStringLiteral("int");
    // A whole number written as 3.0 is parsed as a float, so it is named double and an integer
    // cast refuses it.
    case nlohmann::ordered_json::value_t::number_float:
        return QStringLiteral("double");
    case nlohmann::ordered_json::value_t::string:
        return QStringLiteral("String");
    case nlohmann::ordered_json::value_t::array:
        return QStringLiteral("List<dynamic>");
    case nlohmann::ordered_json::value_t::object:
        return QStringLiteral("Map<String, dynamic>");
    case nlohmann::ordered_json::value_t::binary:
        return QStringLiteral("Uint8List");
    }
    return QStringLiteral("Object");
}

QString Utils::typeName(const QVariant& value) {
    // Tested before the type, as cast() refuses both states whatever type the variant carries.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("double");
    case QMetaType::QString:
        return QStringLiteral("String");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("List<dynamic>");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("Map<String, dynamic>");
    default:
        // Other types go by their Qt name, such as QDateTime.
        return QString::fromUtf8(value.typeName());
    }
}

} // namespace orbit
