#include "ui/app_style.h"

#include "ui/caption_keys.h"
#include "ui/cut_figures.h"
#include "ui/kit_texts.h"
#include "ui/line_start.h"
#include "ui/message_box.h"
#include "ui/screen_placement.h"
#include "ui/wheel_guard.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTranslator>
#include <QWidget>

#include <array>

namespace vartash::ui {

QFont persianFont(int pointSize) {
    QFont font(QString::fromLatin1(kPersianFontFamily), pointSize);
    font.setFamilies({QString::fromLatin1(kPersianFontFamily), QString::fromLatin1(kPersianFontFallback)});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

namespace {

// A caption as the program shows it: shortcut marks dropped, a doubled "&&" read as one "&".
QString withoutShortcutMarks(const QString &caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) shown += caption[++i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

// Fusion without shortcut underlines: the underline is drawn as a separate text run, which breaks the joining of
// Persian letters ("ج ستجو"); Alt with the letter still works.
class PersianStyle : public QProxyStyle {
public:
    PersianStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_UnderlineShortcut) return 0;
        // A right-to-left button with an icon draws its caption against its far edge, cutting "خیر" and "تأیید";
        // the boxes' buttons are plain captions, centred.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        // A menu is as wide as its captions without their "&", but Fusion shortens the caption it draws to that
        // width counting the "&" as a letter, so the widest entry lost its middle ("درباره...مه(Z)").
        if (element == CE_MenuItem) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
                item && item->text.contains(QLatin1Char('&'))) {
                QStyleOptionMenuItem shown(*item);
                shown.text = withoutShortcutMarks(item->text);
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Draws the texts of one widget left to right: a painter of a right-to-left program reads "/tmp/x" as "tmp/x/".
class LeftToRightTextStyle : public QProxyStyle {
public:
    LeftToRightTextStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextForceLeftToRight, palette, enabled, text, textRole);
    }
};

// A box or dialog of Qt's own: those Qt's static functions show, and those Qt opens itself (a file dialog's question
// before a file is replaced).
bool isQtBox(const QObject *object) {
    return qobject_cast<const QMessageBox *>(object) || qobject_cast<const QFileDialog *>(object) ||
           qobject_cast<const QInputDialog *>(object) || object->inherits("QAbstractPrintDialog") ||
           object->inherits("QPageSetupDialog");
}

// Turns the path widgets of every file dialog left to right as it is shown, lays out the paths of every message box
// on lines of their own, and opens every box of Qt's above every window of the program, as the program's own boxes
// open (a box shown by code that cannot reach the kit's boxes included).
class ShownBoxes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) keepPathsLeftToRight(dialog);
            // A message box's paths too, before the box measures its text.
            if (auto *box = qobject_cast<QMessageBox *>(watched)) keepLeftToRightLinesWhole(*box);
            // Shown but not yet on the screen: its window is placed before it appears. A box readied before it was
            // shown stays with the window it was readied for (a message the main window receives opens above the
            // window the user is in, not above its parent, which may stand under that window).
            if (auto *widget = static_cast<QWidget *>(watched); widget->isWindow() && isQtBox(widget)) {
                QWidget *readiedFor = tiedForThisOpening(widget);
                openAboveEveryWindow(widget, readiedFor ? readiedFor : widget->parentWidget());
            }
        }
        return false;
    }
};

constexpr const char *kPathStyle = "vartashPathStyle";

// The office's word for No is "خیر"; Qt's translation says "نه". Asked before Qt's own translation.
class OfficeButtonWords : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QPlatformTheme") != 0) return {};
        if (qstrcmp(sourceText, "&No") == 0) return QStringLiteral("&خیر");
        if (qstrcmp(sourceText, "No to All") == 0) return QStringLiteral("خیر برای همه");
        return {};
    }
};

} // namespace

bool installPersianQtTranslation(QCoreApplication &app) {
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new OfficeButtonWords(translator));
    installed = translator;
    return true;
}

void keepPathsLeftToRight(QFileDialog *dialog) {
    if (!dialog) return;
    for (const char *name : {"lookInCombo", "fileNameEdit", "listView", "treeView"}) {
        if (auto *widget = dialog->findChild<QWidget *>(QLatin1String(name)))
            widget->setLayoutDirection(Qt::LeftToRight);
    }
    // The folder box paints its text through the style, which would still read it right to left.
    if (auto *folder = dialog->findChild<QWidget *>(QStringLiteral("lookInCombo"));
        folder && !folder->property(kPathStyle).toBool()) {
        auto *style = new LeftToRightTextStyle;
        style->setParent(folder);
        folder->setStyle(style);
        folder->setProperty(kPathStyle, true);
    }
}

void applyApplicationStyle(QApplication &app) {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Fusion draws the same on every desktop, so themes and screenshots match what users see.
    if (!dynamic_cast<PersianStyle *>(QApplication::style())) QApplication::setStyle(new PersianStyle);
    app.setFont(persianFont());
    installPersianQtTranslation(app);
    static QPointer<ShownBoxes> shownBoxes;
    if (!shownBoxes) {
        shownBoxes = new ShownBoxes(&app);
        app.installEventFilter(shownBoxes);
    }
    installWheelGuard(app);
    // Before the line start guard, which then sees every box first: a cut figure is drawn from its start.
    installCutFigureGuard(app);
    installLineStartGuard(app);
    installScreenGuard(app);
    installWindowOpeningGuard(app);
    installCaptionKeyGuard(app);
}

std::span<const ColorTheme> colorThemes() {
    static const std::array<ColorTheme, 5> themes{{
        {1, QStringLiteral("skay"), texts::kThemeCaption1, QColor(0xE2E2E2), QColor(Qt::white), QColor(0x94BEED),
         QColor(0xEBF3FE), QColor(0xEBF3FE)},
        {2, QStringLiteral("silver"), texts::kThemeCaption2, QColor(0xDEEBFA), QColor(Qt::white), QColor(0xADADAD),
         QColor(0xF7F7F7), QColor(0xF7F7F7)},
        {3, QStringLiteral("firoze"), texts::kThemeCaption3, QColor(0xE2E2E2), QColor(Qt::white), QColor(0x5AADAD),
         QColor(0xE8FBE6), QColor(0xE8FBE6)},
        {4, QStringLiteral("ghahvei"), texts::kThemeCaption4, QColor(0x9DCECE), QColor(Qt::white), QColor(0xDC850E),
         QColor(0xFEF7ED), QColor(0xFEF2E0)},
        {5, QStringLiteral("bej"), texts::kThemeCaption5, QColor(0xC9DEF5), QColor(Qt::white), QColor(0xADA661),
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
