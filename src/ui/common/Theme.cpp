/*
 * Turns one choice, light or dark plus a locale, into the look of the whole program. The tables at
 * the top give colours by role, sizes by text style and the names of widget variants. apply() puts
 * a new Theme into the single process-wide slot, then hands its palette, default font and style
 * sheet to the application, while current() lets painting code read the same colours and fonts.
 * The setters tag a widget with a dynamic property that the sheet's selectors match, so the name
 * tables and the selectors in styleSheet() have to agree.
 */
#include "ui/common/Theme.h"

#include "ui/common/FontConfigWarmUp.h"
#include "ui/common/GlyphCache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

namespace orbit {

namespace {

// Both values are packed as 0xAARRGGBB, alpha byte first. The scrim's 0x52 is 82 of 255, so it
// covers what lies behind it at about 32 percent in either theme.
struct RoleColors {
    ColorRole role;
    QRgb light;
    QRgb dark;
};

// Material 3 roles of the seed #4CAF50.
constexpr std::array<RoleColors, 21> kRoles{{
    {ColorRole::primary, 0xFF006E1C, 0xFF78DC77},
    {ColorRole::onPrimary, 0xFFFFFFFF, 0xFF00390A},
    {ColorRole::primaryContainer, 0xFF94F990, 0xFF005313},
    {ColorRole::onPrimaryContainer, 0xFF002204, 0xFF94F990},
    {ColorRole::secondaryContainer, 0xFFD5E8CF, 0xFF3B4B38},
    {ColorRole::onSecondaryContainer, 0xFF111F0F, 0xFFD5E8CF},
    {ColorRole::tertiaryContainer, 0xFFBCEBF0, 0xFF1F4D52},
    {ColorRole::onTertiaryContainer, 0xFF002023, 0xFFBCEBF0},
    {ColorRole::error, 0xFFBA1A1A, 0xFFFFB4AB},
    {ColorRole::errorContainer, 0xFFFFDAD6, 0xFF93000A},
    {ColorRole::onErrorContainer, 0xFF410002, 0xFFFFDAD6},
    {ColorRole::surface, 0xFFFCFDF6, 0xFF1A1C19},
    {ColorRole::onSurface, 0xFF1A1C19, 0xFFE2E3DD},
    {ColorRole::surfaceVariant, 0xFFDEE5D8, 0xFF424940},
    {ColorRole::onSurfaceVariant, 0xFF424940, 0xFFC2C9BD},
    {ColorRole::outline, 0xFF72796F, 0xFF8C9388},
    {ColorRole::outlineVariant, 0xFFC2C9BD, 0xFF424940},
    {ColorRole::inverseSurface, 0xFF2F312D, 0xFFE2E3DD},
    {ColorRole::inverseOnSurface, 0xFFF0F1EB, 0xFF2F312D},
    {ColorRole::scrim, 0x52000000, 0x52000000},
}};

// The name is both the value setTextStyle() writes into the textStyle property and the one
// styleSheet() puts into its selector, so the two cannot drift apart.
struct TypeSpec {
    TextStyle style;
    const char* name;
    int pixels;
    int weight;
};

// The order of the rows counts in one place: specOf() falls back to index 5, which is bodyMedium
// here. A row inserted above it has to move that index too.
constexpr std::array<TypeSpec, 8> kTypes{{
    {TextStyle::displayLarge, "displayLarge", 45, 400},
    {TextStyle::headlineSmall, "headlineSmall", 24, 400},
    {TextStyle::titleLarge, "titleLarge", 22, 400},
    {TextStyle::titleMedium, "titleMedium", 16, 500},
    {TextStyle::bodyLarge, "bodyLarge", 16, 400},
    {TextStyle::bodyMedium, "bodyMedium", 14, 400},
    {TextStyle::bodySmall, "bodySmall", 12, 400},
    {TextStyle::labelLarge, "labelLarge", 14, 500},
}};

// Returns a reference into the constant table, so the result stays valid for the whole run.
const TypeSpec& specOf(TextStyle style) {
    for (const TypeSpec& spec : kTypes) {
        if (spec.style == style)
            return spec;
    }
    return kTypes[5];
}

// The style-sheet names of the variants; the first of each, the default look, has no rule of its own and
// clears the property.
constexpr const char* kButtonStyles[] = {nullptr, "filled", "text", "outlined", "danger", "link"};
// A string without a matching selector in styleSheet() changes nothing on screen and raises no
// error, so a new tone needs an entry here and a rule there.
constexpr const char* kTones[] = {nullptr, "secondary", "primary", "error", "brand"};
constexpr const char* kSurfaces[] = {nullptr, "page", "tile", "banner", "divider"};
constexpr const char* kIconButtonStyles[] = {nullptr, "disc"};
constexpr const char* kFieldStyles[] = {nullptr, "error", "readOnly"};
constexpr const char* kPanelShapes[] = {nullptr, "alert", "sheet"};

// The enum's integer value is the index, so each table has to follow its enum's order and hold one
// entry per enumerator. ButtonStyle value 1 gives "filled"; value 0 gives null, which restyle()
// takes as a request to remove the property.
const char* variantName(ButtonStyle style) {
    return kButtonStyles[int(style)];
}
const char* variantName(Tone tone) {
    return kTones[int(tone)];
}
const char* variantName(Surface surface) {
    return kSurfaces[int(surface)];
}
const char* variantName(IconButtonStyle style) {
    return kIconButtonStyles[int(style)];
}
const char* variantName(FieldStyle style) {
    return kFieldStyles[int(style)];
}
const char* variantName(PanelShape shape) {
    return kPanelShapes[int(shape)];
}

// Writes a colour the way style sheets read it, with the alpha as a fraction: the light onSurface
// at 8 percent becomes "rgba(26,28,25,0.080)". QString::number() ignores the locale, so the
// decimal point is never a comma, which would split the value in two.
QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

// Takes its colour by value, so the caller's stays as it was. The given alpha replaces the old one
// and is not multiplied with it.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Buttons take focus from the keyboard only, so the focus ring means "here is the keyboard" and a mouse
// click does not leave a ring behind. Tab still reaches every button.
class KeyboardFocusFilter : public QObject {
public:
    using QObject::QObject;
    // Qt sends Polish to a widget before it is first shown, when its constructor has already set
    // the focus policy. Only StrongFocus is narrowed; a button with another policy, such as
    // NoFocus, keeps it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched);
                button && button->focusPolicy() == Qt::StrongFocus) {
                button->setFocusPolicy(Qt::TabFocus);
            }
        }
        // False lets the event go on to its widget. The filter sits on the application and sees
        // the events of all its objects, so true would swallow them.
        return false;
    }
};

