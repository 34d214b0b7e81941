#pragma once

#include <nlohmann/json.hpp>

namespace orbit {

// Account-level operations over the preferences.
class Config {
public:
    struct AccountResult {
        bool isNewUser = false;
        bool ok = false;
    };

    static bool isLoggedIn();
    // Stores the account members of a successful account answer's "data" object. Stops at the first
    // member of an unexpected type (members stored before it stay stored) and returns {false, false}.
    // The token reaches the secret store behind the call (SharedPrefs::flushSecrets() waits for it).
    static AccountResult handleAccountData(const nlohmann::ordered_json& map);
    // Ends the login; the user's id and the local data stay. The token's removal from the secret store
    // follows as handleAccountData's write does.
    static void logout();
};

} // namespace orbit
