/*
 * Hands out contact values and web addresses compiled in as string literals, so changing one means
 * rebuilding the program.
 */
#include "ui/shell/AppLinks.h"

namespace orbit {

QString AppLinks::productWebsite() {
    return QStringLiteral("https://orbit-planner.app");
}
QString AppLinks::loginMethodsArticle() {
    return QStringLiteral("https://orbit-planner.app/help/login-methods");
}
QString AppLinks::syncHelpArticle() {
    return QStringLiteral("https://orbit-planner.app/help/sync-devices");
}
// The caller supplies the language, so a name already shown stays until this is called again.
QString AppLinks::wechatAccount(bool chineseInterface) {
    return chineseInterface ? QStringLiteral("Orbit计划") : QStringLiteral("OrbitPlanner");
}
QString AppLinks::xiaohongshuAccount() {
    return QStringLiteral("OrbitPlanner");
}
// The spaces are part of the returned text.
QString AppLinks::qqSupportNumber() {
    return QStringLiteral("800 100 2026");
}
QString AppLinks::supportEmail() {
    return QStringLiteral("support@orbit-planner.app");
}

} // namespace orbit