// A local static is built on first use, so the slot does not depend on the order in which global
// objects are initialised.
std::unique_ptr<Theme>& currentSlot() {
    static std::unique_ptr<Theme> theme;
    return theme;
}

} // namespace

Theme::Theme(bool dark, QString family) : dark_(dark), family_(std::move(family)) {}

// Before the first apply() this creates a light theme for the default locale and leaves the
// application's palette and style sheet alone. The reference is good only until the next apply(),
// which deletes the object behind it, so callers should ask again rather than keep it.
const Theme& Theme::current() {
    auto& slot = currentSlot();
    if (!slot)
        slot.reset(new Theme(false, familyFor(QLocale())));
    return *slot;
}

void Theme::apply(bool dark, const QLocale& locale) {
    currentSlot().reset(new Theme(dark, familyFor(locale)));
    const Theme& theme = *currentSlot();
    // Without a QApplication, as in a program that runs only a QCoreApplication, the new theme is
    // still stored for current(), but there are no widgets to dress.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The base style and the focus filter are set up on the first call only; a second filter
        // on every theme change would repeat the work for each event. The application is the
        // filter's parent and deletes it.
        static bool styled = false;
        if (!styled) {
            styled = true;
            QApplication::setStyle(QStringLiteral("Fusion"));
            app->installEventFilter(new KeyboardFocusFilter(app));
        }
        // The palette serves what is painted without a style sheet rule, and the sheet covers the
        // rest. Setting both again on each call is what carries a switch between light and dark to
        // widgets already on screen.
        QApplication::setPalette(theme.palette());
        QApplication::setFont(theme.font(TextStyle::bodyMedium));
        app->setStyleSheet(theme.styleSheet());
    }
}

