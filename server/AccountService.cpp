#include "AccountService.h"

#include "Crypto.h"
#include "ServerClock.h"
#include "ServerLog.h"
#include "WriteTransaction.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

namespace orbit::server {

namespace {

std::string blobOf(const SQLite::Column& column) {
    return std::string(static_cast<const char*>(column.getBlob()), static_cast<std::size_t>(column.getBytes()));
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void deleteTokensAndCursors(SQLite::Database& db, int64_t accountId, int64_t keepTokenId) {
    SQLite::Statement cursors(db, "DELETE FROM pull_cursors WHERE token_id IN "
                                  "(SELECT id FROM tokens WHERE account_id = ? AND id != ?)");
    cursors.bind(1, accountId);
    cursors.bind(2, keepTokenId);
    cursors.exec();
    SQLite::Statement tokens(db, "DELETE FROM tokens WHERE account_id = ? AND id != ?");
    tokens.bind(1, accountId);
    tokens.bind(2, keepTokenId);
    tokens.exec();
}

} // namespace

AccountService::AccountService(ServerDatabase& database, const ServerSettings& settings, Outbox& outbox)
    : database_(database), settings_(settings), outbox_(outbox) {}

std::optional<std::string> AccountService::normalizeEmail(const std::string& uid) {
    std::string email = trim(uid);
    if (email.empty() || email.size() > 128)
        return std::nullopt;
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The login form's own pattern; \w is ASCII here, so the address is safe in logs and URLs.
    static const std::regex pattern(R"(^\w+([-.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
    if (!std::regex_match(email, pattern))
        return std::nullopt;
    return email;
}

bool AccountService::isSixDigits(const std::string& pwd) {
    return pwd.size() == 6 && std::all_of(pwd.begin(), pwd.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

AccountService::Hash AccountService::hashPassword(const std::string& password) const {
    Hash hash{Crypto::randomBytes(16), {}, settings_.pbkdf2Iterations};
    hash.key = Crypto::pbkdf2Sha256(password, hash.salt, hash.iterations);
    return hash;
}

std::string AccountService::codeHash(const std::string& email, const std::string& code) const {
    return Crypto::sha256("orbit-code\n" + email + "\n" + code);
}

std::string AccountService::issueToken(SQLite::Database& db, int64_t accountId, int64_t now) {
    const std::string token = Crypto::toHex(Crypto::randomBytes(16));
    const std::string hash = Crypto::sha256(token);
    SQLite::Statement insert(db, "INSERT INTO tokens(account_id, token_hash, created, last_used) VALUES(?, ?, ?, ?)");
    insert.bind(1, accountId);
    insert.bind(2, hash.data(), static_cast<int>(hash.size()));
    insert.bind(3, now);
    insert.bind(4, now);
    insert.exec();
    // Tokens of devices that stopped syncing long ago are dropped here rather than by a timer.
    const int64_t idleLimit = now - settings_.tokenIdleSeconds * 1000;
    SQLite::Statement cursors(db, "DELETE FROM pull_cursors WHERE token_id IN "
                                  "(SELECT id FROM tokens WHERE account_id = ? AND last_used < ?)");
    cursors.bind(1, accountId);
    cursors.bind(2, idleLimit);
    cursors.exec();
    SQLite::Statement stale(db, "DELETE FROM tokens WHERE account_id = ? AND last_used < ?");
    stale.bind(1, accountId);
    stale.bind(2, idleLimit);
    stale.exec();
    return token;
}

std::string AccountService::accountJson(SQLite::Database& db, int64_t accountId, const std::string& token,
                                        bool isSignup) {
    SQLite::Statement query(db, "SELECT email, user_name, app_uid FROM accounts WHERE id = ?");
    query.bind(1, accountId);
    if (!query.executeStep())
        throw std::runtime_error("account vanished");
    nlohmann::ordered_json account;
    account["Uid"] = query.getColumn(0).getString();
    account["PrimaryUid"] = query.getColumn(0).getString();
    account["LoginToken"] = token;
    account["UserName"] = query.getColumn(1).getString();
    account["Channel"] = "email";
    account["Avatar"] = "";
    account["AppUid"] = query.getColumn(2).getString();
    account["IsSignup"] = isSignup ? 1 : 0;
    return account.dump();
}

int AccountService::consumeCode(SQLite::Database& db, const std::string& email, const std::string& code) {
    SQLite::Statement query(db, "SELECT code_hash, expires, attempts FROM auth_codes WHERE email = ?");
    query.bind(1, email);
    if (!query.executeStep())
        return rc::InvalidCode;
    const std::string stored = blobOf(query.getColumn(0));
    const int64_t expires = query.getColumn(1).getInt64();
    const int attempts = query.getColumn(2).getInt();
    query.reset();
    // The row (and with it the count of wrong guesses) outlives a refused code, so that asking for new
    // codes does not buy new guesses.
    if (expires < ServerClock::nowMs() || attempts >= settings_.codeMaxAttempts)
        return rc::InvalidCode;
    if (code.size() != 4 || !Crypto::equal(stored, codeHash(email, code))) {
        SQLite::Statement count(db, "UPDATE auth_codes SET attempts = attempts + 1 WHERE email = ?");
        count.bind(1, email);
        count.exec();
        return rc::InvalidCode;
    }
    SQLite::Statement used(db, "DELETE FROM auth_codes WHERE email = ?");
    used.bind(1, email);
    used.exec();
    return rc::Ok;
}

ApiResult AccountService::login(const std::string& uid, const std::string& pwd) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    auto db = database_.acquire();
    int64_t accountId = 0;
    Hash stored;
    {
        SQLite::Statement query(*db,
                                "SELECT id, salt, pwd_hash, iterations, locked_until FROM accounts WHERE email = ?");
        query.bind(1, *email);
        if (!query.executeStep())
            return ApiResult::fail(rc::NotRegistered);
        accountId = query.getColumn(0).getInt64();
        stored = Hash{blobOf(query.getColumn(1)), blobOf(query.getColumn(2)), query.getColumn(3).getInt()};
        if (query.getColumn(4).getInt64() > ServerClock::nowMs()) {
            ServerLog::info("login refused: account locked (" + *email + ")");
            return ApiResult::fail(rc::InvalidPassword);
        }
    }
    // The slow hash runs outside the write lock so that logins do not stall every other writer.
    const bool match =
        isSixDigits(pwd) && Crypto::equal(stored.key, Crypto::pbkdf2Sha256(pwd, stored.salt, stored.iterations));
    const Hash rehash = match && stored.iterations != settings_.pbkdf2Iterations ? hashPassword(pwd) : Hash{};

    WriteTransaction tx(database_, *db);
    const int64_t now = ServerClock::nowMs();
    SQLite::Statement state(*db, "SELECT failed_logins, locked_until FROM accounts WHERE id = ?");
    state.bind(1, accountId);
    if (!state.executeStep())
        return ApiResult::fail(rc::NotRegistered);
    const int failed = state.getColumn(0).getInt();
    // Guesses sent in parallel all passed the first check; the lock is looked at again before a token is issued.
    const bool locked = state.getColumn(1).getInt64() > now;
    state.reset();
    if (!match || locked) {
        if (!locked) {
            const bool lockNow = failed + 1 >= settings_.lockoutThreshold;
            SQLite::Statement update(*db, "UPDATE accounts SET failed_logins = ?, locked_until = ? WHERE id = ?");
            update.bind(1, lockNow ? 0 : failed + 1);
            update.bind(2, lockNow ? now + settings_.lockoutSeconds * int64_t{1000} : int64_t{0});
            update.bind(3, accountId);
            update.exec();
            if (lockNow)
                ServerLog::info("account locked after " + std::to_string(settings_.lockoutThreshold) +
                                " failed logins (" + *email + ")");
        }
        tx.commit();
        return ApiResult::fail(rc::InvalidPassword);
    }
    SQLite::Statement reset(*db, "UPDATE accounts SET failed_logins = 0, locked_until = 0 WHERE id = ?");
    reset.bind(1, accountId);
    reset.exec();
    if (!rehash.key.empty()) {
        SQLite::Statement update(*db, "UPDATE accounts SET salt = ?, pwd_hash = ?, iterations = ? WHERE id = ?");
        update.bind(1, rehash.salt.data(), static_cast<int>(rehash.salt.size()));
        update.bind(2, rehash.key.data(), static_cast<int>(rehash.key.size()));
        update.bind(3, rehash.iterations);
        update.bind(4, accountId);
        update.exec();
    }
    const std::string token = issueToken(*db, accountId, now);
    ApiResult result{rc::Ok, accountJson(*db, accountId, token, false)};
    tx.commit();
    return result;
}

ApiResult AccountService::signup(const std::string& uid, const std::string& pwd, const std::string& authCode) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    if (!isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    auto db = database_.acquire();
    auto exists = [&] {
        SQLite::Statement query(*db, "SELECT 1 FROM accounts WHERE email = ?");
        query.bind(1, *email);
        return query.executeStep();
    };
    if (exists())
        return ApiResult::fail(rc::UserExists);
    const Hash hash = hashPassword(pwd);

    WriteTransaction tx(database_, *db);
    if (exists())
        return ApiResult::fail(rc::UserExists);
    if (const int code = consumeCode(*db, *email, authCode); code != rc::Ok) {
        tx.commit(); // the failed attempt counts
        return ApiResult::fail(code);
    }
    const int64_t now = ServerClock::nowMs();
    SQLite::Statement insert(*db,
                             "INSERT INTO accounts(email, user_name, app_uid, salt, pwd_hash, iterations, created) "
                             "VALUES(?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, *email);
    insert.bind(2, email->substr(0, email->find('@')));
    insert.bind(3, Crypto::toHex(Crypto::randomBytes(8)));
    insert.bind(4, hash.salt.data(), static_cast<int>(hash.salt.size()));
    insert.bind(5, hash.key.data(), static_cast<int>(hash.key.size()));
    insert.bind(6, hash.iterations);
    insert.bind(7, now);
    insert.exec();
    const int64_t accountId = db->getLastInsertRowid();
    const std::string token = issueToken(*db, accountId, now);
    ApiResult result{rc::Ok, accountJson(*db, accountId, token, true)};
    tx.commit();
    ServerLog::info("account created (" + *email + ")");
    return result;
}

ApiResult AccountService::requestCode(const std::string& uid) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    // Leading zeros are part of the code: 0000 to 9999.
    std::string code = std::to_string(Crypto::randomBelow(10000));
    code.insert(0, 4 - code.size(), '0');
    const std::string hash = codeHash(*email, code);
    {
        auto db = database_.acquire();
        WriteTransaction tx(database_, *db);
        // Wrong guesses count per address over a lockout period, across newly issued codes.
        const int64_t now = ServerClock::nowMs();
        SQLite::Statement upsert(
            *db, "INSERT INTO auth_codes(email, code_hash, expires, attempts, window_start) VALUES(?1, ?2, ?3, 0, ?4) "
                 "ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, expires = excluded.expires, "
                 "attempts = CASE WHEN window_start < ?5 THEN 0 ELSE attempts END, "
                 "window_start = CASE WHEN window_start < ?5 THEN excluded.window_start ELSE window_start END");
        upsert.bind(1, *email);
        upsert.bind(2, hash.data(), static_cast<int>(hash.size()));
        upsert.bind(3, now + settings_.codeTtlSeconds * int64_t{1000});
        upsert.bind(4, now);
        upsert.bind(5, now - settings_.lockoutSeconds * int64_t{1000});
        upsert.exec();
        tx.commit();
    }
    outbox_.sendCode(*email, code, settings_.codeTtlSeconds);
    return ApiResult{};
}

ApiResult AccountService::resetPassword(const std::string& uid, const std::string& pwd, const std::string& authCode) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    if (!isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    auto db = database_.acquire();
    const Hash hash = hashPassword(pwd);

    WriteTransaction tx(database_, *db);
    SQLite::Statement query(*db, "SELECT id FROM accounts WHERE email = ?");
    query.bind(1, *email);
    if (!query.executeStep())
        return ApiResult::fail(rc::NotRegistered);
    const int64_t accountId = query.getColumn(0).getInt64();
    query.reset();
    if (const int code = consumeCode(*db, *email, authCode); code != rc::Ok) {
        tx.commit();
        return ApiResult::fail(code);
    }
    SQLite::Statement update(*db, "UPDATE accounts SET salt = ?, pwd_hash = ?, iterations = ?, failed_logins = 0, "
                                  "locked_until = 0 WHERE id = ?");
    update.bind(1, hash.salt.data(), static_cast<int>(hash.salt.size()));
    update.bind(2, hash.key.data(), static_cast<int>(hash.key.size()));
    update.bind(3, hash.iterations);
    update.bind(4, accountId);
    update.exec();
    // Whoever knew the old password is logged out everywhere.
    deleteTokensAndCursors(*db, accountId, 0);
    const std::string token = issueToken(*db, accountId, ServerClock::nowMs());
    ApiResult result{rc::Ok, accountJson(*db, accountId, token, false)};
    tx.commit();
    ServerLog::info("password reset (" + *email + ")");
    return result;
}

int AccountService::authenticate(const std::string& uid, const std::string& token, Caller& caller) {
    const auto email = normalizeEmail(uid);
    if (!email || token.size() != 32)
        return rc::InvalidToken;
    const std::string hash = Crypto::sha256(token);
    auto db = database_.acquire();
    SQLite::Statement query(*db, "SELECT t.id, t.account_id, t.last_used, a.email FROM tokens t "
                                 "JOIN accounts a ON a.id = t.account_id WHERE t.token_hash = ?");
    query.bind(1, hash.data(), static_cast<int>(hash.size()));
    if (!query.executeStep() || query.getColumn(3).getString() != *email)
        return rc::InvalidToken;
    const int64_t tokenId = query.getColumn(0).getInt64();
    const int64_t lastUsed = query.getColumn(2).getInt64();
    caller = Caller{query.getColumn(1).getInt64(), tokenId, *email};
    query.reset();
    const int64_t now = ServerClock::nowMs();
    if (lastUsed < now - settings_.tokenIdleSeconds * 1000) {
        WriteTransaction tx(database_, *db);
        for (const char* sql : {"DELETE FROM pull_cursors WHERE token_id = ?", "DELETE FROM tokens WHERE id = ?"}) {
            SQLite::Statement drop(*db, sql);
            drop.bind(1, tokenId);
            drop.exec();
        }
        tx.commit();
        return rc::TokenExpired;
    }
    // A token's use is written down at most every hour (or a tenth of the idle limit, if shorter), which
    // keeps most requests free of writes while an active login never expires.
    const int64_t touchInterval = std::min<int64_t>(3600 * 1000, settings_.tokenIdleSeconds * 100);
    caller.staleUse = lastUsed < now - touchInterval;
    return rc::Ok;
}

void AccountService::touchToken(SQLite::Database& db, const Caller& caller) {
    if (!caller.staleUse)
        return;
    SQLite::Statement touch(db, "UPDATE tokens SET last_used = ? WHERE id = ?");
    touch.bind(1, ServerClock::nowMs());
    touch.bind(2, caller.tokenId);
    touch.exec();
}

ApiResult AccountService::accountInfo(const Caller& caller, const std::string& token) {
    auto db = database_.acquire();
    if (caller.staleUse) {
        WriteTransaction tx(database_, *db);
        touchToken(*db, caller);
        tx.commit();
    }
    return ApiResult{rc::Ok, accountJson(*db, caller.accountId, token, false)};
}

ApiResult AccountService::changeInfo(const Caller& caller, const std::string& token, const std::string& userName,
                                     const std::string& pwd) {
    const std::string name = trim(userName);
    if (name.size() > 128)
        return ApiResult::fail(rc::MissingParameter);
    if (!pwd.empty() && !isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    auto db = database_.acquire();
    const std::optional<Hash> hash = pwd.empty() ? std::nullopt : std::optional<Hash>(hashPassword(pwd));

    WriteTransaction tx(database_, *db);
    touchToken(*db, caller);
    if (!name.empty()) {
        SQLite::Statement update(*db, "UPDATE accounts SET user_name = ? WHERE id = ?");
        update.bind(1, name);
        update.bind(2, caller.accountId);
        update.exec();
    }
    if (hash) {
        SQLite::Statement update(*db, "UPDATE accounts SET salt = ?, pwd_hash = ?, iterations = ?, failed_logins = 0, "
                                      "locked_until = 0 WHERE id = ?");
        update.bind(1, hash->salt.data(), static_cast<int>(hash->salt.size()));
        update.bind(2, hash->key.data(), static_cast<int>(hash->key.size()));
        update.bind(3, hash->iterations);
        update.bind(4, caller.accountId);
        update.exec();
        // The device that changed the password stays logged in; every other login ends.
        deleteTokensAndCursors(*db, caller.accountId, caller.tokenId);
    }
    ApiResult result{rc::Ok, accountJson(*db, caller.accountId, token, false)};
    tx.commit();
    if (hash)
        ServerLog::info("password changed (" + caller.email + ")");
    return result;
}

ApiResult AccountService::unregister(const Caller& caller) {
    auto db = database_.acquire();
    WriteTransaction tx(database_, *db);
    for (const char* sql : {"DELETE FROM records WHERE account_id = ?", "DELETE FROM deletions WHERE account_id = ?",
                            "DELETE FROM pull_cursors WHERE token_id IN (SELECT id FROM tokens WHERE account_id = ?)",
                            "DELETE FROM tokens WHERE account_id = ?", "DELETE FROM accounts WHERE id = ?"}) {
        SQLite::Statement statement(*db, sql);
        statement.bind(1, caller.accountId);
        statement.exec();
    }
    SQLite::Statement codes(*db, "DELETE FROM auth_codes WHERE email = ?");
    codes.bind(1, caller.email);
    codes.exec();
    tx.commit();
    ServerLog::info("account removed with its data (" + caller.email + ")");
    return ApiResult{};
}

bool AccountService::ensureAccount(const std::string& uid, const std::string& password) {
    const auto email = normalizeEmail(uid);
    if (!email || !isSixDigits(password))
        return false;
    auto db = database_.acquire();
    {
        SQLite::Statement query(*db, "SELECT 1 FROM accounts WHERE email = ?");
        query.bind(1, *email);
        if (query.executeStep())
            return true;
    }
    const Hash hash = hashPassword(password);
    WriteTransaction tx(database_, *db);
    SQLite::Statement insert(*db,
                             "INSERT OR IGNORE INTO accounts(email, user_name, app_uid, salt, pwd_hash, iterations, "
                             "created) VALUES(?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, *email);
    insert.bind(2, email->substr(0, email->find('@')));
    insert.bind(3, Crypto::toHex(Crypto::randomBytes(8)));
    insert.bind(4, hash.salt.data(), static_cast<int>(hash.salt.size()));
    insert.bind(5, hash.key.data(), static_cast<int>(hash.key.size()));
    insert.bind(6, hash.iterations);
    insert.bind(7, ServerClock::nowMs());
    insert.exec();
    tx.commit();
    return true;
}

} // namespace orbit::server
