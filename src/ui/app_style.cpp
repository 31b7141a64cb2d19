#include "ui/app_style.h"

#include "ui/kit_texts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPalette>
#include <QWidget>

#include <array>

namespace vartash::ui {

QFont persianFont(int pointSize) {
    QFont font(QString::fromLatin1(kPersianFontFamily), pointSize);
    font.setFamilies({QString::fromLatin1(kPersianFontFamily), QString::fromLatin1(kPersianFontFallback)});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyApplicationStyle(QApplication &app) {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Fusion draws the same on every desktop, so themes and screenshots match what users see.
    QApplication::setStyle(QStringLiteral("Fusion"));
    app.setFont(persianFont());
}

std::span<const ColorTheme> colorThemes() {
    static const std::array<ColorTheme, 5> themes{{
        {1, QStringLiteral("skay"), texts::themeCaption1(), QColor(0xE2E2E2), QColor(Qt::white), QColor(0x94BEED),
         QColor(0xEBF3FE), QColor(0xEBF3FE)},
        {2, QStringLiteral("silver"), texts::themeCaption2(), QColor(0xDEEBFA), QColor(Qt::white), QColor(0xADADAD),
         QColor(0xF7F7F7), QColor(0xF7F7F7)},
        {3, QStringLiteral("firoze"), texts::themeCaption3(), QColor(0xE2E2E2), QColor(Qt::white), QColor(0x5AADAD),
         QColor(0xE8FBE6), QColor(0xE8FBE6)},
        {4, QStringLiteral("ghahvei"), texts::themeCaption4(), QColor(0x9DCECE), QColor(Qt::white), QColor(0xDC850E),
         QColor(0xFEF7ED), QColor(0xFEF2E0)},
        {5, QStringLiteral("bej"), texts::themeCaption5(), QColor(0xC9DEF5), QColor(Qt::white), QColor(0xADA661),
         QColor(0xEBE9D8), QColor(0xEBE9D8)},
    }};
    return themes;
}

const ColorTheme *themeForText(const QString &storedThemeText) {
    for (const ColorTheme &theme : colorThemes()) {
        if (storedThemeText == QString::number(theme.number)) return &theme;
    }
    return nullptr;
}

static void setBackground(QWidget *widget, const QBrush &brush) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void applyColorTheme(QWidget *window, const ColorTheme &theme) {
    if (!window) return;
    setBackground(window, theme.windowColor);
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const QString role = child->property(kThemeRoleProperty).toString();
        if (role == QLatin1String(kThemeRoleGroup)) {
            // The gradient runs top to bottom over the group; its colour shows beyond the gradient.
            QLinearGradient gradient(0, 0, 0, 1);
            gradient.setCoordinateMode(QGradient::ObjectMode);
            gradient.setColorAt(0, theme.gradientBaseColor);
            gradient.setColorAt(1, theme.gradientColor);
            QPalette palette = child->palette();
            palette.setColor(QPalette::Base, theme.groupColor);
            palette.setBrush(QPalette::Window, QBrush(gradient));
            child->setPalette(palette);
            child->setAutoFillBackground(true);
            child->setProperty("vartashThemeGroupColor", theme.groupColor);
        } else if (role == QLatin1String(kThemeRolePanel)) {
            setBackground(child, theme.panelsColor);
        }
    }
    window->setProperty("vartashThemeNumber", theme.number);
}

} // namespace vartash::ui
