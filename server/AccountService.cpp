/*
 * Handles the account side of the service: login, sign-up, e-mailed codes, password reset, profile
 * changes and removal, on top of the shared store. Every entry point taking a raw address puts it
 * through normalizeEmail first, so that one spelling is used as the key in accounts, auth_codes
 * and the per-address limits. Work that hashes a password runs in steps: a short transaction for
 * cheap checks, the hash with no transaction open, then a write transaction that checks again
 * before it changes anything. Token-checked requests start at authenticate, which fills the Caller
 * that accountInfo, changeInfo and unregister take. Counts of failures persist only when their
 * transaction is committed, so refusals that count something commit before they return.
 */
#include "AccountService.h"

#include "Crypto.h"
#include "ServerClock.h"
#include "ServerLog.h"
#include "Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <regex>

namespace orbit::server {

namespace {

using Access = ServerStore::Access;

// Names of the limits kept in rate_limits.
const std::string kSourceLoginFailures = "login-failures-by-source";
// The subject of this limit is the normalized address, so the count is shared by sign-up and
// reset, which both go through checkCode.
const std::string kCodeGuesses = "code-guesses-by-address";
const std::string kCodeRequestsByAddress = "code-requests-by-address";
// Source limits for code requests and for failed logins use the same subject, the client's
// address; the differing kind is what keeps their counts apart.
const std::string kCodeRequestsBySource = "code-requests-by-source";

// Cuts blanks, tabs and line ends from both ends and leaves inner ones alone: for "  ab \n" first
// is 2 and last is 3, so two characters from index 2 remain.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace, or none at all, has no first character to keep and comes
    // back empty.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Ends every login of the account but one. Passing 0 as keepTokenId keeps none, which relies on no
// token having the id 0.
void deleteTokensAndCursors(StoreTransaction& tx, int64_t accountId, int64_t keepTokenId) {
    // Cursors go first: their rows are found through the tokens table, and once the tokens are
    // deleted the subselect would match nothing.
    tx.exec("DELETE FROM pull_cursors WHERE token_id IN (SELECT id FROM tokens WHERE account_id = $1 AND id != $2)",
            {accountId, keepTokenId});
    tx.exec("DELETE FROM tokens WHERE account_id = $1 AND id != $2", {accountId, keepTokenId});
}

} // namespace

// The four objects are held by reference, so they must outlive the service.
AccountService::AccountService(ServerStore& store, const ServerSettings& settings, Outbox& outbox,
                               const PasswordHasher& hasher)
    : store_(store), settings_(settings), outbox_(outbox), hasher_(hasher) {}

std::optional<std::string> AccountService::normalizeEmail(const std::string& uid) {
    std::string email = trim(uid);
    // The length is measured in bytes after trimming, and it also bounds the text the regular
    // expression has to work through.
    if (email.empty() || email.size() > 128)
        return std::nullopt;
    // Lower-casing makes addresses that differ only in case one account. The lambda takes unsigned
    // char because std::tolower is undefined for negative values.
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The login form's own pattern; \w is ASCII here, so the address is safe in logs and URLs.
    static const std::regex pattern(R"(^\w+([-.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
    // regex_match has to cover the whole text, so an address with anything before or after it is
    // refused.
    if (!std::regex_match(email, pattern))
        return std::nullopt;
    return email;
}

// Compares byte values rather than asking the locale, so only ASCII digits pass. Leading zeros
// count as digits: "012345" is accepted, "12345" is not.
bool AccountService::isSixDigits(const std::string& pwd) {
    return pwd.size() == 6 && std::all_of(pwd.begin(), pwd.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Walks the text one decoded character at a time. Empty text passes, which changeInfo needs
// because an empty name there means no change.
bool AccountService::isPrintableUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8::Sequence sequence = Utf8::decode(text, i);
        // Malformed text, and the C0 and C1 controls and DEL, are not a name.
        if (sequence.length == 0 || sequence.code < 0x20 || (sequence.code >= 0x7f && sequence.code <= 0x9f))
            return false;
        // The length is at least 1 here, since 0 was refused above; the loop therefore moves
        // forward on each turn.
        i += sequence.length;
    }
    return true;
}

// Draws a new 16-byte salt on each call, so equal passwords get different keys. The iteration
// count travels with the hash and is stored beside it, so older hashes can still be checked after
// the setting changes.
AccountService::Hash AccountService::hashPassword(const std::string& password) const {
    Hash hash{Crypto::randomBytes(16), {}, settings_.pbkdf2Iterations};
    hash.key = hasher_.derive(password, hash.salt, hash.iterations);
    return hash;
}

// The address is part of the hashed text, so the same four digits give a different hash for each
// address. A normalized address holds no line break, which keeps the parts distinct, and the
// prefix sets these hashes apart from token hashes.
std::string AccountService::codeHash(const std::string& email, const std::string& code) const {
    return Crypto::sha256("orbit-code\n" + email + "\n" + code);
}

// Only reads: a caller that wants the event counted calls countAgainstLimit as well. No row, or a
// row whose window has ended, means the limit is not reached.
bool AccountService::limitReached(StoreTransaction& tx, const std::string& kind, const std::string& subject,
                                  int64_t maximum, int64_t windowSeconds) {
    // The window's end is exclusive, matching countAgainstLimit: with a 900 second window and now
    // at 1,000,000 ms, a window begun at 100,000 has ended and one begun at 100,001 still counts.
    const SqlRows rows = tx.query("SELECT hits FROM rate_limits WHERE kind = $1 AND subject = $2 AND window_start > $3",
                                  {kind, subject, ServerClock::nowMs() - windowSeconds * 1000});
    return !rows.empty() && rows.integer(0, 0) >= maximum;
}

int64_t AccountService::countAgainstLimit(StoreTransaction& tx, const std::string& kind, const std::string& subject,
                                          int64_t windowSeconds) {
    // A window starts with the first event after the previous one ended; the count restarts with it.
    const int64_t now = ServerClock::nowMs();
    // One statement inserts or updates, so no separate read is needed to learn the count. Events
    // inside a window leave window_start alone: the window is fixed and does not slide with each
    // event. The returned hits already include this event.
    const SqlRows rows =
        tx.query("INSERT INTO rate_limits(kind, subject, window_start, hits) VALUES($1, $2, $3, 1) "
                 "ON CONFLICT(kind, subject) DO UPDATE SET "
                 "hits = CASE WHEN rate_limits.window_start <= $4 THEN 1 ELSE rate_limits.hits + 1 END, "
                 "window_start = CASE WHEN rate_limits.window_start <= $4 THEN $3 ELSE rate_limits.window_start END "
                 "RETURNING hits",
                 {kind, subject, now, now - windowSeconds * 1000});
    return rows.empty() ? 0 : rows.integer(0, 0);
}

void AccountService::forgetOldLimits(StoreTransaction& tx) {
    // Ended windows are dropped now and then rather than by a timer; every window is at most a day or
    // the configured budget period long.
    static std::atomic<int64_t> lastRun{0};
    const int64_t now = ServerClock::nowMs();
    // The exchange succeeds for one of several threads arriving together; the others find lastRun
    // changed and return, so the cleanup runs at most once an hour per process.
    int64_t previous = lastRun.load();
    if (now - previous < 3600 * 1000 || !lastRun.compare_exchange_strong(previous, now))
        return;
    // Taking the longer of the two periods keeps rows that are still in use. With a budget of
    // 172,800 seconds, rows are kept for two days instead of one.
    const int64_t longest = std::max<int64_t>(86400, settings_.codeBudgetSeconds) * 1000;
    tx.exec("DELETE FROM rate_limits WHERE window_start < $1", {now - longest});
}

std::string AccountService::issueToken(StoreTransaction& tx, int64_t accountId, int64_t now) {
    // Sixteen random bytes become 32 hex characters, the length authenticate insists on. Only the
    // hash of that text is stored, so the plain token has to be handed to the client now; it
    // cannot be read back later.
    const std::string token = Crypto::toHex(Crypto::randomBytes(16));
    tx.exec("INSERT INTO tokens(account_id, token_hash, created, last_used) VALUES($1, $2, $3, $4)",
            {accountId, SqlBlob{Crypto::sha256(token)}, now, now});
    // Tokens of devices that stopped syncing long ago are dropped here rather than by a timer.
    const int64_t idleLimit = now - settings_.tokenIdleSeconds * 1000;
    // As in deleteTokensAndCursors, the cursors must go while the token rows that lead to them
    // still exist.
    tx.exec("DELETE FROM pull_cursors WHERE token_id IN (SELECT id FROM tokens WHERE account_id = $1 AND "
            "last_used < $2)",
            {accountId, idleLimit});
    tx.exec("DELETE FROM tokens WHERE account_id = $1 AND last_used < $2", {accountId, idleLimit});
    return token;
}

// Builds the account payload that login, sign-up, reset, accountInfo and changeInfo answer with.
// It reads through the caller's transaction, so it sees changes made there before they are
// committed.
std::string AccountService::accountJson(StoreTransaction& tx, int64_t accountId, const std::string& token,
                                        bool isSignup) {
    const SqlRows rows = tx.query("SELECT email, user_name, app_uid FROM accounts WHERE id = $1", {accountId});
    // Throwing leaves the calling method before its commit, so no answer is given for an account
    // that is gone.
    if (rows.empty())
        throw std::runtime_error("account vanished");
    nlohmann::ordered_json account;
    account["Uid"] = rows.text(0, 0);
    account["PrimaryUid"] = rows.text(0, 0);
    account["LoginToken"] = token;
    account["UserName"] = rows.text(0, 1);
    account["Channel"] = "email";
    account["Avatar"] = "";
    account["AppUid"] = rows.text(0, 2);
    account["IsSignup"] = isSignup ? 1 : 0;
    // A name stored before names were checked may hold broken UTF-8: it is answered with replacement
    // characters rather than failing every answer for the account.
    return account.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Every refusal gives InvalidCode, whatever the cause. The caller must commit even then, or the
// wrong guess counted here is lost.
int AccountService::checkCode(StoreTransaction& tx, const std::string& email, const std::string& code, bool consume) {
    // The budget counts wrong guesses per address over a whole period, across every code issued in it:
    // asking for new codes buys no new guesses.
    if (limitReached(tx, kCodeGuesses, email, settings_.codeGuessesPerPeriod, settings_.codeBudgetSeconds)) {
        ServerLog::info("code refused: guess budget used up (" + email + ")");
        return rc::InvalidCode;
    }
    const SqlRows rows = tx.query(
        std::string("SELECT code_hash, expires, attempts FROM auth_codes WHERE email = $1") + tx.forUpdate(), {email});
    // With no code pending there is nothing to guess, so the attempt is not counted.
    if (rows.empty())
        return rc::InvalidCode;
    const std::string stored = rows.blob(0, 0);
    const int64_t expires = rows.integer(0, 1);
    const int64_t attempts = rows.integer(0, 2);
    // The row (and with it the count of wrong guesses) outlives a refused code, so that asking for new
    // codes does not buy new guesses within the lockout period either.
    if (expires < ServerClock::nowMs() || attempts >= settings_.codeMaxAttempts)
        return rc::InvalidCode;
    // A code of the wrong length counts as a wrong guess too. With codeMaxAttempts at 5, the fifth
    // wrong guess raises attempts to 5, and from then on even the right code is refused by the
    // check above.
    if (code.size() != 4 || !Crypto::equal(stored, codeHash(email, code))) {
        tx.exec("UPDATE auth_codes SET attempts = attempts + 1 WHERE email = $1", {email});
        // This second count lives in rate_limits, so it stays when the auth_codes row is deleted
        // or its attempts are reset.
        countAgainstLimit(tx, kCodeGuesses, email, settings_.codeBudgetSeconds);
        return rc::InvalidCode;
    }
    // Deleting the row makes the code usable once. Without consume the row stays, so the same code
    // can be checked again in a later transaction.
    if (consume)
        tx.exec("DELETE FROM auth_codes WHERE email = $1", {email});
    return rc::Ok;
}

ApiResult AccountService::login(const std::string& uid, const std::string& pwd, const std::string& source) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    int64_t accountId = 0;
    Hash stored;
    {
        // The first step only reads. What the hash needs is copied into accountId and stored,
        // which outlive this block.
        auto tx = store_.begin(Access::Read);
        // Guessing one password on many accounts (or locking them) from one address stops here first.
        if (limitReached(*tx, kSourceLoginFailures, source, settings_.sourceLoginFailures,
                         settings_.sourceWindowSeconds)) {
            ServerLog::info("login refused: too many failures from this source (" + *email + ")");
            // A source over its limit is turned away before the account is looked up, and this
            // refusal adds no further count.
            return ApiResult::fail(rc::InvalidPassword);
        }
        const SqlRows rows =
            tx->query("SELECT id, salt, pwd_hash, iterations, locked_until FROM accounts WHERE email = $1", {*email});
        if (rows.empty()) {
            // The read transaction is given up before the write one begins, so this request never
            // holds both.
            tx.reset();
            auto write = store_.begin(Access::Write);
            // There is no account row to count on, so an unknown address is charged to the source
            // alone.
            countAgainstLimit(*write, kSourceLoginFailures, source, settings_.sourceWindowSeconds);
            write->commit();
            return ApiResult::fail(rc::NotRegistered);
        }
        accountId = rows.integer(0, 0);
        stored = Hash{rows.blob(0, 1), rows.blob(0, 2), static_cast<int>(rows.integer(0, 3))};
        // A locked account is refused without the cost of a hash. The source is still charged, but
        // failed_logins and the lock's end stay as they are.
        if (rows.integer(0, 4) > ServerClock::nowMs()) {
            tx.reset();
            auto write = store_.begin(Access::Write);
            countAgainstLimit(*write, kSourceLoginFailures, source, settings_.sourceWindowSeconds);
            write->commit();
            ServerLog::info("login refused: account locked (" + *email + ")");
            return ApiResult::fail(rc::InvalidPassword);
        }
    }
    // The slow hash runs outside any transaction so that logins do not stall other writers.
    const bool match =
        isSixDigits(pwd) && Crypto::equal(stored.key, hasher_.derive(pwd, stored.salt, stored.iterations));
    // The plain password is at hand only now, so this is the moment to move an account to the
    // configured iteration count: one stored with 100,000 is hashed anew once the setting is
    // 200,000. An empty key means there is nothing to replace.
    const Hash rehash = match && stored.iterations != settings_.pbkdf2Iterations ? hashPassword(pwd) : Hash{};

    auto tx = store_.begin(Access::Write);
    const int64_t now = ServerClock::nowMs();
    // The counters are read afresh in the write transaction because other logins may have changed
    // them during the hash.
    const SqlRows state = tx->query(
        std::string("SELECT failed_logins, locked_until FROM accounts WHERE id = $1") + tx->forUpdate(), {accountId});
    if (state.empty())
        return ApiResult::fail(rc::NotRegistered);
    const int64_t failed = state.integer(0, 0);
    // Guesses sent in parallel all passed the first check; the lock is looked at again before a token is issued.
    const bool locked = state.integer(0, 1) > now;
    // The right password is refused as well while the lock lasts.
    if (!match || locked) {
        if (!locked) {
            // With a threshold of 5 and failed at 4, this failure sets the lock and puts the
            // counter back to 0, so five new tries are allowed once the lock ends. Below the
            // threshold the counter goes up and locked_until is written as 0.
            const bool lockNow = failed + 1 >= settings_.lockoutThreshold;
            tx->exec("UPDATE accounts SET failed_logins = $1, locked_until = $2 WHERE id = $3",
                     {lockNow ? int64_t{0} : failed + 1, lockNow ? now + settings_.lockoutSeconds * int64_t{1000} : 0,
                      accountId});
            if (lockNow)
                ServerLog::info("account locked after " + std::to_string(settings_.lockoutThreshold) +
                                " failed logins (" + *email + ")");
        }
        countAgainstLimit(*tx, kSourceLoginFailures, source, settings_.sourceWindowSeconds);
        tx->commit();
        return ApiResult::fail(rc::InvalidPassword);
    }
    // Success clears the account's counter only; failures already charged to the source remain
    // until its window ends.
    tx->exec("UPDATE accounts SET failed_logins = 0, locked_until = 0 WHERE id = $1", {accountId});
    if (!rehash.key.empty())
        tx->exec("UPDATE accounts SET salt = $1, pwd_hash = $2, iterations = $3 WHERE id = $4",
                 {SqlBlob{rehash.salt}, SqlBlob{rehash.key}, int64_t{rehash.iterations}, accountId});
    const std::string token = issueToken(*tx, accountId, now);
    ApiResult result{rc::Ok, accountJson(*tx, accountId, token, false)};
    tx->commit();
    return result;
}

ApiResult AccountService::signup(const std::string& uid, const std::string& pwd, const std::string& authCode,
                                 const std::string& /*source*/) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    if (!isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    // Runs in whichever transaction it is given, because the question is asked twice: another
    // sign-up may create the account while this one is hashing.
    auto exists = [&](StoreTransaction& tx) {
        return !tx.query("SELECT 1 FROM accounts WHERE email = $1", {*email}).empty();
    };
    {
        // The code is checked (a wrong guess counted) before any password is hashed: a request that
        // cannot succeed costs no hashing.
        auto tx = store_.begin(Access::Write);
        if (exists(*tx))
            return ApiResult::fail(rc::UserExists);
        // The code is only checked here, not used up, since the second transaction has to find it
        // again.
        const int code = checkCode(*tx, *email, authCode, false);
        // Commits for both outcomes, so that a wrong guess stays counted.
        tx->commit();
        if (code != rc::Ok)
            return ApiResult::fail(code);
    }
    const Hash hash = hashPassword(pwd);

    auto tx = store_.begin(Access::Write);
    if (exists(*tx))
        return ApiResult::fail(rc::UserExists);
    // Checked once more because the code may have expired, been replaced or been used during the
    // hash. It is used up in the transaction that creates the account, so both take effect
    // together.
    if (const int code = checkCode(*tx, *email, authCode, true); code != rc::Ok) {
        tx->commit(); // the failed attempt counts
        return ApiResult::fail(code);
    }
    const int64_t now = ServerClock::nowMs();
    // The first user name is the part of the address before the @, and app_uid is 8 random bytes
    // as 16 hex characters.
    const SqlRows inserted =
        tx->query("INSERT INTO accounts(email, user_name, app_uid, salt, pwd_hash, iterations, created) "
                  "VALUES($1, $2, $3, $4, $5, $6, $7) RETURNING id",
                  {*email, email->substr(0, email->find('@')), Crypto::toHex(Crypto::randomBytes(8)),
                   SqlBlob{hash.salt}, SqlBlob{hash.key}, int64_t{hash.iterations}, now});
    const int64_t accountId = inserted.integer(0, 0);
    const std::string token = issueToken(*tx, accountId, now);
    ApiResult result{rc::Ok, accountJson(*tx, accountId, token, true)};
    tx->commit();
    ServerLog::info("account created (" + *email + ")");
    return result;
}

// Whether an account exists is not looked at, as the same kind of code serves sign-up and reset.
ApiResult AccountService::requestCode(const std::string& uid, const std::string& source) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    // Leading zeros are part of the code: 0000 to 9999.
    std::string code = std::to_string(Crypto::randomBelow(10000));
    // Pads to four characters: "42" gets two zeros in front and becomes "0042", the length
    // checkCode demands.
    code.insert(0, 4 - code.size(), '0');
    {
        auto tx = store_.begin(Access::Write);
        forgetOldLimits(*tx);
        // Codes cost an e-mail each: limited per requesting address and per address they go to. A source
        // over its limit does not use up the address's.
        if (countAgainstLimit(*tx, kCodeRequestsBySource, source, settings_.codeRequestWindowSeconds) >
                settings_.codeRequestsPerSource ||
            countAgainstLimit(*tx, kCodeRequestsByAddress, *email, settings_.codeRequestWindowSeconds) >
                settings_.codeRequestsPerAddress) {
            // Refused requests are committed too and so keep counting. The count includes the
            // present request: with a limit of 3, the third passes and the fourth is refused.
            tx->commit();
            ServerLog::info("code request refused: too many requests (" + *email + ")");
            return ApiResult::fail(rc::InvalidCode);
        }
        // No mail is spent on a code that checkCode would refuse anyway.
        if (limitReached(*tx, kCodeGuesses, *email, settings_.codeGuessesPerPeriod, settings_.codeBudgetSeconds)) {
            tx->commit();
            ServerLog::info("code request refused: guess budget used up (" + *email + ")");
            return ApiResult::fail(rc::InvalidCode);
        }
        // Wrong guesses count per address over a lockout period, across newly issued codes.
        const int64_t now = ServerClock::nowMs();
        // One row per address: a new code replaces the old one, which stops working. With
        // lockoutSeconds at 900 and a window begun at second 1000, a request at 1500 keeps the
        // attempts, while one at 2000 resets them and starts a new window.
        tx->exec("INSERT INTO auth_codes(email, code_hash, expires, attempts, window_start) VALUES($1, $2, $3, 0, $4) "
                 "ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, expires = excluded.expires, "
                 "attempts = CASE WHEN auth_codes.window_start < $5 THEN 0 ELSE auth_codes.attempts END, "
                 "window_start = CASE WHEN auth_codes.window_start < $5 THEN excluded.window_start "
                 "ELSE auth_codes.window_start END",
                 {*email, SqlBlob{codeHash(*email, code)}, now + settings_.codeTtlSeconds * int64_t{1000}, now,
                  now - settings_.lockoutSeconds * int64_t{1000}});
        tx->commit();
    }
    // Sent after the commit, so the code is already stored when the mail goes out, and no
    // transaction is held open meanwhile.
    outbox_.sendCode(*email, code, settings_.codeTtlSeconds);
    return ApiResult{};
}

ApiResult AccountService::resetPassword(const std::string& uid, const std::string& pwd, const std::string& authCode,
                                        const std::string& /*source*/) {
    const auto email = normalizeEmail(uid);
    if (!email)
        return ApiResult::fail(rc::InvalidUser);
    if (!isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    {
        // Account and code first; the new password is hashed only for a request that can succeed.
        auto tx = store_.begin(Access::Write);
        if (tx->query("SELECT 1 FROM accounts WHERE email = $1", {*email}).empty())
            return ApiResult::fail(rc::NotRegistered);
        const int code = checkCode(*tx, *email, authCode, false);
        // As in signup, committed whatever the result, so that a wrong guess counts.
        tx->commit();
        if (code != rc::Ok)
            return ApiResult::fail(code);
    }
    const Hash hash = hashPassword(pwd);

    auto tx = store_.begin(Access::Write);
    // The account is looked up again, as it may have been removed while the password was hashed.
    const SqlRows rows = tx->query(std::string("SELECT id FROM accounts WHERE email = $1") + tx->forUpdate(), {*email});
    if (rows.empty())
        return ApiResult::fail(rc::NotRegistered);
    const int64_t accountId = rows.integer(0, 0);
    if (const int code = checkCode(*tx, *email, authCode, true); code != rc::Ok) {
        // The second check can count a wrong guess as well, so it has to be committed before
        // returning.
        tx->commit();
        return ApiResult::fail(code);
    }
    // A reset also lifts a lockout: the owner proved control of the address.
    tx->exec("UPDATE accounts SET salt = $1, pwd_hash = $2, iterations = $3, failed_logins = 0, locked_until = 0 "
             "WHERE id = $4",
             {SqlBlob{hash.salt}, SqlBlob{hash.key}, int64_t{hash.iterations}, accountId});
    // Whoever knew the old password is logged out everywhere.
    deleteTokensAndCursors(*tx, accountId, 0);
    // Has to come after the old tokens are deleted, or the new one would go with them.
    const std::string token = issueToken(*tx, accountId, ServerClock::nowMs());
    ApiResult result{rc::Ok, accountJson(*tx, accountId, token, false)};
    tx->commit();
    ServerLog::info("password reset (" + *email + ")");
    return result;
}

int AccountService::authenticate(const std::string& uid, const std::string& token, Caller& caller) {
    const auto email = normalizeEmail(uid);
    // Anything but 32 characters cannot come from issueToken and is refused without a query.
    if (!email || token.size() != 32)
        return rc::InvalidToken;
    int64_t tokenId = 0;
    int64_t lastUsed = 0;
    {
        auto tx = store_.begin(Access::Read);
        const SqlRows rows = tx->query("SELECT t.id, t.account_id, t.last_used, a.email FROM tokens t "
                                       "JOIN accounts a ON a.id = t.account_id WHERE t.token_hash = $1",
                                       {SqlBlob{Crypto::sha256(token)}});
        // A valid token sent with another account's address is answered just like an unknown
        // token.
        if (rows.empty() || rows.text(0, 3) != *email)
            return rc::InvalidToken;
        tokenId = rows.integer(0, 0);
        lastUsed = rows.integer(0, 2);
        // Filled before the idle check, so the caller's contents are to be used only when the
        // result is Ok.
        caller = Caller{rows.integer(0, 1), tokenId, *email};
    }
    const int64_t now = ServerClock::nowMs();
    if (lastUsed < now - settings_.tokenIdleSeconds * 1000) {
        // The expired token is removed at once; a later request with it finds no row and gets
        // InvalidToken instead of TokenExpired.
        auto tx = store_.begin(Access::Write);
        tx->exec("DELETE FROM pull_cursors WHERE token_id = $1", {tokenId});
        tx->exec("DELETE FROM tokens WHERE id = $1", {tokenId});
        tx->commit();
        return rc::TokenExpired;
    }
    // A token's use is written down at most every hour (or a tenth of the idle limit, if shorter), which
    // keeps most requests free of writes while an active login never expires.
    const int64_t touchInterval = std::min<int64_t>(3600 * 1000, settings_.tokenIdleSeconds * 100);
    caller.staleUse = lastUsed < now - touchInterval;
    return rc::Ok;
}

// Does nothing for a recently used token, so it can be called in a read transaction then. The
// update takes effect with the caller's commit.
void AccountService::touchToken(StoreTransaction& tx, const Caller& caller) {
    if (caller.staleUse)
        tx.exec("UPDATE tokens SET last_used = $1 WHERE id = $2", {ServerClock::nowMs(), caller.tokenId});
}

ApiResult AccountService::accountInfo(const Caller& caller, const std::string& token) {
    // A write transaction is opened only if touchToken has something to write.
    auto tx = store_.begin(caller.staleUse ? Access::Write : Access::Read);
    touchToken(*tx, caller);
    ApiResult result{rc::Ok, accountJson(*tx, caller.accountId, token, false)};
    tx->commit();
    return result;
}

// An empty name or an empty password means that part stays as it is; both are checked before
// anything is written.
ApiResult AccountService::changeInfo(const Caller& caller, const std::string& token, const std::string& userName,
                                     const std::string& pwd) {
    const std::string name = trim(userName);
    // Every later answer for the account carries the name: it must be text that JSON can carry.
    if (name.size() > 128 || !isPrintableUtf8(name))
        return ApiResult::fail(rc::MissingParameter);
    if (!pwd.empty() && !isSixDigits(pwd))
        return ApiResult::fail(rc::BadPassword);
    // Hashed before the transaction opens, so other writers do not wait for it.
    const std::optional<Hash> hash = pwd.empty() ? std::nullopt : std::optional<Hash>(hashPassword(pwd));

    auto tx = store_.begin(Access::Write);
    touchToken(*tx, caller);
    if (!name.empty())
        tx->exec("UPDATE accounts SET user_name = $1 WHERE id = $2", {name, caller.accountId});
    if (hash) {
        tx->exec("UPDATE accounts SET salt = $1, pwd_hash = $2, iterations = $3, failed_logins = 0, "
                 "locked_until = 0 WHERE id = $4",
                 {SqlBlob{hash->salt}, SqlBlob{hash->key}, int64_t{hash->iterations}, caller.accountId});
        // The device that changed the password stays logged in; every other login ends.
        deleteTokensAndCursors(*tx, caller.accountId, caller.tokenId);
    }
    // Built after the updates in the same transaction, so the answer carries the new name.
    ApiResult result{rc::Ok, accountJson(*tx, caller.accountId, token, false)};
    tx->commit();
    if (hash)
        ServerLog::info("password changed (" + caller.email + ")");
    return result;
}

// Removes the account and what hangs on it in one transaction. Rows in rate_limits are left alone,
// so signing up again with the address does not renew its guess budget.
ApiResult AccountService::unregister(const Caller& caller) {
    auto tx = store_.begin(Access::Write);
    // The order matters: cursors are found through tokens, so they come before them, and the
    // account row itself goes last.
    for (const char* sql : {"DELETE FROM records WHERE account_id = $1", "DELETE FROM deletions WHERE account_id = $1",
                            "DELETE FROM pull_cursors WHERE token_id IN (SELECT id FROM tokens WHERE account_id = $1)",
                            "DELETE FROM tokens WHERE account_id = $1", "DELETE FROM accounts WHERE id = $1"})
        tx->exec(sql, {caller.accountId});
    // Codes are kept by address, not by account id, so they need their own statement.
    tx->exec("DELETE FROM auth_codes WHERE email = $1", {caller.email});
    tx->commit();
    ServerLog::info("account removed with its data (" + caller.email + ")");
    return ApiResult{};
}

// Returns true for an existing account too, whose password is left unchanged. False means the
// address or the password has the wrong form.
bool AccountService::ensureAccount(const std::string& uid, const std::string& password) {
    const auto email = normalizeEmail(uid);
    if (!email || !isSixDigits(password))
        return false;
    {
        // Looking first avoids the slow hash whenever the account is already there.
        auto tx = store_.begin(Access::Read);
        if (!tx->query("SELECT 1 FROM accounts WHERE email = $1", {*email}).empty())
            return true;
    }
    const Hash hash = hashPassword(password);
    // Should the account appear between the check and this insert, the conflict clause keeps the
    // existing row and the call still succeeds.
    auto tx = store_.begin(Access::Write);
    tx->exec("INSERT INTO accounts(email, user_name, app_uid, salt, pwd_hash, iterations, created) "
             "VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT(email) DO NOTHING",
             {*email, email->substr(0, email->find('@')), Crypto::toHex(Crypto::randomBytes(8)), SqlBlob{hash.salt},
              SqlBlob{hash.key}, int64_t{hash.iterations}, ServerClock::nowMs()});
    tx->commit();
    return true;
}

} // namespace orbit::server
