// The compiled translations (.qm) are carried by this library as the resource prefix "/i18n".
namespace orbit {
const char* translationsResourcePrefix() {
    return ":/i18n";
}
} // namespace orbit