QString Theme::familyFor(const QLocale& locale) {
    // The program's first look at the fonts.
    FontConfigWarmUp::await();
    const QStringList families = QFontDatabase::families();
    // An installed SimHei wins whatever the locale is. Otherwise the script decides: a Taiwan
    // locale gets the TC family, and every locale not written in Traditional Chinese, English
    // included, gets SC. These two names are not looked up in the list; Qt substitutes another
    // font when the family is missing.
    if (families.contains(QStringLiteral("SimHei")))
        return QStringLiteral("SimHei");
    if (locale.script() == QLocale::TraditionalChineseScript)
        return QStringLiteral("Noto Sans CJK TC");
    return QStringLiteral("Noto Sans CJK SC");
}

int Theme::pixelSize(TextStyle style) {
    return specOf(style).pixels;
}

const char* Theme::textStyleName(TextStyle style) {
    return specOf(style).name;
}

QColor Theme::color(ColorRole role) const {
    // The dark flag only picks the column, so a role has to be listed once with both of its
    // values.
    for (const RoleColors& entry : kRoles) {
        if (entry.role == role)
            return QColor::fromRgba(dark_ ? entry.dark : entry.light);
    }
    // Reached only when no row carries the role; the glaring colour makes the gap easy to spot on
    // screen.
    return QColor(Qt::magenta);
}

QFont Theme::font(TextStyle style) const {
    const TypeSpec& spec = specOf(style);
    QFont font(family_);
    // Pixels rather than points keep the size equal to the px values in the style sheet, whatever
    // DPI the screen reports.
    font.setPixelSize(spec.pixels);
    font.setWeight(QFont::Weight(spec.weight));
    return font;
}

QColor Theme::brandGreen() {
    return QColor(0x4C, 0xAF, 0x50);
}
// An alpha of 153 out of 255 is 60 percent black.
QColor Theme::toastBackground() {
    return QColor(0, 0, 0, 153);
}
QColor Theme::maskBackground() {
    return QColor(255, 255, 255, 3);
}
// Works out the opaque colour seen when a translucent tint lies on a ground; the ground's own
// alpha is ignored. The toast's black at 0.6 on white gives 0 * 0.6 + 1 * 0.4 = 0.4 in each
// channel, a grey of 102.
QColor Theme::composite(const QColor& tint, const QColor& ground) {
    const qreal alpha = tint.alphaF();
    const auto mix = [alpha](qreal over, qreal under) { return over * alpha + under * (1 - alpha); };
    return QColor::fromRgbF(float(mix(tint.redF(), ground.redF())), float(mix(tint.greenF(), ground.greenF())),
                            float(mix(tint.blueF(), ground.blueF())));
}
QColor Theme::red() {
    return QColor(0xF4, 0x43, 0x36);
}

