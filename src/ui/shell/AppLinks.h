#pragma once

#include <QString>

namespace orbit {

// The product's addresses and contact values, settings of the build.
class AppLinks {
public:
    static QString productWebsite();
    // The article explaining the login methods (welcome screen).
    static QString loginMethodsArticle();
    // The article on synchronising several devices (settings screen).
    static QString syncHelpArticle();
    static QString wechatAccount(bool chineseInterface);
    static QString xiaohongshuAccount();
    static QString qqSupportNumber();
    static QString supportEmail();
};

} // namespace orbit
