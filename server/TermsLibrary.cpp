/*
 * Serves the terms of service and privacy policy as HTML, from files in one directory with
 * built-in texts behind them. writeDefaults puts the built-in texts on disk where no file exists
 * yet, and text reads the files afresh on each call, so an edited file takes effect without a
 * restart. Both build paths through fileName, which keeps the names written and the names read in
 * step. text also works if writeDefaults has not run, because it falls back to the built-in table.
 */
#include "TermsLibrary.h"

#include <fstream>
#include <sstream>

namespace orbit::server {

namespace {

struct DefaultText {
    const char* kind;
    const char* locale;
    const char* html;
};

// An empty locale marks the English text. Each kind needs an entry for every locale that text()
// accepts, or its last fallback finds nothing.
const DefaultText kDefaults[] = {
    {"service", "",
     "<html><body><h2>Terms of Service</h2>"
     "<p>This synchronisation service stores the plans, tasks and kanban boards you synchronise with it, so that "
     "your devices share them. It is run by whoever operates this server; use it for your own planning data.</p>"
     "<p>You are responsible for keeping your password secret. Accounts that are used to attack the service may be "
     "removed.</p>"
     "<p>The service is provided as is, without warranty of availability. Keep your own copies of data that matters "
     "to you.</p>"
     "<p>You can delete your account at any time in Settings; this removes your data from the server.</p>"
     "</body></html>\n"},
    {"service", "zh-Hans-CN",
     "<html><body><h2>服务条款</h2>"
     "<p>"
     "本同步服务保存您同步的计划、任务和看板，以便在您的设备之间共享。服务由本服务器的运营者提供，请仅用于您自己的计划"
     "数据。</p>"
     "<p>请妥善保管您的密码。用于攻击本服务的账户可能会被删除。</p>"
     "<p>本服务按现状提供，不保证可用性。请自行保存重要数据的副本。</p>"
     "<p>您可以随时在设置中删除账户，这会从服务器上删除您的数据。</p>"
     "</body></html>\n"},
    {"service", "zh-Hant-CN",
     "<html><body><h2>服務條款</h2>"
     "<p>"
     "本同步服務保存您同步的計劃、任務和看板，以便在您的裝置之間共享。服務由本伺服器的營運者提供，請僅用於您自己的計劃"
     "資料。</p>"
     "<p>請妥善保管您的密碼。用於攻擊本服務的帳戶可能會被刪除。</p>"
     "<p>本服務按現狀提供，不保證可用性。請自行保存重要資料的副本。</p>"
     "<p>您可以隨時在設定中刪除帳戶，這會從伺服器上刪除您的資料。</p>"
     "</body></html>\n"},
    {"privacy", "",
     "<html><body><h2>Privacy Policy</h2>"
     "<p>We store your e-mail address, a salted hash of your password (never the password itself) and the data "
     "your devices synchronise. Verification codes are sent to your e-mail address and expire after five "
     "minutes.</p>"
     "<p>Your data is used only to synchronise your devices. It is not shared with anyone.</p>"
     "<p>Deleting your account removes your address, your password hash and all your synchronised data from the "
     "server.</p>"
     "</body></html>\n"},
    {"privacy", "zh-Hans-CN",
     "<html><body><h2>隐私政策</h2>"
     "<p>"
     "我们保存您的电子邮箱、密码的加盐散列值（从不保存密码本身）以及您的设备同步的数据。验证码发送到您的邮箱，五分钟后"
     "失效。</p>"
     "<p>您的数据仅用于同步您的设备，不会与任何人共享。</p>"
     "<p>删除账户会从服务器上删除您的邮箱、密码散列值和全部同步数据。</p>"
     "</body></html>\n"},
    {"privacy", "zh-Hant-CN",
     "<html><body><h2>隱私政策</h2>"
     "<p>"
     "我們保存您的電子郵箱、密碼的加鹽雜湊值（從不保存密碼本身）以及您的裝置同步的資料。驗證碼發送到您的郵箱，五分鐘後"
     "失效。</p>"
     "<p>您的資料僅用於同步您的裝置，不會與任何人共享。</p>"
     "<p>刪除帳戶會從伺服器上刪除您的郵箱、密碼雜湊值和全部同步資料。</p>"
     "</body></html>\n"},
};

// For example, "privacy" with "zh-Hans-CN" gives "privacy-terms.zh-Hans-CN.html", and "service"
// with an empty locale gives "service-terms.html".
std::string fileName(const std::string& kind, const std::string& locale) {
    return kind + "-terms" + (locale.empty() ? "" : "." + locale) + ".html";
}

} // namespace

TermsLibrary::TermsLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}

void TermsLibrary::writeDefaults() const {
    std::filesystem::create_directories(dir_);
    for (const auto& text : kDefaults) {
        const auto path = dir_ / fileName(text.kind, text.locale);
        // An existing file is left alone, so local edits survive repeated calls.
        if (std::filesystem::exists(path))
            continue;
        std::ofstream out(path);
        out << text.html;
    }
}

std::string TermsLibrary::text(const std::string& kind, const std::string& locale) const {
    // Only known language ids reach the file system; anything else reads the English file.
    const std::string known = locale == "zh-Hans-CN" || locale == "zh-Hant-CN" ? locale : "";
    // Any kind other than "privacy" reads the service terms, so the caller's string never becomes
    // part of a path.
    const std::string safeKind = kind == "privacy" ? "privacy" : "service";
    // The requested language comes first, then English. An English file on disk therefore wins
    // over a built-in Chinese text when the Chinese file is missing.
    for (const std::string& candidate : {known, std::string()}) {
        std::ifstream in(dir_ / fileName(safeKind, candidate));
        // Being able to open the file is what counts: an empty file yields an empty string, not
        // the built-in text.
        if (in) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            return buffer.str();
        }
    }
    // Reached only when no candidate file opens. Matching on the requested locale means that
    // Chinese is still answered in Chinese here.
    for (const auto& text : kDefaults)
        if (safeKind == text.kind && known == text.locale)
            return text.html;
    return {};
}

} // namespace orbit::server
