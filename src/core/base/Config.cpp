/*
 * Moves account data from a JSON answer into the preferences and derives the login state from
 * them. The stored token alone decides whether someone is logged in, so logging out comes down to
 * emptying it, along with the primary uid and the avatar.
 */
#include "core/base/Config.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/base/Utils.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace orbit {

namespace {
// Builds the exception without throwing it; handleAccountData() throws it and catches it itself,
// so the text ends up in the log.
std::invalid_argument castError(const nlohmann::ordered_json& value, const char* expected) {
    return std::invalid_argument(QStringLiteral("type '%1' is not a subtype of type '%2' in type cast")
                                     .arg(Utils::typeName(value), QString::fromUtf8(expected))
                                     .toStdString());
}
} // namespace

bool Config::isLoggedIn() {
    return !SharedPrefs::instance().getLoginToken().isEmpty();
}

Config::AccountResult Config::handleAccountData(const nlohmann::ordered_json& map) {
    try {
        if (!map.is_object())
            throw std::invalid_argument("the account data is not an object");
        // Checked before anything is stored, so a wrong type here leaves the preferences
        // untouched. Missing, null and integers other than 1 mean an existing user; a JSON true is
        // not an integer and fails.
        bool isNewUser = false;
        if (auto it = map.find("IsSignup"); it != map.end() && !it->is_null()) {
            if (!it->is_number_integer())
                throw castError(*it, "int?");
            isNewUser = it->get<qint64>() == 1;
        }
        SharedPrefs& prefs = SharedPrefs::instance();
        using Store = std::function<void(const QString&)>;
        // The array order is the storing order: a UserName of the wrong type stops the loop when
        // Uid, PrimaryUid and LoginToken are already stored.
        const std::pair<const char*, Store> members[] = {
            {"Uid", [&prefs](const QString& v) { prefs.setUid(v); }},
            {"PrimaryUid", [&prefs](const QString& v) { prefs.setPrimaryUid(v); }},
            {"LoginToken", [&prefs](const QString& v) { prefs.setLoginToken(v); }},
            {"UserName", [&prefs](const QString& v) { prefs.setUserName(v); }},
            {"Channel", [&prefs](const QString& v) { prefs.setChannel(v); }},
            {"Avatar", [&prefs](const QString& v) { prefs.setAvatar(v); }},
            {"AppUid", [&prefs](const QString& v) { prefs.setAppUid(v); }},
        };
        for (const auto& [name, store] : members) {
            QString value;
            if (auto it = map.find(name); it != map.end() && !it->is_null()) {
                if (!it->is_string())
                    throw castError(*it, "String?");
                value = QString::fromStdString(it->get<std::string>());
            }
            // A missing or null member is stored as an empty string, replacing the earlier value;
            // without a LoginToken the stored token is thus emptied.
            store(value);
        }
        return {isNewUser, true};
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("Config"),
               QStringLiteral("handleAccountData() - error => ") + QString::fromUtf8(error.what()));
        return {false, false};
    }
}

void Config::logout() {
    SharedPrefs& prefs = SharedPrefs::instance();
    prefs.setLoginToken(QString());
    prefs.setPrimaryUid(QString());
    prefs.setAvatar(QString());
}

} // namespace orbit
