/*
 * Builds the path-and-query text of the service's operations by plain concatenation and turns
 * result codes into translated messages. Encoding and building are separate steps: a caller first
 * runs each value through encode() or encodeStored(), then hands the results to one of the url
 * functions, which escape and check nothing. Each address starts with "/" and names no host, so it
 * has to be joined to a service address before use. No state is kept between calls; errorString()
 * alone depends on something outside its argument, the translator installed when it is called.
 */
#include "core/sync/HttpDefs.h"

#include <QCoreApplication>
#include <QUrl>

namespace orbit {

QString HttpDefs::encode(const QString& value) {
    // The value is encoded as UTF-8 bytes and the result is pure ASCII, so fromLatin1() loses
    // nothing. "a&b=c" becomes "a%26b%3Dc". A "%" becomes "%25", so running an already encoded
    // value through here changes what the server reads.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString HttpDefs::encodeStored(const QString& value) {
    // Decoding first avoids double encoding: a stored "a%26b" becomes "a&b" and then "a%26b"
    // again, where encode() alone would give "a%2526b". Plain typed text must not come this way: a
    // typed "50%25" would reach the server as "50%".
    return encode(QUrl::fromPercentEncoding(value.toUtf8()));
}

QString HttpDefs::urlLogin(const QString& uid, const QString& pwd) {
    // An unencoded "&" would split the value: a pwd of "x&y" would be read as the pwd "x" followed
    // by a separate parameter "y".
    return QStringLiteral("/user/login?uid=") + uid + QStringLiteral("&pwd=") + pwd;
}

QString HttpDefs::urlSignup(const QString& uid, const QString& pwd, const QString& authCode, const QString& appStore) {
    // The user parameter is sent with an empty value, as "&appStore=" follows it directly. With
    // the default store the address ends in "&user=&appStore=app".
    return QStringLiteral("/user/signup?uid=") + uid + QStringLiteral("&pwd=") + pwd + QStringLiteral("&authCode=") +
           authCode + QStringLiteral("&user=") + QStringLiteral("&appStore=") + appStore;
}

QString HttpDefs::urlGetAuthCode(const QString& uid, const QString& locale) {
    // The type and action values are fixed text here; a request with other values needs a builder
    // of its own.
    return QStringLiteral("/auth/getAuthCode?uid=") + uid + QStringLiteral("&type=0&action=1&locale=") + locale;
}

QString HttpDefs::urlResetPassword(const QString& uid, const QString& pwd, const QString& authCode) {
    return QStringLiteral("/user/resetPwd?uid=") + uid + QStringLiteral("&pwd=") + pwd + QStringLiteral("&authCode=") +
           authCode;
}

QString HttpDefs::urlGetUserInfo(const QString& uid, const QString& token) {
    return QStringLiteral("/user/getAccountInfo?uid=") + uid + QStringLiteral("&token=") + token;
}

QString HttpDefs::urlChangeUserInfo(const QString& uid, const QString& token, const QString& userName,
                                    const QString& pwd) {
    // Both userName and pwd are sent in each request. An empty argument gives "userName=" with
    // nothing after it; the parameter is not left out.
    return QStringLiteral("/user/changeInfo?uid=") + uid + QStringLiteral("&token=") + token +
           QStringLiteral("&userName=") + userName + QStringLiteral("&pwd=") + pwd;
}

QString HttpDefs::urlUnregister(const QString& uid, const QString& token) {
    return QStringLiteral("/user/unregister?uid=") + uid + QStringLiteral("&token=") + token;
}

QString HttpDefs::urlPushDataChange(const QString& uid, const QString& token) {
    return QStringLiteral("/syncData/pushDataChange?uid=") + uid + QStringLiteral("&token=") + token;
}

QString HttpDefs::urlPullDataChange(const QString& uid, const QString& token) {
    return QStringLiteral("/syncData/pullDataChange?uid=") + uid + QStringLiteral("&token=") + token;
}

QString HttpDefs::urlGetLatestVersion(const QString& appStore) {
    return QStringLiteral("/software/getLatestVersion?appStore=") + appStore;
}

QString HttpDefs::urlGetServiceTerms(const QString& locale) {
    return QStringLiteral("/software/getServiceTerms?locale=") + locale + QStringLiteral("&channel=apple");
}

QString HttpDefs::urlGetPrivacyTerms(const QString& locale) {
    return QStringLiteral("/software/getPrivacyTerms?locale=") + locale + QStringLiteral("&channel=apple");
}

// The English literals double as lookup keys for the translator, together with the context
// "HttpDefs". Changing one, even its leading or trailing space, loses its translation and the
// English text is shown instead. The spaces are part of the returned text, so a caller that joins
// it to other text has to allow for them.
QString HttpDefs::errorString(int rc) {
    switch (rc) {
    case 0:
        return QCoreApplication::translate("HttpDefs", " Operation successful ");
    case 1:
        return QCoreApplication::translate("HttpDefs", " Invalid password ");
    case 2:
        return QCoreApplication::translate("HttpDefs", " Invalid user identifier ");
    case 3:
        return QCoreApplication::translate("HttpDefs", " The user already exists ");
    case 4:
        return QCoreApplication::translate("HttpDefs", " Invalid Token ");
    case 5:
        // Same English text as code 1 with other Chinese texts; the disambiguation keeps them apart.
        return QCoreApplication::translate("HttpDefs", " Invalid password ", "password phrase");
    case 6:
        return QCoreApplication::translate("HttpDefs", " Request parameter that is indeed necessary ");
    case 7:
        return QCoreApplication::translate("HttpDefs", " Login token has expired ");
    case 8:
        return QCoreApplication::translate("HttpDefs", " Request data cannot be empty ");
    case 10:
        return QCoreApplication::translate("HttpDefs", " User not registered ");
    case 11:
        return QCoreApplication::translate("HttpDefs", " Invalid captcha ");
    case 14:
        return QCoreApplication::translate("HttpDefs", " Login channel unknown ");
    case 16:
        return QCoreApplication::translate("HttpDefs", " Invalid type ");
    case 20:
        return QCoreApplication::translate("HttpDefs", " No activity ");
    case 21:
        return QCoreApplication::translate("HttpDefs", " Already participated in the event ");
    case 22:
        return QCoreApplication::translate("HttpDefs", " Inviter not found ");
    case 23:
        return QCoreApplication::translate("HttpDefs", " Cannot invite oneself ");
    case 25:
        return QCoreApplication::translate("HttpDefs", " Please download the changed data first ");
    case 26:
        return QCoreApplication::translate("HttpDefs", " Primary login number not found ");
    case 27:
        return QCoreApplication::translate("HttpDefs", " Please use the primary login number for operation ");
    case 28:
        return QCoreApplication::translate("HttpDefs", " Incorrect secondary login password ");
    case 30:
        return QCoreApplication::translate("HttpDefs", " This secondary login number has already been bound ");
    case -1:
        return QCoreApplication::translate("HttpDefs", " Server failure ");
    case -2:
        return QCoreApplication::translate("HttpDefs", " Login token failure ");
    case -3:
        return QCoreApplication::translate("HttpDefs", " Unknown request ");
    case -4:
        return QCoreApplication::translate("HttpDefs", " Data insertion failure ");
    case -5:
        return QCoreApplication::translate("HttpDefs", " Password verification failure ");
    case -6:
        return QCoreApplication::translate("HttpDefs", " Data lookup fault ");
    case -7:
        return QCoreApplication::translate("HttpDefs", " Image not found ");
    case -8:
        return QCoreApplication::translate("HttpDefs", " Operation not supported ");
    case -9:
    case -1000: // a POST that failed to complete reads like the failed GET
        return QCoreApplication::translate("HttpDefs", " Communication failure. Please try again later.");
    case -998:
        return QCoreApplication::translate("HttpDefs", " No changes locally ");
    case -999:
        return QCoreApplication::translate("HttpDefs", " Local failure. Please try again later.");
    case -1001:
        return QCoreApplication::translate("HttpDefs", "Data synchronization is in progress.");
    default:
        // The number goes in after translation, so a translated text has to keep the %1. Codes
        // without a case end here: 9 gives "Unknown error (code 9)."
        return QCoreApplication::translate("HttpDefs", "Unknown error (code %1).").arg(rc);
    }
}

} // namespace orbit
