// Every template of the program laid out with the widest values its cells can be handed: no printed text is
// cut at its cell's edge and no amount or code is broken over two lines.
#include "report_test_support.h"
#include "template_fields.h"
#include "word_processor_cells.h"

#include "db/schema.h"
#include "common/bidi_text.h"
#include "report/page_painter.h"
#include "report/report_export.h"
#include "report/report_preview.h"
#include "report/report_value.h"

#include <QDir>
#include <QDirIterator>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace vartash;
using namespace vartash::report;
using namespace vartash::report::test;

namespace {

QString describe(const UnfitText &u) {
    return QStringLiteral("  %1 p%2 at %3,%4 %5x%6 mm: \"%7\"")
        .arg(u.kind == UnfitText::Cut ? QStringLiteral("cut") : QStringLiteral("split"))
        .arg(u.page + 1)
        .arg(u.rect.x(), 0, 'f', 1)
        .arg(u.rect.y(), 0, 'f', 1)
        .arg(u.rect.width(), 0, 'f', 1)
        .arg(u.rect.height(), 0, 'f', 1)
        .arg(u.text.left(60));
}

// Templates whose columns are still narrower than the widest values of their fields, or whose one-page form
// runs past the page's bottom with its longest titles. Each must still fail here, so the list only shrinks as
// their layouts are mended.
const QSet<QString> kStillNarrow = {};

} // namespace

TEST(TemplateFit, everyTemplateHoldsTheWidestValuesOfItsFields) {
    const QStringList paths = templatePaths();
    ASSERT_GE(paths.size(), 100) << "the templates of every subsystem are compiled into this test";
    // VARTASH_FIT_PICTURES=<folder> writes each laid-out page as a picture, to look at.
    const QString pictures = qEnvironmentVariable("VARTASH_FIT_PICTURES");
    QStringList failures;
    for (const QString &path : paths) {
        const ReportDocument document = widestDocument(path);
        if (!pictures.isEmpty()) {
            const QString base = QString(path).remove(0, 2).replace(u'/', u'_');
            for (int p = 0; p < qMin(2, int(document.pages.size())); ++p)
                renderPageImage(document.pages.at(p), 100)
                    .save(QDir(pictures).filePath(base + QStringLiteral("_%1.png").arg(p + 1)));
        }
        if (document.unfitTexts.isEmpty()) {
            EXPECT_FALSE(kStillNarrow.contains(path)) << path.toStdString() << " fits now: take it off the list";
            continue;
        }
        // VARTASH_FIT_LIST=1 lists every template that does not fit, and each of its texts that does not.
        if (qEnvironmentVariableIsSet("VARTASH_FIT_LIST")) {
            qInfo().noquote() << "NARROW" << path;
            for (const UnfitText &u : document.unfitTexts) qInfo().noquote() << "UNFIT" << path << describe(u);
        }
        if (kStillNarrow.contains(path)) continue;
        QString failure = path;
        for (int i = 0; i < qMin(8, int(document.unfitTexts.size())); ++i)
            failure += u'\n' + describe(document.unfitTexts.at(i));
        if (document.unfitTexts.size() > 8)
            failure += QStringLiteral("\n  ... %1 in all").arg(document.unfitTexts.size());
        failures << failure;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << paths.size() << " templates do not fit:\n"
                                    << failures.join(u'\n').toStdString();
}

namespace {

// A text that reads as a figure: an amount, a count, a share, a code or a date of digits.
bool isFigureText(const QString &text) {
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9,./]*%?$"));
    return figure.match(text).hasMatch();
}

int digitCount(const QString &text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }));
}

// Where a printed figure is not drawn whole at `dpi`: a line wider than the box the painter draws it in (its letters
// past the box are cut off), or letters above or below the cell. Empty when it is drawn whole.
QString figureDrawnWithin(const PageElement &e, double dpi) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QFont font(makeFont(e.font), &device);
    const double px = dpi / 25.4;
    // A text turned a quarter reads along its cell's height.
    const bool turned = qAbs(std::fmod(e.rotation, 180.0)) > 45.0;
    const QSizeF size = turned ? e.rect.size().transposed() : e.rect.size();
    const QRectF cell(0.0, 0.0, size.width() * px, size.height() * px);
    const QVector<QRectF> boxes = textLineBoxes(e, cell, px);
    // Letters may touch the frame by a hair, or by half a pixel of a coarse screen.
    const double tolerance = qMax(0.05 * px, 0.5);
    for (int i = 0; i < e.lines.size(); ++i) {
        const QString &line = e.lines.at(i);
        // The painter's font on the device, or where its pixel size is rounded up past the box, the one below.
        QFontMetricsF metrics(font, &device);
        const QRectF &box = boxes.at(i);
        if (metrics.horizontalAdvance(line) > box.width() + 0.01)
            metrics = QFontMetricsF(fontBelowOnDevice(font, &device), &device);
        const double width = metrics.horizontalAdvance(line);
        if (width > box.width() + 0.01)
            return QStringLiteral("\"%1\" is %2 mm wide in a box of %3 mm at %4 dpi")
                .arg(line)
                .arg(width / px, 0, 'f', 2)
                .arg(box.width() / px, 0, 'f', 2)
                .arg(dpi);
        const double baseline =
            box.top() + (box.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        const QRectF ink = metrics.tightBoundingRect(line).translated(0.0, baseline);
        if (ink.top() < cell.top() - tolerance || ink.bottom() > cell.bottom() + tolerance)
            return QStringLiteral("\"%1\" stands %2..%3 mm in a cell %4 mm high at %5 dpi")
                .arg(line)
                .arg(ink.top() / px, 0, 'f', 2)
                .arg(ink.bottom() / px, 0, 'f', 2)
                .arg(cell.height() / px, 0, 'f', 2)
                .arg(dpi);
    }
    return {};
}

bool isMarked(const ReportDocument &document, int page, const PageElement &e) {
    return std::any_of(document.unfitTexts.begin(), document.unfitTexts.end(), [&](const UnfitText &u) {
        return u.kind == UnfitText::Marked && u.page == page && u.text == e.text && u.rect == e.rect;
    });
}

} // namespace

