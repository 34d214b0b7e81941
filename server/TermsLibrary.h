#pragma once

#include <filesystem>
#include <string>

namespace orbit::server {

// The service and privacy terms, as HTML files in DIR/terms, one per language id:
// service-terms.html (English), service-terms.zh-Hans-CN.html, service-terms.zh-Hant-CN.html, and the
// same for privacy-terms. Missing files are written with built-in texts on start, so an operator edits
// files rather than code.
class TermsLibrary {
public:
    explicit TermsLibrary(std::filesystem::path dir);
    void writeDefaults() const;
    // kind is "service" or "privacy"; an unknown language id falls back to English.
    std::string text(const std::string& kind, const std::string& locale) const;

private:
    std::filesystem::path dir_;
};

} // namespace orbit::server