// Qt does not match property selectors again when a dynamic property changes, so the widget is
// unpolished and polished to pick up its new rules. A null value stores an invalid QVariant, which
// removes the property, and the widget falls back to the default look.
void Theme::restyle(QWidget* widget, const char* property, const char* value) {
    widget->setProperty(property, value ? QVariant(QString::fromLatin1(value)) : QVariant());
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// Each row of kTypes has a name, so unlike the variants below this never clears the property.
void Theme::setTextStyle(QWidget* widget, TextStyle style) {
    restyle(widget, "textStyle", textStyleName(style));
}

void Theme::setButtonStyle(QPushButton* button, ButtonStyle style) {
    restyle(button, "buttonStyle", variantName(style));
}

// The tone selectors match labels only. Inside a banner surface the banner's own label colour
// wins, because its selector names one more element and so ranks higher.
void Theme::setTone(QLabel* label, Tone tone) {
    restyle(label, "tone", variantName(tone));
}

void Theme::setSurface(QWidget* widget, Surface surface) {
    // A subclass of QWidget paints no style sheet background without this attribute. It goes off
    // again for the plain surface, so a widget can change back.
    widget->setAttribute(Qt::WA_StyledBackground, surface != Surface::plain);
    restyle(widget, "surface", variantName(surface));
}

void Theme::setIconButtonStyle(QToolButton* button, IconButtonStyle style) {
    restyle(button, "iconButtonStyle", variantName(style));
}

// One property holds the state, so setting the error look replaces the read-only one and the
// reverse; a field cannot show both.
void Theme::setFieldStyle(QLineEdit* field, FieldStyle style) {
    restyle(field, "fieldStyle", variantName(style));
}

// The default panel is rounded by kDialogRadius, an alert by 28 pixels, and a sheet at its top
// corners only, since its lower edge meets the window's.
void Theme::setPanelShape(QFrame* panel, PanelShape shape) {
    restyle(panel, "panelShape", variantName(shape));
}

QString Theme::cssColor(const QColor& color) {
    return rgba(color);
}

QPalette Theme::palette() const {
    QPalette p;
    const QColor surface = color(ColorRole::surface);
    const QColor onSurface = color(ColorRole::onSurface);
    const QColor variant = color(ColorRole::surfaceVariant);
    const QColor onVariant = color(ColorRole::onSurfaceVariant);
    // Active and inactive get the same colours, so a window does not change its look when it loses
    // the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, surface);
        p.setColor(group, QPalette::WindowText, onSurface);
        p.setColor(group, QPalette::Base, surface);
        p.setColor(group, QPalette::AlternateBase, variant);
        p.setColor(group, QPalette::Text, onSurface);
        p.setColor(group, QPalette::Button, variant);
        p.setColor(group, QPalette::ButtonText, onSurface);
        p.setColor(group, QPalette::BrightText, color(ColorRole::error));
        p.setColor(group, QPalette::Highlight, color(ColorRole::primary));
        p.setColor(group, QPalette::HighlightedText, color(ColorRole::onPrimary));
        p.setColor(group, QPalette::Link, color(ColorRole::primary));
        p.setColor(group, QPalette::LinkVisited, color(ColorRole::primary));
        p.setColor(group, QPalette::PlaceholderText, onVariant);
        p.setColor(group, QPalette::ToolTipBase, color(ColorRole::inverseSurface));
        p.setColor(group, QPalette::ToolTipText, color(ColorRole::inverseOnSurface));
        p.setColor(group, QPalette::Light, surface.lighter(110));
        p.setColor(group, QPalette::Midlight, variant);
        p.setColor(group, QPalette::Mid, color(ColorRole::outlineVariant));
        p.setColor(group, QPalette::Dark, color(ColorRole::outline));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 77));
    }
    // Disabled parts keep the normal ground, while fills and texts become onSurface at 12 and 38
    // percent. Being translucent, they fade towards whatever lies behind them.
    p.setColor(QPalette::Disabled, QPalette::Window, surface);
    p.setColor(QPalette::Disabled, QPalette::Base, surface);
    p.setColor(QPalette::Disabled, QPalette::Button, withAlpha(onSurface, 0.12));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText, QPalette::Link}) {
        p.setColor(QPalette::Disabled, role, withAlpha(onSurface, 0.38));
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(onSurface, 0.12));
    return p;
}

// Style sheets take images only from files: the check box glyphs are drawn from the icon font into the
// glyph cache once, and found there by every later start.
QString Theme::indicatorImage(const QString& glyph, ColorRole role) const {
    // The colour comes from this theme, so light and dark each ask for their own image. The result
    // is placed in url(...) by styleSheet().
    return GlyphCache::imageFile(glyph, color(role), 20, 2.0);
}

