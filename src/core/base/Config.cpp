#include "core/base/Config.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/base/Utils.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace orbit {

namespace {
std::invalid_argument castError(const nlohmann::ordered_json& value, const char* expected) {
    return std::invalid_argument(QStringLiteral("type '%1' is not a subtype of type '%2' in type cast")
                                     .arg(Utils::typeName(value), QString::fromUtf8(expected))
                                     .toStdString());
}
} // namespace

bool Config::isLoggedIn() { return !SharedPrefs::instance().getLoginToken().isEmpty(); }

Config::AccountResult Config::handleAccountData(const nlohmann::ordered_json& map) {
    try {
        if (!map.is_object())
            throw std::invalid_argument("the account data is not an object");
        bool isNewUser = false;
        if (auto it = map.find("IsSignup"); it != map.end() && !it->is_null()) {
            if (!it->is_number_integer())
                throw castError(*it, "int?");
            isNewUser = it->get<qint64>() == 1;
        }
        SharedPrefs& prefs = SharedPrefs::instance();
        using Setter = bool (SharedPrefs::*)(const QString&);
        const std::pair<const char*, Setter> members[] = {
            {"Uid", &SharedPrefs::setUid},           {"PrimaryUid", &SharedPrefs::setPrimaryUid},
            {"LoginToken", &SharedPrefs::setLoginToken}, {"UserName", &SharedPrefs::setUserName},
            {"Channel", &SharedPrefs::setChannel},   {"Avatar", &SharedPrefs::setAvatar},
            {"AppUid", &SharedPrefs::setAppUid},
        };
        for (const auto& [name, setter] : members) {
            QString value;
            if (auto it = map.find(name); it != map.end() && !it->is_null()) {
                if (!it->is_string())
                    throw castError(*it, "String?");
                value = QString::fromStdString(it->get<std::string>());
            }
            std::invoke(setter, prefs, value);
        }
        return {isNewUser, true};
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("Config"), QStringLiteral("handleAccountData() - error => ") + QString::fromUtf8(error.what()));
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
