#pragma once

#include "ApiResult.h"
#include "Caller.h"
#include "Outbox.h"
#include "PasswordHasher.h"
#include "ServerSettings.h"
#include "ServerStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orbit::server {

// Accounts: an e-mail address with a six-digit password (kept as a salted PBKDF2 hash), e-mailed
// four-digit codes for sign-up and reset, login tokens (kept as SHA-256 hashes), and the limits that
// six-digit passwords and four-digit codes need against guessing: a lockout per account, a failure
// limit per source address, a budget of wrong code guesses per address and request limits for codes.
// `source` is the client's address as the connection (or the balancer in front) tells it.
class AccountService {
public:
    AccountService(ServerStore& store, const ServerSettings& settings, Outbox& outbox, const PasswordHasher& hasher);

    ApiResult login(const std::string& uid, const std::string& pwd, const std::string& source);
    ApiResult signup(const std::string& uid, const std::string& pwd, const std::string& authCode,
                     const std::string& source);
    ApiResult requestCode(const std::string& uid, const std::string& source);
    ApiResult resetPassword(const std::string& uid, const std::string& pwd, const std::string& authCode,
                            const std::string& source);
    ApiResult accountInfo(const Caller& caller, const std::string& token);
    ApiResult changeInfo(const Caller& caller, const std::string& token, const std::string& userName,
                         const std::string& pwd);
    ApiResult unregister(const Caller& caller);

    // Checks a token against the account it claims; rc 0 fills `caller`.
    int authenticate(const std::string& uid, const std::string& token, Caller& caller);

    // Records the token's use inside the caller's write transaction when it is due.
    static void touchToken(StoreTransaction& tx, const Caller& caller);

    // Creates the account unless it exists (used for the first-run demo account).
    bool ensureAccount(const std::string& email, const std::string& password);

    // Lower-cased, trimmed e-mail, or nothing when it is not an address.
    static std::optional<std::string> normalizeEmail(const std::string& uid);
    static bool isSixDigits(const std::string& pwd);
    // Well-formed UTF-8 without control characters: what a user name may hold.
    static bool isPrintableUtf8(const std::string& text);

private:
    struct Hash {
        std::string salt;
        std::string key;
        int iterations = 0;
    };
    Hash hashPassword(const std::string& password) const;
    // Checks a code against the address's current one and its guess budget; a wrong guess is counted.
    // With `consume`, a right code is used up. rc 0 or InvalidCode.
    int checkCode(StoreTransaction& tx, const std::string& email, const std::string& code, bool consume);
    // Whether the limit `kind` for `subject` is used up in its current window.
    bool limitReached(StoreTransaction& tx, const std::string& kind, const std::string& subject, int64_t maximum,
                      int64_t windowSeconds);
    // Counts one more event against the limit; returns the count in the current window.
    int64_t countAgainstLimit(StoreTransaction& tx, const std::string& kind, const std::string& subject,
                              int64_t windowSeconds);
    void forgetOldLimits(StoreTransaction& tx);
    std::string issueToken(StoreTransaction& tx, int64_t accountId, int64_t now);
    std::string accountJson(StoreTransaction& tx, int64_t accountId, const std::string& token, bool isSignup);
    std::string codeHash(const std::string& email, const std::string& code) const;

    ServerStore& store_;
    const ServerSettings& settings_;
    Outbox& outbox_;
    const PasswordHasher& hasher_;
};

} // namespace orbit::server
