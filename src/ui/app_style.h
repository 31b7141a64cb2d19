// Look of the whole program: right to left, a Persian font, and the five colour themes of the main window.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <span>

class QApplication;
class QCoreApplication;
class QFileDialog;
class QWidget;

namespace vartash::ui {

// Families tried in order for Persian text; both come with fonts-noto-core.
inline constexpr const char *kPersianFontFamily = "Noto Sans Arabic";
inline constexpr const char *kPersianFontFallback = "Noto Naskh Arabic";

// The program's UI font at the given point size (the windows were designed for 9 pt).
QFont persianFont(int pointSize = 9);

// Right to left, the Persian font, Qt's own dialogs in Persian and a neutral style for every window of the run.
// Shortcut letters ("&") keep working but are drawn without an underline, which would cut a Persian word in two.
// Every box of Qt's that is shown opens above every window of the program (see openAboveEveryWindow). A figure too
// wide for its box is drawn with a cut mark, never cut so that it reads as another number (see cut_figures.h).
void applyApplicationStyle(QApplication &app);

// Loads Qt's Persian translation (standard buttons, file dialogs) once; false when it is not installed.
bool installPersianQtTranslation(QCoreApplication &app);

// File paths, sizes and dates read left to right inside a right-to-left file dialog; applyApplicationStyle does
// this for every file dialog of the run.
void keepPathsLeftToRight(QFileDialog *dialog);

// One colour theme of the main window. The group gradient always starts from white.
struct ColorTheme {
    int number;         // 1..5, the text kept in the user's `shahrstan`
    QString actionName; // objectName of the menu action choosing it
    QString caption;    // menu caption, with its accelerator
    QColor groupColor;  // category panel group
    QColor gradientBaseColor;
    QColor gradientColor;
    QColor panelsColor; // the six category panels
    QColor windowColor; // the main window itself
};

// The five themes in menu order (1 to 5).
std::span<const ColorTheme> colorThemes();

// The theme named by a stored theme text ("1".."5", exact); nullptr for anything else,
// which leaves the designed colours.
const ColorTheme *themeForText(const QString &storedThemeText);

// Dynamic property naming a widget's part in a theme: "group" or "panel".
inline constexpr const char *kThemeRoleProperty = "vartashThemeRole";
inline constexpr const char *kThemeRoleGroup = "group";
inline constexpr const char *kThemeRolePanel = "panel";

// Colours `window` with the theme, and every descendant whose kThemeRoleProperty says
// "group" (gradient from base to gradient colour over its group colour) or "panel".
void applyColorTheme(QWidget *window, const ColorTheme &theme);

} // namespace vartash::ui