// Every template laid out with rows of 16, 17 and 18 digits and their sums: each printed figure is drawn whole,
// every digit of it inside its cell on the screen, on paper and in files, on one line or broken after a thousands
// separator; only a figure of more than 18 digits may stand as a marker, listed for the preview. Figures are
// measured with the font they are printed in, at the resolutions of the preview, the pictures and the printer.
// Laid out a half of the templates at a time, as two entries.
constexpr int kFigureShards = 2;
class TemplateFigures : public ::testing::TestWithParam<int> {};

TEST_P(TemplateFigures, everyFigureOfUpToEighteenDigitsPrintsWhole) {
    const QStringList paths = templateShard(GetParam(), kFigureShards);
    QStringList failures;
    int figures = 0;
    int widest = 0;  // figures of at least as many digits as the rows
    int broken = 0;  // figures printed on more than one line
    int smaller = 0; // figures set below the smallest size of texts
    int stopped = 0; // layouts stopped by a sum past the 64-bit range
    for (const int digits : {16, 17, 18}) {
        for (const QString &path : paths) {
            const ReportDocument document = widestDocument(path, digits);
            // VARTASH_FIT_PICTURES=<folder> writes each laid-out page as a picture, to look at.
            const QString pictures = qEnvironmentVariable("VARTASH_FIT_PICTURES");
            for (int p = 0; !pictures.isEmpty() && p < qMin(2, int(document.pages.size())); ++p)
                renderPageImage(document.pages.at(p), 150)
                    .save(QDir(pictures).filePath(QString(path).remove(0, 2).replace(u'/', u'_') +
                                                  QStringLiteral("_%1d_%2.png").arg(digits).arg(p + 1)));
            // Sums past the 64-bit range stop such a report before it is shown: it prints no figure.
            if (!document.errors.isEmpty()) {
                ++stopped;
                if (qEnvironmentVariableIsSet("VARTASH_FIT_LIST"))
                    qInfo().noquote() << "STOPPED" << path << digits << document.errors.join(u' ');
                continue;
            }
            for (int p = 0; p < document.pages.size(); ++p) {
                for (const PageElement &e : document.pages.at(p).elements) {
                    if (e.kind != PageElement::Text || !isFigureText(e.text)) continue;
                    // Digits in a cell without a figure format are a code, printed as a text: the code tests see to it.
                    if (isWholeText(e.text) && e.numberFormat.isEmpty()) continue;
                    ++figures;
                    const int n = digitCount(e.text);
                    if (n >= digits) ++widest;
                    if (e.lines.size() > 1) ++broken;
                    if (e.font.sizePt < 6.5) ++smaller;
                    const QString where = QStringLiteral("%1 (%2 digits) p%3 \"%4\" in %5 %6pt%7")
                                              .arg(path)
                                              .arg(digits)
                                              .arg(p + 1)
                                              .arg(e.text, e.font.family)
                                              .arg(e.font.sizePt)
                                              .arg(e.font.bold ? QStringLiteral(" bold") : QString());
                    if (n > 18 && isMarked(document, p, e)) continue;
                    if (e.lines.join(QString()) != e.text) {
                        failures << where + QStringLiteral(" printed as \"%1\"").arg(e.lines.join(u'|'));
                        continue;
                    }
                    for (const double dpi : {600.0, 300.0, 150.0, 96.0, 72.0}) {
                        const QString fault = figureDrawnWithin(e, dpi);
                        if (fault.isEmpty()) continue;
                        failures << where + QStringLiteral(": ") + fault;
                        break;
                    }
                }
            }
        }
    }
    // VARTASH_FIT_LIST=1 lists every figure not drawn whole.
    if (qEnvironmentVariableIsSet("VARTASH_FIT_LIST"))
        for (const QString &failure : std::as_const(failures)) qInfo().noquote() << "UNFIT" << failure;
    EXPECT_GT(widest, 1000 / kFigureShards) << "the rows and sums of 16 to 18 digits are printed";
    qInfo().noquote() << figures << "figures," << widest << "as wide as their rows," << broken << "broken," << smaller
                      << "set smaller;" << stopped << "layouts stopped by a sum out of range";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " figures not drawn whole, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

// Amounts handed over as texts (an ODBC installation delivers decimals so) to the cells that format them print in
// every template as the same amounts handed over as numbers: the same figures, on the same lines, at the same sizes
// and places, none cut. The wide report's plan credit printed 18 digits as a text at 6.5 pt cut at both edges, as a
// number at 5 pt. (A text of digits in a cell without a figure format is a code, and prints as a text.)
INSTANTIATE_TEST_SUITE_P(First, TemplateFigures, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, TemplateFigures, ::testing::Values(1));

TEST(TemplateAmountsAsTexts, printAsTheNumbersDo) {
    QStringList failures;
    for (const QString &path : templatePaths()) {
        const ReportDocument numbers = widestDocument(path, 18);
        const ReportDocument texts = widestDocument(path, 18, true);
        EXPECT_EQ(texts.errors, numbers.errors) << path.toStdString();
        const QStringList a = numbers.dump().split(u'\n'), b = texts.dump().split(u'\n');
        for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
            if (a.value(i) == b.value(i)) continue;
            failures << QStringLiteral("%1:\n  as numbers %2\n  as texts   %3").arg(path, a.value(i), b.value(i));
            break;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " templates print amounts as texts otherwise, the first:\n"
                                    << failures.mid(0, 10).join(u'\n').toStdString();
}

namespace {

// Every band of a template, its groups' headers and footers among them.
QVector<const TemplateBand *> bandsOf(const ReportTemplate &t) {
    QVector<const TemplateBand *> bands;
    for (const std::optional<TemplateBand> *band :
         {&t.reportTitle, &t.pageHeader, &t.columnHeader, &t.master, &t.summary, &t.pageFooter, &t.overlay})
        if (*band) bands << &**band;
    for (const TemplateGroup &group : t.groups) {
        if (group.header) bands << &*group.header;
        if (group.footer) bands << &*group.footer;
    }
    return bands;
}

// The fields (in lower case) a template shows alone in a cell without a figure format, as "[cod]", "[posti_3]" and
// "[masolin.sal]" do, but for those it also formats as figures elsewhere, where the same digits print as a figure.
QSet<QString> codeFields(const ReportTemplate &t) {
    static const QRegularExpression plainField(QStringLiteral("^\\s*\\$?(?:\\w+\\.)?(\\w+)\\s*$"));
    static const QRegularExpression name(QStringLiteral("\\w+"));
    QSet<QString> plain, figures;
    for (const TemplateBand *band : bandsOf(t)) {
        for (const TemplateItem &item : band->items) {
            if (item.kind != TemplateItem::Text) continue;
            if (item.format.showsFigures()) {
                for (const TextPart &part : item.parts) {
                    auto names = name.globalMatch(part.expression.source());
                    while (names.hasNext()) figures << names.next().captured().toLower();
                }
            } else if (item.parts.size() == 1 && !item.parts.first().expression.isNull()) {
                const QRegularExpressionMatch m = plainField.match(item.parts.first().expression.source());
                if (m.hasMatch()) plain << m.captured(1).toLower();
            }
        }
    }
    return plain - figures;
}

// Whether the digits of `e` are wider than its cell at the smallest size a code is set at, 3.5 pt without its
// weight, measured in the cell's face at 600 dpi: the cell's padding of 0.6 mm a side and the millimetre a line keeps
// spare are not room for digits.
bool tooWideAtTheSmallestSize(const PageElement &e) {
    constexpr double kDpi = 600.0;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(kDpi / 0.0254));
    device.setDotsPerMeterY(qRound(kDpi / 0.0254));
    FontShape smallest = e.font;
    smallest.sizePt = 3.5;
    smallest.bold = false;
    const QFont font(makeFont(smallest), &device);
    const double width = QFontMetricsF(font, &device).horizontalAdvance(e.text) / (kDpi / 25.4);
    return width > e.rect.width() - 2 * 0.6 - 1.0 - 0.05;
}

// Where a cell that shows the text `code` does not print its digits: a marker in their place, or lines that are not
// the text; `whole`, also digits cut at the cell's edges or broken over lines. Empty when it prints them.
QString codeFault(const ReportDocument &document, int page, const PageElement &e, bool whole = false) {
    if (isMarked(document, page, e)) return QStringLiteral("listed as marked");
    for (const QString &line : e.lines)
        if (!line.isEmpty() && line.count(u'#') == line.size()) return QStringLiteral("printed as \"%1\"").arg(line);
    if (e.lines.join(QString()) != e.text) return QStringLiteral("printed as \"%1\"").arg(e.lines.join(u'|'));
    if (!whole) return {};
    for (const UnfitText &u : document.unfitTexts)
        if (u.page == page && u.text == e.text && u.rect == e.rect)
            return QStringLiteral("%1 at %2 pt")
                .arg(u.kind == UnfitText::Cut ? QStringLiteral("cut") : QStringLiteral("broken inside its digits"))
                .arg(e.font.sizePt);
    if (e.lines.size() != 1) return QStringLiteral("on %1 lines").arg(e.lines.size());
    return {};
}

// The digits of the longest code a field holds: a text column's stored width (up to the 13 digits of the longest
// heading codes), ten where the database keeps the code as a number (a heading's, a source's, a row's); none for a
// title, a date or a share, which are not codes.
int codeLength(const QString &templateName, const QString &field) {
    int width = 0;
    switch (kindOf(templateName, field, FieldUse{}, &width)) {
    case FieldKind::Code:
        return qBound(1, width, 13);
    case FieldKind::Count:
    case FieldKind::Amount:
        return 10;
    default:
        return 0;
    }
}

} // namespace

// Every compiled-in template, each field it shows alone in a cell without a figure format handed 13 digits as a text
// and as a number (a code: a plan's, a county's, a heading's, a postal code's box; the database holds some codes as
// numbers): every such cell prints its digits as a text, never "####". Since every text of digits took the figure
// rule, codes wider than their cells printed as markers. Only digits wider than their cell at the smallest size of
// codes (thirteen in a postal code's box of one digit) print as a marker.
TEST(TemplateCodes, aCodeInACellWithoutAFigureFormatPrintsItsDigits) {
    QStringList failures;
    int cells = 0;
    for (const bool asNumbers : {false, true}) {
        for (const QString &path : templatePaths()) {
            QString error;
            const ReportTemplate reportTemplate = ReportTemplate::load(path, &error);
            ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
            QHash<QString, QVariant> texts;
            QHash<QString, QString> fieldOf; // the field each text was handed to
            int n = 0;
            for (const QString &field : codeFields(reportTemplate)) {
                const QString code = u'9' + QString::number(++n).rightJustified(3, u'0') + QStringLiteral("876543210");
                texts.insert(field, asNumbers ? QVariant(code.toLongLong()) : QVariant(code));
                fieldOf.insert(code, field);
            }
            if (texts.isEmpty()) continue;
            const ReportDocument document = widestDocument(path, 15, false, texts);
            for (int p = 0; p < document.pages.size(); ++p) {
                for (const PageElement &e : document.pages.at(p).elements) {
                    if (e.kind != PageElement::Text || !fieldOf.contains(e.text)) continue;
                    ++cells;
                    // Digits no size down to the smallest of codes holds print as a marker: the walk over code cells
                    // sees that it is named.
                    if (tooWideAtTheSmallestSize(e) && isMarked(document, p, e)) continue;
                    if (const QString fault = codeFault(document, p, e); !fault.isEmpty())
                        failures << QStringLiteral("%1 [%2] %3 \"%4\" in %5 mm: %6")
                                        .arg(path, fieldOf.value(e.text),
                                             asNumbers ? QStringLiteral("number") : QStringLiteral("text"), e.text)
                                        .arg(e.rect.width())
                                        .arg(fault);
                }
            }
        }
    }
    EXPECT_GT(cells, 1000) << "the templates' code cells are laid out";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " code cells do not print their digits, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

// Every compiled-in template, each code cell (a field it shows alone in a cell without a figure format, that holds a
// code) handed a code as long as its column holds, as a text and as a number: every such cell prints the code whole,
// on one line within its cell, neither cut at its edges nor as a marker. A code too wide for its cell at the smallest
// size of texts was cut at both edges ("30146306" in the credit source representative's code column of 10 mm).
TEST(TemplateCodes, aCodeAsLongAsItsColumnHoldsPrintsWhole) {
    QStringList failures;
    int cells = 0;
    for (const bool asNumbers : {false, true}) {
        for (const QString &path : templatePaths()) {
            QString error;
            const ReportTemplate reportTemplate = ReportTemplate::load(path, &error);
            ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
            QHash<QString, QVariant> texts;
            QMultiHash<QString, QString> fieldsOf; // the fields each code was handed to
            int n = 0;
            for (const QString &field : codeFields(reportTemplate)) {
                const int length = codeLength(reportTemplate.name, field);
                if (length == 0) continue;
                const QString code = QString::number(++n).rightJustified(length, u'9').right(length);
                texts.insert(field, asNumbers ? QVariant(code.toLongLong()) : QVariant(code));
                fieldsOf.insert(code, field);
            }
            if (texts.isEmpty()) continue;
            const ReportDocument document = widestDocument(path, 15, false, texts);
            for (int p = 0; p < document.pages.size(); ++p) {
                for (const PageElement &e : document.pages.at(p).elements) {
                    if (e.kind != PageElement::Text || !fieldsOf.contains(e.text)) continue;
                    ++cells;
                    if (const QString fault = codeFault(document, p, e, true); !fault.isEmpty())
                        failures << QStringLiteral("%1 [%2] %3 \"%4\" in %5 mm: %6")
                                        .arg(path, QStringList(fieldsOf.values(e.text)).join(u'/'),
                                             asNumbers ? QStringLiteral("number") : QStringLiteral("text"), e.text)
                                        .arg(e.rect.width())
                                        .arg(fault);
                }
            }
        }
    }
    EXPECT_GT(cells, 1000) << "the templates' code cells are laid out";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " code cells do not print their codes whole, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

// The cells users saw print "####" for a code, each with the code they saw: every one prints its digits whole.
TEST(TemplateFit, theCodesSeenAsMarkersPrintTheirDigits) {
    struct Case {
        const char *what;
        const char *templateFile;
        const char *field;
        QVariant code; // as the database hands it over
    };
    const Case cases[] = {
        {"the credit source representative's code (10 mm)", "source_representative.json", "cod",
         QStringLiteral("30146306")},
        {"the expense search list's heading code (12 mm)", "expense_search_list.json", "cod", 1234567890123.0},
        {"the payment detail's heading code (12 mm)", "payment_detail.json", "cod", 1234567890.0},
        {"the county report's first column (14 mm)", "county_overall.json", "goroh", qint64(1234567890123)},
        {"work balance's code column", "work_balance.json", "cod", 1234567890.0},
        {"work balance's row column", "work_balance.json", "radif", 1234567890.0},
        {"the payment order's one-digit postal code box", "payment_order.json", "posti_3", QStringLiteral("123")},
        {"statement 15/2's page header", "contract_payment_statement.json", "sal", QStringLiteral("1234567890123")},
    };
    const QStringList paths = templatePaths();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = std::find_if(paths.begin(), paths.end(), [&](const QString &p) {
            return p.endsWith(u'/' + QString::fromLatin1(c.templateFile));
        });
        ASSERT_NE(path, paths.end());
        const QString code = toText(c.code);
        const ReportDocument document = widestDocument(*path, 15, false, {{QString::fromLatin1(c.field), c.code}});
        int cells = 0;
        for (int p = 0; p < document.pages.size(); ++p) {
            for (const PageElement &e : document.pages.at(p).elements) {
                if (e.kind != PageElement::Text || e.text != code) continue;
                ++cells;
                EXPECT_EQ(codeFault(document, p, e, true), QString()) << "in " << e.rect.width() << " mm";
                // In the face of the report's texts: the face of figures is for figures.
                EXPECT_EQ(e.font.family, QStringLiteral("Noto Naskh Arabic"));
            }
        }
        EXPECT_GT(cells, 0) << "the code is printed";
    }
}

// The work balance numbers its rows: numbers of nine to eleven digits print whole, on one line, at 5 pt or more.
// In its row column of 10.4 mm they printed at 4 to 4.5 pt.
TEST(TemplateFit, workBalanceRowNumbersPrintWholeAtFivePointsOrMore) {
    const QStringList paths = templatePaths();
    const auto path = std::find_if(paths.begin(), paths.end(),
                                   [](const QString &p) { return p.endsWith(QStringLiteral("/work_balance.json")); });
    ASSERT_NE(path, paths.end());
    for (const qint64 number : {qint64(123'456'789), qint64(1'234'567'890), qint64(98'765'432'109)}) {
        const QString digits = QString::number(number);
        SCOPED_TRACE(digits.toStdString());
        const ReportDocument document = widestDocument(*path, 15, false, {{QStringLiteral("radif"), number}});
        int cells = 0;
        for (int p = 0; p < document.pages.size(); ++p) {
            for (const PageElement &e : document.pages.at(p).elements) {
                if (e.kind != PageElement::Text || e.text != digits) continue;
                ++cells;
                EXPECT_EQ(codeFault(document, p, e, true), QString()) << "in " << e.rect.width() << " mm";
                EXPECT_GE(e.font.sizePt, 5.0) << "in " << e.rect.width() << " mm";
            }
        }
        EXPECT_GT(cells, 0) << "the row number is printed";
    }
}

namespace {

// The codes the office keys in, by the field a cell shows: a plan's and a source's code of 8 digits, a heading's of
// 13. `templates` empty: in every template.
struct OfficeCode {
    QRegularExpression templates;
    QRegularExpression field;
    int digits;
};

const QList<OfficeCode> &officeCodes() {
    static const QList<OfficeCode> codes = {
        {{}, QRegularExpression(QStringLiteral("^(barname|tarh)$")), 8},
        {{}, QRegularExpression(QStringLiteral("^cod_manb$")), 8},
        // An expense line's source; the source table's `Manb` is its title, its code `Cod`.
        {QRegularExpression(QStringLiteral("^(?!source_representative$|plan_sources_by_chapter$)")),
         QRegularExpression(QStringLiteral("^manb$")), 8},
        {QRegularExpression(QStringLiteral("^(source_representative|plan_sources_by_chapter|manb_list)$")),
         QRegularExpression(QStringLiteral("^(cod|code)$")), 8},
        // An expense line's heading code, and the headings' list.
        {QRegularExpression(QStringLiteral("^(expense_search_list|payment_detail|work_balance)$")),
         QRegularExpression(QStringLiteral("^cod$")), 13},
        {QRegularExpression(QStringLiteral("^sarfasl_list$")), QRegularExpression(QStringLiteral("^code$")), 13},
    };
    return codes;
}

// The digits of the office's code `field` holds in `templateName`, or 0 when it holds none of them.
int officeDigits(const QString &templateName, const QString &field) {
    for (const OfficeCode &c : officeCodes())
        if ((c.templates.pattern().isEmpty() || c.templates.match(templateName).hasMatch()) &&
            c.field.match(field).hasMatch())
            return c.digits;
    return 0;
}

// A code of `length` digits, its first two `n`: each field of a layout gets its own.
QString walkCode(int n, int length) {
    const QString digits = QStringLiteral("0876543210987654321");
    QString code = QString::number(n).rightJustified(2, u'0');
    while (code.size() < length) code += digits.at(code.size() % digits.size());
    return code.left(length);
}

} // namespace

// Every compiled-in template, each code cell handed codes of 8 digits and longer, one digit more at a time and then
// by leaps, until the cell holds it no more: a code the office uses (a plan's or a source's of 8 digits, a heading's
// of 13) prints whole at 5 pt or more; any other prints whole, within its cell on the screen and on paper, or, wider
// than its cell at the smallest size of codes, as a marker that the document lists and the preview's notice names.
// None is cut. The credit source representative printed "0876543210987" as "6543210", with no mark; its source
// codes printed at 4.5 pt and the heading codes of the expense search list and the payment detail at 3.5 pt.
// Walked a quarter of the templates at a time, as four entries.
constexpr int kCodeWalkShards = 4;
class TemplateCodeWalk : public ::testing::TestWithParam<int> {};

TEST_P(TemplateCodeWalk, everyCodeCellPrintsItsCodeWholeOrMarked) {
    std::vector<int> lengths;
    for (int length = 8; length <= 14; ++length) lengths.push_back(length);
    for (const int length : {16, 18, 20, 24, 32, 48, 64, 96, 128, 256, 384}) lengths.push_back(length);
    QStringList failures;
    int layouts = 0, cells = 0, officeCells = 0, marked = 0, notices = 0;
    for (const QString &path : templateShard(GetParam(), kCodeWalkShards)) {
        QString error;
        const ReportTemplate reportTemplate = ReportTemplate::load(path, &error);
        ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
        QStringList fields;
        for (const QString &field : codeFields(reportTemplate))
            if (codeLength(reportTemplate.name, field) > 0) fields << field;
        if (fields.isEmpty()) continue;
        fields.sort();
        QSet<QString> reachedTheMark; // the fields whose every cell printed a marker at some length
        for (const int length : lengths) {
            QHash<QString, QVariant> texts;
            QHash<QString, QString> fieldOf; // the field each code was handed to
            for (int i = 0; i < fields.size(); ++i) {
                const QString code = walkCode(i + 1, length);
                texts.insert(fields.at(i), code);
                fieldOf.insert(code, fields.at(i));
            }
            const ReportDocument document = widestDocument(path, 15, false, texts);
            ++layouts;
            QSet<QString> whole; // fields with a cell that printed its code whole
            // Each marked cell's line: its page first, its text last (the column and row between them).
            QList<QPair<QString, QString>> namedInTheNotice;
            for (const UnfitText &u : document.unfitTexts)
                if (u.kind == UnfitText::Marked)
                    namedInTheNotice << qMakePair(QStringLiteral("صفحه %1").arg(u.page + 1),
                                                  QStringLiteral(": ") + vartash::leftToRight(u.text));
            for (int p = 0; p < document.pages.size(); ++p) {
                for (const PageElement &e : document.pages.at(p).elements) {
                    if (e.kind != PageElement::Text || !fieldOf.contains(e.text)) continue;
                    ++cells;
                    const QString field = fieldOf.value(e.text);
                    const QString where = QStringLiteral("%1 [%2] \"%3\" (%4 digits) in %5 mm at %6 pt")
                                              .arg(path, field, e.text)
                                              .arg(length)
                                              .arg(e.rect.width())
                                              .arg(e.font.sizePt);
                    const int office = officeDigits(reportTemplate.name, field);
                    if (office == length) ++officeCells;
                    if (isMarked(document, p, e)) {
                        ++marked;
                        if (e.lines.size() != 1 || e.lines.first().isEmpty() ||
                            e.lines.first().count(u'#') != e.lines.first().size())
                            failures << where + QStringLiteral(": listed as marked, printed as \"%1\"")
                                                    .arg(e.lines.join(u'|'));
                        if (!tooWideAtTheSmallestSize(e))
                            failures << where + QStringLiteral(": a marker where the cell holds the code");
                        if (office >= length) failures << where + QStringLiteral(": the office's code as a marker");
                        continue;
                    }
                    if (const QString fault = codeFault(document, p, e, true); !fault.isEmpty()) {
                        failures << where + QStringLiteral(": ") + fault;
                        continue;
                    }
                    whole << field;
                    if (e.font.sizePt < (office >= length ? 5.0 : 3.5) - 1e-9)
                        failures << where + QStringLiteral(": below %1 pt").arg(office >= length ? 5 : 3.5);
                    for (const double dpi : {600.0, 96.0}) {
                        const QString fault = figureDrawnWithin(e, dpi);
                        if (fault.isEmpty()) continue;
                        failures << where + QStringLiteral(": ") + fault;
                        break;
                    }
                }
            }
            for (const QString &field : std::as_const(fields))
                if (!whole.contains(field)) reachedTheMark << field;
            const bool last = reachedTheMark.size() == fields.size() || length == lengths.back();
            if (!namedInTheNotice.isEmpty() && last) {
                // The notice as the preview shows it, once a template's every code cell is marked.
                ReportPreview preview(document);
                const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
                ++notices;
                const QStringList lines = notice ? notice->text().split(u'\n') : QStringList();
                for (const auto &[page, text] : namedInTheNotice.mid(0, 10))
                    if (std::none_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
                            return (line.startsWith(page + u'،') || line.startsWith(page + u':')) &&
                                   line.endsWith(text);
                        }))
                        failures << QStringLiteral("%1 (%2 digits): the notice does not name \"%3%4\"")
                                        .arg(path)
                                        .arg(length)
                                        .arg(page, text);
                if (namedInTheNotice.size() > 10 &&
                    !lines.contains(QStringLiteral("و %1 خانه دیگر").arg(namedInTheNotice.size() - 10)))
                    failures << QStringLiteral("%1 (%2 digits): the notice does not count the %3 cells past ten")
                                    .arg(path)
                                    .arg(length)
                                    .arg(namedInTheNotice.size() - 10);
            }
            if (last) break;
        }
        for (const QString &field : std::as_const(fields))
            if (!reachedTheMark.contains(field))
                failures << QStringLiteral("%1 [%2]: still whole at %3 digits").arg(path, field).arg(lengths.back());
    }
    qInfo().noquote() << layouts << "layouts," << cells << "code cells printed," << officeCells
                      << "with the office's codes," << marked << "as markers," << notices << "notices";
    EXPECT_GT(officeCells, 100 / kCodeWalkShards) << "the office's codes are among those printed";
    EXPECT_GT(marked, 1000 / kCodeWalkShards) << "the walk goes past what the cells hold";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " code cells print wrongly, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(First, TemplateCodeWalk, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, TemplateCodeWalk, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Third, TemplateCodeWalk, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Fourth, TemplateCodeWalk, ::testing::Values(3));

namespace {

// Whether `field` (of `table`, a table of the database, or of a report's rows) holds an amount: the columns of that
// name are amounts, by the schema, in that table or else in every table that has one (a name some table keeps as a
// text, as `t` and `cod`, is not read as an amount), and it is not a code the database keeps as a number (a heading's
// code, a row number, a chapter code).
bool isAmountField(const QString &templateName, const QString &table, const QString &field) {
    int width = 0;
    if (kindOf(templateName, field, FieldUse{}, &width) != FieldKind::Amount) return false;
    bool found = false;
    for (const db::Table &t : db::allTables()) {
        if (!table.isEmpty() && t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        for (const db::Column &c : t.columns) {
            if (c.name.compare(field, Qt::CaseInsensitive) != 0) continue;
            if (!c.isAmount()) return false;
            found = true;
        }
    }
    return found;
}

} // namespace

// Every compiled-in template: a cell that shows an amount alone has a figure format, so the amount takes the figure
// rule (set smaller, never cut) and not the code rule of digits in a cell without one, under which the contractual
// cover's bottom row cut an amount of 18 digits. A cell that showed its amount without separators has "0", which
// prints every whole amount, as a number or as a text, exactly as no format did.
TEST(TemplateFit, everyAmountCellHasAFigureFormat) {
    const DisplayFormat plain, digits{QStringLiteral("0")};
    for (const QVariant &amount :
         {QVariant(qint64(-999'999'999'999'999'999)), QVariant(qint64(-1)), QVariant(qint64(0)), QVariant(qint64(7)),
          QVariant(std::numeric_limits<qint64>::max()), QVariant(std::numeric_limits<qint64>::min()),
          QVariant(QStringLiteral("-12345")), QVariant(QStringLiteral("0")),
          QVariant(QStringLiteral("123456789012345678"))})
        EXPECT_EQ(digits.apply(amount), plain.apply(amount)) << amount.toString().toStdString();
    EXPECT_TRUE(digits.showsFigures());
    static const QRegularExpression plainField(QStringLiteral("^\\s*\\$?(?:(\\w+)\\.)?(\\w+)\\s*$"));
    QStringList failures;
    int amounts = 0;
    for (const QString &path : templatePaths()) {
        QString error;
        const ReportTemplate reportTemplate = ReportTemplate::load(path, &error);
        ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
        for (const TemplateBand *band : bandsOf(reportTemplate)) {
            for (const TemplateItem &item : band->items) {
                if (item.kind != TemplateItem::Text || item.parts.size() != 1 || item.parts.first().expression.isNull())
                    continue;
                const QRegularExpressionMatch m = plainField.match(item.parts.first().expression.source());
                if (!m.hasMatch()) continue;
                const QString table = m.captured(1).compare(reportTemplate.masterDataset, Qt::CaseInsensitive) == 0
                                          ? QString()
                                          : m.captured(1);
                if (!isAmountField(reportTemplate.name, table, m.captured(2))) continue;
                ++amounts;
                if (!item.format.showsFigures())
                    failures << QStringLiteral("%1 [%2] format \"%3\"")
                                    .arg(path, item.parts.first().expression.source(), item.format.pattern);
            }
        }
    }
    EXPECT_GT(amounts, 500) << "the templates' amount cells are found";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " amount cells have no figure format:\n"
                                    << failures.join(u'\n').toStdString();
}

// Written for a word processor (ODT, RTF), every template keeps each figure and code of twelve digits and more whole:
// its cell does not wrap, a figure the page broke after thousands separators is written on the page's lines, and each
// line fits its cell in the face, size and weight it is set in, so no word processor breaks it inside its digits.
// LibreOffice showed the sum of the chapters over rows of 18 digits as "1,778,765,423,289,884,52" over "8", and a
// project code as "999999999" over "999".
// Written for half of the templates at a time, as two entries.
constexpr int kWordProcessorShards = 2;
class TemplateWordProcessors : public ::testing::TestWithParam<int> {};

TEST_P(TemplateWordProcessors, writeEveryFigureAndCodeWhole) {
    QTemporaryDir dir;
    QStringList failures;
    int written = 0;
    int brokenAsPrinted = 0; // figures written on the lines the page broke them onto
    int codes = 0;
    for (const int digits : {12, 18}) {
        for (const QString &path : templateShard(GetParam(), kWordProcessorShards)) {
            const ReportDocument document = widestDocument(path, digits);
            if (!document.errors.isEmpty() || !exportOffered(document, ExportFormat::Odt)) continue;
            // The figures and codes the pages print, each as often as printed, with the lines it is printed on.
            QMultiHash<QString, QStringList> printed;
            for (int p = 0; p < document.pages.size(); ++p)
                for (const PageElement &e : document.pages.at(p).elements)
                    if (e.kind == PageElement::Text && isFigureText(e.text) && digitCount(e.text) >= 12)
                        printed.insert(e.text, isMarked(document, p, e) ? QStringList{e.text} : e.lines);
            if (printed.isEmpty()) continue;
            const QString odt = dir.filePath(QStringLiteral("written.odt"));
            QString error;
            if (!exportOdt(document, odt, &error)) {
                failures << path + QStringLiteral(": ") + error;
                continue;
            }
            for (const auto &[format, cells] :
                 {std::pair{QStringLiteral("ODT"), odtFigureCells(packageEntry(odt, QStringLiteral("content.xml")))},
                  std::pair{QStringLiteral("RTF"), rtfFigureCells(rtfText(document))}}) {
                const QString where = QStringLiteral("%1 (%2 digits, %3)").arg(path).arg(digits).arg(format);
                QMultiHash<QString, QStringList> found;
                for (const FigureCell &cell : cells) {
                    const QString text = cell.lines.join(QString());
                    if (!printed.contains(text)) continue;
                    found.insert(text, cell.lines);
                    ++written;
                    if (cell.lines.size() > 1) ++brokenAsPrinted;
                    if (!text.contains(u',')) ++codes;
                    if (!printed.values(text).contains(cell.lines))
                        failures << where +
                                        QStringLiteral(": \"%1\" written as \"%2\"").arg(text, cell.lines.join(u'|'));
                    if (const QString fault = figureBreaks(cell); !fault.isEmpty())
                        failures << where + QStringLiteral(": \"%1\": ").arg(text) + fault;
                }
                for (const QString &text : printed.uniqueKeys())
                    if (found.count(text) != printed.count(text))
                        failures << where + QStringLiteral(": \"%1\" printed %2 times, written whole %3 times")
                                                .arg(text)
                                                .arg(printed.count(text))
                                                .arg(found.count(text));
            }
        }
    }
    qInfo().noquote() << written << "figures and codes written," << brokenAsPrinted << "on the page's lines," << codes
                      << "codes";
    EXPECT_GT(brokenAsPrinted, 100 / kWordProcessorShards) << "figures the page breaks are among those checked";
    EXPECT_GT(codes, 100 / kWordProcessorShards) << "codes of twelve digits are among those checked";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " figures or codes a word processor may break, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(First, TemplateWordProcessors, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, TemplateWordProcessors, ::testing::Values(1));

namespace {

// The rows of a document's table as its pages show them, each text in the column of its right edge: a row is one
// printed band's texts at one height, in print order; overlay texts are no part of the table.
struct LaidOutText {
    int column = 0;
    const PageElement *element = nullptr;
};

QVector<QVector<LaidOutText>> laidOutRows(const ReportDocument &document, int *columns) {
    const auto edge = [](double mm) { return qRound(mm * 2); }; // half millimetres, as the table snaps them
    QVector<int> edges;
    for (const ReportPage &page : document.tablePages())
        for (const PageElement &e : page.elements)
            if (e.kind == PageElement::Text && e.band != BandKind::Overlay) edges << edge(e.rect.right());
    std::sort(edges.begin(), edges.end(), std::greater<int>());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    *columns = int(edges.size());
    QVector<QVector<LaidOutText>> rows;
    for (const ReportPage &page : document.tablePages()) {
        QMap<QPair<int, int>, QVector<LaidOutText>> byRow; // (band instance, top)
        for (const PageElement &e : page.elements) {
            if (e.kind != PageElement::Text || e.band == BandKind::Overlay) continue;
            const int column = int(std::find(edges.begin(), edges.end(), edge(e.rect.right())) - edges.begin());
            byRow[{e.bandInstance, edge(e.rect.top())}] << LaidOutText{column, &e};
        }
        for (const QVector<LaidOutText> &row : std::as_const(byRow)) rows << row;
    }
    return rows;
}

// Checks a table export's rows against the layout: every row has a cell for every column, and each text stands in
// its own column of its own row (texts overlapping in one row share a cell, so the cell holds it); a cell that holds
// text belongs to a column a text of that row starts in.
void expectTextsInTheirColumns(const QString &what, const QVector<QVector<LaidOutText>> &laidOut, int columns,
                               const QVector<QStringList> &written,
                               const std::function<QString(const PageElement &)> &textOf, QStringList *failures) {
    if (written.size() != laidOut.size()) {
        *failures
            << QStringLiteral("%1: %2 rows written, %3 laid out").arg(what).arg(written.size()).arg(laidOut.size());
        return;
    }
    for (int r = 0; r < written.size(); ++r) {
        const QStringList &cells = written.at(r);
        if (cells.size() != columns) {
            *failures << QStringLiteral("%1 row %2: %3 cells for %4 columns: %5")
                             .arg(what)
                             .arg(r + 1)
                             .arg(cells.size())
                             .arg(columns)
                             .arg(cells.join(u'|'));
            continue;
        }
        QSet<int> used;
        for (const LaidOutText &t : laidOut.at(r)) {
            used << t.column;
            const QString expected = textOf(*t.element);
            if (expected.isEmpty() || cells.at(t.column) == expected || cells.at(t.column).contains(t.element->text))
                continue;
            const QRectF &rect = t.element->rect;
            const bool sharesACell = std::any_of(laidOut.at(r).begin(), laidOut.at(r).end(), [&](const LaidOutText &o) {
                const QRectF &other = o.element->rect;
                return o.element != t.element && other.left() < rect.right() - 0.25 &&
                       rect.left() < other.right() - 0.25 && cells.at(o.column).contains(t.element->text);
            });
            if (sharesACell) continue;
            *failures << QStringLiteral("%1 row %2: \"%3\" expected in column %4, found \"%5\" (row: %6)")
                             .arg(what)
                             .arg(r + 1)
                             .arg(expected)
                             .arg(t.column + 1)
                             .arg(cells.at(t.column), cells.join(u'|'));
        }
        for (int c = 0; c < cells.size(); ++c)
            if (!cells.at(c).isEmpty() && !used.contains(c))
                *failures << QStringLiteral("%1 row %2: \"%3\" in column %4, where no text of the row starts")
                                 .arg(what)
                                 .arg(r + 1)
                                 .arg(cells.at(c))
                                 .arg(c + 1);
    }
}

} // namespace

// Written as CSV and as text, every template reads back with each header, figure and total over the column the
// page shows it in: a header over several columns, the sub-headers beside a taller header and a total under a
// caption spanning three columns are padded with empty cells, not moved up to the first free place.
TEST(TemplateExports, csvAndTextKeepEveryTextOverItsColumn) {
    QStringList failures;
    int multiRowHeaders = 0;
    for (const QString &path : templatePaths()) {
        const ReportDocument document = widestDocument(path);
        int columns = 0;
        const QVector<QVector<LaidOutText>> laidOut = laidOutRows(document, &columns);
        QSet<int> headerTops;
        for (const PageElement &e : document.tablePages().value(0).elements)
            if (e.kind == PageElement::Text && e.band == BandKind::ColumnHeader) headerTops << qRound(e.rect.top() * 2);
        if (headerTops.size() > 1) ++multiRowHeaders;

        expectTextsInTheirColumns(
            path + QStringLiteral(" (CSV)"), laidOut, columns, readCsv(csvText(document)),
            [](const PageElement &e) { return e.value.isValid() ? toText(e.value) : e.text; }, &failures);
        QVector<QStringList> lines;
        for (const QString &line : plainText(document).remove(u'\f').split(u'\n')) lines << line.split(u'\t');
        lines.removeLast(); // after the last line break
        expectTextsInTheirColumns(
            path + QStringLiteral(" (text)"), laidOut, columns, lines,
            [](const PageElement &e) { return QString(e.text).replace(u'\n', u' '); }, &failures);
    }
    EXPECT_GE(multiRowHeaders, 10) << "templates whose column header has rows of sub-headers are among those checked";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " misplaced cells, the first:\n"
                                    << failures.mid(0, 20).join(u'\n').toStdString();
}

// Every compiled-in template, each share it prints with its percent sign ("%12", "12.5%") handed shares of 3 to 18
// digits: each prints whole, within its cell on the screen and on paper, or, wider than its cell at the smallest size
// of figures, as a marker that the document lists; none is cut. The county groups' absorption by source cut a share
// of eleven digits at its cell's edges, with no mark, where it read as another share.
TEST(TemplateFit, everyShareCellPrintsItsShareWholeOrMarked) {
    static const QRegularExpression share(QStringLiteral("^(%[-+]?[0-9]+([./][0-9]+)?|[-+]?[0-9]+([./][0-9]+)?%)$"));
    QStringList failures;
    int cells = 0, marked = 0, longest = 0;
    for (const QString &path : templatePaths()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        QHash<QString, FieldUse> uses;
        collectUses(json.value(QStringLiteral("bands")), QString(), &uses);
        collectUses(json.value(QStringLiteral("groups")), QString(), &uses);
        QStringList shares;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            const QString field = it.key().section(u'.', -1).remove(u'$').toLower();
            int width = 0;
            if (kindOf(json.value(QStringLiteral("name")).toString(), field, it.value(), &width) == FieldKind::Percent)
                shares << field;
        }
        if (shares.isEmpty()) continue;
        for (const int digits : {3, 8, 11, 14, 18}) {
            QHash<QString, QVariant> texts;
            for (const QString &field : std::as_const(shares))
                texts.insert(field, QStringLiteral("123456789012345678").left(digits).toLongLong());
            const ReportDocument document = widestDocument(path, 15, false, texts);
            for (int p = 0; p < document.pages.size(); ++p) {
                for (const PageElement &e : document.pages.at(p).elements) {
                    if (e.kind != PageElement::Text || !share.match(e.text).hasMatch()) continue;
                    ++cells;
                    const QString where = QStringLiteral("%1 p%2 \"%3\" in %4 mm at %5 pt")
                                              .arg(path)
                                              .arg(p + 1)
                                              .arg(e.text)
                                              .arg(e.rect.width())
                                              .arg(e.font.sizePt);
                    if (isMarked(document, p, e)) {
                        ++marked;
                        if (e.lines.size() != 1 || e.lines.first().count(u'#') != e.lines.first().size())
                            failures << where + QStringLiteral(": listed as marked, printed as \"%1\"")
                                                    .arg(e.lines.join(u'|'));
                        continue;
                    }
                    if (const QString fault = codeFault(document, p, e, true); !fault.isEmpty()) {
                        failures << where + QStringLiteral(": ") + fault;
                        continue;
                    }
                    longest = qMax(longest, digitCount(e.text));
                    for (const double dpi : {600.0, 96.0}) {
                        const QString fault = figureDrawnWithin(e, dpi);
                        if (fault.isEmpty()) continue;
                        failures << where + QStringLiteral(": ") + fault;
                        break;
                    }
                }
            }
        }
    }
    qInfo().noquote() << cells << "shares printed," << marked << "as markers, the longest whole of" << longest
                      << "digits";
    EXPECT_GT(cells, 100) << "the templates' share cells are laid out";
    EXPECT_GE(longest, 11) << "shares of eleven digits are among those printed whole";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " shares print wrongly, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}
