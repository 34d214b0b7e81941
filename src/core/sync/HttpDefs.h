#pragma once

#include <QString>

namespace orbit {

// Request addresses (path and query) of every server operation, and the texts of the result codes.
// The builders insert their arguments as given: callers pass values already encoded with
// encode() (typed input) or encodeStored() (the stored Uid and LoginToken).
class HttpDefs {
public:
    // The server's code for its own failure; the client also reports an answer it cannot use with it.
    static constexpr int kServerFailure = -1;
    // Client-side result codes.
    static constexpr int kGetFailed = -9;
    static constexpr int kPostFailed = -1000;
    static constexpr int kLocalFailure = -999;
    static constexpr int kNoLocalChanges = -998;
    static constexpr int kSyncInProgress = -1001;

    // Percent-encodes one query value (everything but the unreserved characters).
    static QString encode(const QString& value);
    // A stored value is kept percent-encoded; decode it, then encode it as one query component, so the
    // server receives the same value and no "&" or "=" inside it can change the request.
    static QString encodeStored(const QString& value);

    static QString urlLogin(const QString& uid, const QString& pwd);
    static QString urlSignup(const QString& uid, const QString& pwd, const QString& authCode,
                             const QString& appStore = QStringLiteral("app"));
    static QString urlGetAuthCode(const QString& uid, const QString& locale);
    static QString urlResetPassword(const QString& uid, const QString& pwd, const QString& authCode);
    static QString urlGetUserInfo(const QString& uid, const QString& token);
    static QString urlChangeUserInfo(const QString& uid, const QString& token, const QString& userName,
                                     const QString& pwd);
    static QString urlUnregister(const QString& uid, const QString& token);
    static QString urlPushDataChange(const QString& uid, const QString& token);
    static QString urlPullDataChange(const QString& uid, const QString& token);
    static QString urlGetLatestVersion(const QString& appStore = QStringLiteral("windows"));
    static QString urlGetServiceTerms(const QString& locale);
    static QString urlGetPrivacyTerms(const QString& locale);

    // The text of a result code in the current interface language (the installed translator).
    static QString errorString(int rc);
};

} // namespace orbit
