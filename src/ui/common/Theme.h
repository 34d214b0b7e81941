#pragma once

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace orbit {

enum class ColorRole {
    primary,
    onPrimary,
    primaryContainer,
    onPrimaryContainer,
    secondaryContainer,
    onSecondaryContainer,
    tertiaryContainer,
    onTertiaryContainer,
    error,
    errorContainer,
    onErrorContainer,
    surface,
    onSurface,
    surfaceVariant,
    onSurfaceVariant,
    outline,
    outlineVariant,
    inverseSurface,
    inverseOnSurface,
    scrim,
};

enum class TextStyle {
    displayLarge,
    headlineSmall,
    titleLarge,
    titleMedium,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
};

// Variants of the shared controls. Each is set through its typed setter on Theme, so a variant that does not
// exist does not compile; the style sheet is generated from the same names.
enum class ButtonStyle { tonal, filled, text, outlined, danger, link };
enum class Tone { normal, secondary, primary, error, brand };
enum class Surface { plain, page, tile, banner, divider };
enum class IconButtonStyle { standard, disc };
enum class FieldStyle { outlined, error, readOnly };
enum class PanelShape { dialog, alert, sheet };

// The visual system shared by every screen: colour roles of the green seed for light and dark, the type
// scale, shapes and spacing, and the looks of the common controls. It becomes one QPalette and one style
// sheet for the application. Screens pick variants through the typed setters below and never spell out a
// colour or a size; a look that belongs to one screen lives in that screen's file, built from color() and
// the constants here.
class Theme {
public:
    // Spacing on the 4-pixel grid and the shapes every screen shares.
    static constexpr int kSpace1 = 4;
    static constexpr int kSpace2 = 8;
    static constexpr int kSpace3 = 12;
    static constexpr int kSpace4 = 16;
    static constexpr int kSpace6 = 24;
    static constexpr int kSpace8 = 32;
    static constexpr int kPageMargin = 24;
    static constexpr int kDialogRadius = 30;
    static constexpr int kDialogMargin = 20;
    static constexpr int kDialogGap = 15;
    static constexpr int kSheetRadius = 25;
    static constexpr int kPillRadius = 25;
    static constexpr int kCardRadius = 10;
    static constexpr int kFieldRadius = 4;
    static constexpr int kRailWidth = 80;
    static constexpr int kIndicatorWidth = 56;
    static constexpr int kIndicatorHeight = 32;
    static constexpr int kIconSize = 24;
    static constexpr int kIconButtonSize = 40;
    static constexpr int kButtonHeight = 40;
    static constexpr int kFieldHeight = 48;
    static constexpr int kShadowBlur = 24;
    static constexpr int kShadowOffsetY = 8;
    static constexpr int kDialogFadeMs = 150;
    static constexpr int kSheetSlideMs = 250;

    // The theme in force; light until apply() is called.
    static const Theme& current();
    // Makes a light or dark theme current for a language and installs its palette, font and style sheet
    // on the application.
    static void apply(bool dark, const QLocale& locale);

    bool isDark() const { return dark_; }
    QColor color(ColorRole role) const;
    QFont font(TextStyle style) const;
    QString fontFamily() const { return family_; }
    QPalette palette() const;
    QString styleSheet() const;

    // Colours the product fixes whatever the theme.
    static QColor brandGreen();      // the welcome logo circle and title
    static QColor toastBackground(); // black at 60 %
    static QColor maskBackground();  // white at 1 %
    static QColor red();             // controls the product calls red
    // The opaque color that `tint` (translucent) gives laid over `ground` (opaque), as a painter blends it.
    static QColor composite(const QColor& tint, const QColor& ground);

    static void setTextStyle(QWidget* widget, TextStyle style);
    static void setButtonStyle(QPushButton* button, ButtonStyle style);
    static void setTone(QLabel* label, Tone tone);
    static void setSurface(QWidget* widget, Surface surface);
    static void setIconButtonStyle(QToolButton* button, IconButtonStyle style);
    static void setFieldStyle(QLineEdit* field, FieldStyle style);
    static void setPanelShape(QFrame* panel, PanelShape shape);

    // A colour as a style-sheet value, for the fragments screens build for their own look.
    static QString cssColor(const QColor& color);

    // The family for a language: SimHei where installed, else the Noto CJK face of the script.
    static QString familyFor(const QLocale& locale);
    static const char* textStyleName(TextStyle style);
    // The style's font size in pixels, known before any theme is applied or font loaded.
    static int pixelSize(TextStyle style);

private:
    Theme(bool dark, QString family);
    QString indicatorImage(const QString& glyph, ColorRole role) const;
    // Stores a variant as a dynamic property and re-polishes, so the style sheet picks it up at once.
    static void restyle(QWidget* widget, const char* property, const char* value);
    bool dark_ = false;
    QString family_;
};

} // namespace orbit