// Each block numbers its placeholders from %1, and every arg() call fills the lowest numbers still
// open, so the calls have to follow the numbering. In the first button block two single calls fill
// %1 and %2, then one call with ten strings fills %3 to %12. Adding a colour in the middle means
// renumbering that block.
QString Theme::styleSheet() const {
    const auto c = [this](ColorRole role) { return rgba(color(role)); };
    const QString onSurface = c(ColorRole::onSurface);
    // Hover and pressed are thin layers of the text colour, so one value suits any ground. Filled
    // and tonal buttons shift their own fill instead: darker() with a factor below 100 brightens,
    // so 80 and 70 lighten the tonal button in the dark theme, while 104 and 108 darken it in the
    // light one.
    const QString hover = rgba(withAlpha(color(ColorRole::onSurface), 0.08));
    const QString pressed = rgba(withAlpha(color(ColorRole::onSurface), 0.12));
    // The same 38 and 12 percent as in palette(); change them together, or disabled parts drawn
    // from the palette will differ from those drawn by the sheet.
    const QString disabledText = rgba(withAlpha(color(ColorRole::onSurface), 0.38));
    const QString disabledFill = rgba(withAlpha(color(ColorRole::onSurface), 0.12));
    const QString primaryHover = rgba(withAlpha(color(ColorRole::primary), 0.08));
    const QString primaryPressed = rgba(withAlpha(color(ColorRole::primary), 0.12));

    // Order matters below: between two selectors of equal rank the later rule wins, and a property
    // or a state outranks a bare type name.
    QString css;
    // The type scale, named by the textStyle property.
    for (const TypeSpec& spec : kTypes) {
        // titleLarge gives *[textStyle="titleLarge"] { font-size: 22px; font-weight: 400; }. The
        // property ranks above a plain type, so a text style set on a button beats the 14 pixels
        // of the QPushButton rule even though that comes later.
        css += QStringLiteral("*[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; }\n")
                   .arg(QLatin1String(spec.name))
                   .arg(spec.pixels)
                   .arg(spec.weight);
    }
    // The first rule gives every widget the normal text colour, and the tones override it by their
    // property. The brand tone is not a role, so it is the same green in both themes.
    css += QStringLiteral(R"(
QWidget { color: %1; }
QLabel[tone="secondary"] { color: %2; }
QLabel[tone="error"] { color: %3; }
QLabel[tone="primary"] { color: %4; }
QLabel[tone="brand"] { color: %5; }
QLabel { background: transparent; }
QToolTip { color: %6; background: %7; border: none; border-radius: 4px; padding: 4px 8px; }
)")
               .arg(onSurface, c(ColorRole::onSurfaceVariant), c(ColorRole::error), c(ColorRole::primary),
                    rgba(brandGreen()), c(ColorRole::inverseOnSurface), c(ColorRole::inverseSurface));

    // Buttons: fully rounded, label large. Filled, tonal, outlined, text and destructive variants.
    css += QStringLiteral(R"(
QPushButton { font-size: 14px; font-weight: 500; min-height: %1px; max-height: %1px; padding: 0 24px;
    border-radius: %2px; border: none; background: %3; color: %4; }
QPushButton:hover { background: %5; }
QPushButton:pressed { background: %6; }
QPushButton:disabled { background: %7; color: %8; }
QPushButton:focus { outline: none; }
QPushButton[buttonStyle="filled"] { background: %9; color: %10; }
QPushButton[buttonStyle="filled"]:hover { background: %11; }
QPushButton[buttonStyle="filled"]:pressed { background: %12; }
QPushButton[buttonStyle="filled"]:disabled { background: %7; color: %8; }
)")
               .arg(kButtonHeight)
               .arg(kButtonHeight / 2)
               .arg(c(ColorRole::secondaryContainer), c(ColorRole::onSecondaryContainer),
                    rgba(color(ColorRole::secondaryContainer).darker(dark_ ? 80 : 104)),
                    rgba(color(ColorRole::secondaryContainer).darker(dark_ ? 70 : 108)), disabledFill, disabledText,
                    c(ColorRole::primary), c(ColorRole::onPrimary),
                    rgba(color(ColorRole::primary).lighter(dark_ ? 108 : 115)),
                    rgba(color(ColorRole::primary).lighter(dark_ ? 115 : 130)));
    // These variants replace only what differs from the base button; height and rounding still
    // come from there. The focus ring has to stay below them: QPushButton:focus ranks the same as
    // the outlined and danger selectors, so its 2-pixel border replaces their 1-pixel one only by
    // coming later.
    css += QStringLiteral(R"(
QPushButton[buttonStyle="text"] { background: transparent; color: %1; padding: 0 12px; }
QPushButton[buttonStyle="text"]:hover { background: %2; }
QPushButton[buttonStyle="text"]:pressed { background: %3; }
QPushButton[buttonStyle="text"]:disabled { background: transparent; color: %4; }
QPushButton[buttonStyle="outlined"] { background: transparent; color: %1; border: 1px solid %5; }
QPushButton[buttonStyle="outlined"]:hover { background: %2; }
QPushButton[buttonStyle="outlined"]:pressed { background: %3; }
QPushButton[buttonStyle="danger"] { background: transparent; color: %6; border: 1px solid %7; }
QPushButton[buttonStyle="danger"]:hover { background: %8; }
QPushButton[buttonStyle="link"] { background: transparent; color: %1; padding: 0 4px; text-decoration: underline;
    font-weight: 400; }
QPushButton[buttonStyle="link"]:hover { background: %2; }
)")
               .arg(c(ColorRole::primary), primaryHover, primaryPressed, disabledText, c(ColorRole::outline),
                    c(ColorRole::error), c(ColorRole::outlineVariant), c(ColorRole::errorContainer));
    // Keyboard focus: a 2-pixel primary ring on every button and field.
    css += QStringLiteral(R"(
QPushButton:focus, QToolButton:focus, QCheckBox:focus, QComboBox:focus { border: 2px solid %1; }
)")
               .arg(c(ColorRole::primary));

    // Icon buttons: a 40 × 40 target with a circular state layer. A field's own side buttons (the clear
    // button) are sized and centred by the field; the 40-pixel minimum pushed them below its middle.
    css += QStringLiteral(R"(
QToolButton { border: none; background: transparent; border-radius: %1px; min-width: %2px; min-height: %2px;
    max-width: %2px; max-height: %2px; padding: 0; }
QToolButton:hover { background: %3; }
QToolButton:pressed { background: %4; }
QToolButton[iconButtonStyle="disc"] { background: %5; border-radius: 30px; min-width: 60px; max-width: 60px;
    min-height: 60px; max-height: 60px; }
QToolButton[iconButtonStyle="disc"]:hover { background: %6; }
QLineEdit QToolButton { min-width: 0; min-height: 0; max-width: 16777215px; max-height: 16777215px;
    border-radius: 0; }
QLineEdit QToolButton:hover, QLineEdit QToolButton:pressed { background: transparent; }
)")
               .arg(kIconButtonSize / 2)
               .arg(kIconButtonSize)
               .arg(hover, pressed, onSurface, rgba(withAlpha(color(ColorRole::onSurface), 0.85)));

    // Fields: outlined, radius 4, body large; the error state colours the border.
    css += QStringLiteral(R"(
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDateTimeEdit { font-size: 16px; background: %1; color: %2;
    border: 1px solid %3; border-radius: %4px; padding: 0 12px; selection-background-color: %5;
    selection-color: %6; }
QLineEdit { min-height: %7px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid %5; }
QLineEdit:disabled { color: %8; border-color: %9; }
QLineEdit[fieldStyle="error"] { border: 2px solid %10; }
QLineEdit[fieldStyle="readOnly"] { border: none; border-bottom: 1px solid %11; border-radius: 0; padding: 0 4px;
    background: transparent; }
QTextBrowser { border: none; background: transparent; padding: 0; }
)")
               .arg(c(ColorRole::surface), onSurface, c(ColorRole::outline))
               .arg(kFieldRadius)
               .arg(c(ColorRole::primary), c(ColorRole::onPrimary))
               .arg(kFieldHeight)
               .arg(disabledText, disabledFill, c(ColorRole::error), c(ColorRole::outlineVariant));

    // Drop-downs.
    css += QStringLiteral(R"(
QComboBox { font-size: 14px; min-height: %1px; border: 1px solid %2; border-radius: %3px; padding: 0 12px;
    background: %4; color: %5; min-width: 160px; }
QComboBox:hover { background: %6; }
QComboBox QAbstractItemView { background: %7; color: %5; border: 1px solid %8; selection-background-color: %9;
    selection-color: %10; outline: none; padding: 4px; }
)")
               .arg(kButtonHeight)
               .arg(c(ColorRole::outline))
               .arg(kFieldRadius)
               .arg(c(ColorRole::surface), onSurface, hover, c(ColorRole::surface), c(ColorRole::outlineVariant),
                    c(ColorRole::secondaryContainer), c(ColorRole::onSecondaryContainer));

    // Check boxes, progress bars, scroll bars, menus, dividers.
    css += QStringLiteral(R"(
QCheckBox { spacing: 8px; background: transparent; border: 2px solid transparent; border-radius: 4px; padding: 2px; }
QCheckBox:hover { color: %1; }
QCheckBox::indicator { width: 20px; height: 20px; }
QProgressBar { border: none; background: %2; border-radius: 2px; max-height: 4px; min-height: 4px; }
QProgressBar::chunk { background: %1; border-radius: 2px; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: %3; border-radius: 5px; min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: %3; border-radius: 5px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QMenu { background: %4; color: %5; border: 1px solid %3; border-radius: 8px; padding: 8px 0; }
QMenu::item { padding: 8px 24px; font-size: 14px; }
QMenu::item:selected { background: %6; }
QMenu::item:disabled { color: %7; }
QMenu::separator { height: 1px; background: %3; margin: 4px 0; }
QFrame[surface="divider"] { background: %3; border: none; min-height: 1px; max-height: 1px; }
)")
               .arg(c(ColorRole::primary), c(ColorRole::secondaryContainer), c(ColorRole::outlineVariant),
                    c(ColorRole::surface), onSurface, hover, disabledText);

    // The image paths go in through one arg() call, which replaces all markers in a single pass,
    // so a path that happens to contain something like %2 is not filled in again.
    css += QStringLiteral(R"(
QCheckBox::indicator:unchecked { image: url(%1); }
QCheckBox::indicator:checked { image: url(%2); }
QCheckBox::indicator:disabled { image: url(%3); }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 32px; border: none; }
QComboBox::down-arrow { image: url(%4); width: 24px; height: 24px; }
)")
               .arg(indicatorImage(QStringLiteral("check_box_outline_blank"), ColorRole::onSurfaceVariant),
                    indicatorImage(QStringLiteral("check_box"), ColorRole::primary),
                    indicatorImage(QStringLiteral("check_box_outline_blank"), ColorRole::outlineVariant),
                    indicatorImage(QStringLiteral("arrow_drop_down"), ColorRole::onSurfaceVariant));

    // Surfaces the screens share: pages, tiles, the information banner.
    css += QStringLiteral(R"(
QWidget[surface="banner"] { background: %2; border-radius: 12px; }
QWidget[surface="banner"] QLabel { color: %3; }
QWidget[surface="tile"] { background: %1; border-radius: 12px; }
QWidget[surface="page"] { background: %4; }
)")
               .arg(c(ColorRole::surfaceVariant), c(ColorRole::tertiaryContainer), c(ColorRole::onTertiaryContainer),
                    c(ColorRole::surface));

    // Overlays: dialog panels, alerts, sheets; toasts, the mask's message and the snack bar.
    css += QStringLiteral(R"(
QFrame#overlayPanel { background: %1; border-radius: %2px; }
QFrame#overlayPanel[panelShape="alert"] { border-radius: 28px; }
QFrame#overlayPanel[panelShape="sheet"] { border-radius: 0; border-top-left-radius: %3px; border-top-right-radius: %3px; }
QFrame#sheetHandle { background: %4; border-radius: 2px; }
QLabel#toast, QLabel#busyMaskMessage { background: %5; color: #FFFFFF; border-radius: 8px; padding: 10px 16px;
    font-size: 14px; }
QFrame#snackBar { background: %6; border-radius: 0; }
QFrame#snackBar QLabel { color: %7; font-size: 14px; }
QFrame#snackBar QPushButton#snackBarAction { background: transparent; border: none; border-radius: 4px; color: %8;
    font-size: 14px; font-weight: 600; padding: 4px 12px; min-height: 28px; max-height: 28px; }
QFrame#snackBar QPushButton#snackBarAction:hover { background: rgba(128, 128, 128, 40); }
)")
               .arg(c(ColorRole::surface))
               .arg(kDialogRadius)
               .arg(kSheetRadius)
               .arg(c(ColorRole::outlineVariant), rgba(toastBackground()), c(ColorRole::inverseSurface),
                    c(ColorRole::inverseOnSurface), c(ColorRole::primaryContainer));
    // The last block selects by object name, so the names given to the panel, the sheet handle,
    // the toast and the snack bar are part of the contract: a renamed object loses its look. A
    // name also outranks properties, so a snack bar label stays at 14 pixels whatever text style
    // it carries.
    return css;
}

} // namespace orbit
