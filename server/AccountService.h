#pragma once

#include "ApiResult.h"
#include "Caller.h"
#include "Outbox.h"
#include "ServerDatabase.h"
#include "ServerSettings.h"
#include <cstdint>

#include <optional>
#include <string>

namespace orbit::server {

// Accounts: an e-mail address with a six-digit password (kept as a salted PBKDF2 hash), e-mailed
// four-digit codes for sign-up and reset, login tokens (kept as SHA-256 hashes) and the lockout that a
// six-digit password needs against guessing.
class AccountService {
public:
    AccountService(ServerDatabase& database, const ServerSettings& settings, Outbox& outbox);

    ApiResult login(const std::string& uid, const std::string& pwd);
    ApiResult signup(const std::string& uid, const std::string& pwd, const std::string& authCode);
    ApiResult requestCode(const std::string& uid);
    ApiResult resetPassword(const std::string& uid, const std::string& pwd, const std::string& authCode);
    ApiResult accountInfo(const Caller& caller, const std::string& token);
    ApiResult changeInfo(const Caller& caller, const std::string& token, const std::string& userName,
                         const std::string& pwd);
    ApiResult unregister(const Caller& caller);

    // Checks a token against the account it claims; rc 0 fills `caller`.
    int authenticate(const std::string& uid, const std::string& token, Caller& caller);

    // Records the token's use inside the caller's write transaction when it is due.
    static void touchToken(SQLite::Database& db, const Caller& caller);

    // Creates the account unless it exists (used for the first-run demo account).
    bool ensureAccount(const std::string& email, const std::string& password);

    // Lower-cased, trimmed e-mail, or nothing when it is not an address.
    static std::optional<std::string> normalizeEmail(const std::string& uid);
    static bool isSixDigits(const std::string& pwd);

private:
    struct Hash {
        std::string salt;
        std::string key;
        int iterations;
    };
    Hash hashPassword(const std::string& password) const;
    // Checks and consumes a code; rc 0 or InvalidCode.
    int consumeCode(SQLite::Database& db, const std::string& email, const std::string& code);
    std::string issueToken(SQLite::Database& db, int64_t accountId, int64_t now);
    std::string accountJson(SQLite::Database& db, int64_t accountId, const std::string& token, bool isSignup);
    std::string codeHash(const std::string& email, const std::string& code) const;

    ServerDatabase& database_;
    const ServerSettings& settings_;
    Outbox& outbox_;
};

} // namespace orbit::server
