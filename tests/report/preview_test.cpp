#include "report_test_support.h"

#include "report/page_painter.h"
#include "report/report_export.h"
#include "report/report_preview.h"
#include "name_typings.h"
#include "ui_test_support.h"
#include "waits.h"

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vartash::report;
using namespace vartash::report::test;

// First in the file: a run's first preview opens before any zoom was chosen.
TEST(PreviewOpening, opensAtThePageWidthThenAtTheZoomLastChosen) {
    auto shownWidth = [](ReportPreview &preview) { return preview.pageImage().width() / preview.devicePixelRatioF(); };
    auto areaWidth = [](ReportPreview &preview) {
        return preview.findChild<QWidget *>(QStringLiteral("pageScroll"))->width();
    };
    double chosen = 0;
    {
        ReportPreview preview(demoDocument());
        preview.show();
        EXPECT_GT(shownWidth(preview), 600); // never a thumbnail
        EXPECT_NEAR(shownWidth(preview), areaWidth(preview), 40);
        QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
        chosen = preview.zoom();
    }
    {
        ReportPreview preview(demoDocument());
        preview.show();
        EXPECT_NEAR(preview.zoom(), chosen, 1e-9);
        QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("fitWidthButton")), Qt::LeftButton);
    }
    ReportPreview narrower(demoDocument());
    narrower.resize(700, 500);
    narrower.show();
    EXPECT_NEAR(shownWidth(narrower), areaWidth(narrower), 40);
}

TEST(Preview, navigatesPagesFromItsButtons) {
    ReportPreview preview(demoDocument());
    preview.show();
    EXPECT_EQ(preview.objectName().toStdString(), "ReportPreview");
    EXPECT_EQ(preview.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(preview.isModal());
    auto *next = preview.findChild<QToolButton *>(QStringLiteral("nextPageButton"));
    auto *last = preview.findChild<QToolButton *>(QStringLiteral("lastPageButton"));
    auto *first = preview.findChild<QToolButton *>(QStringLiteral("firstPageButton"));
    auto *spin = preview.findChild<QSpinBox *>(QStringLiteral("pageSpin"));
    auto *count = preview.findChild<QLabel *>(QStringLiteral("pageCountLabel"));
    ASSERT_TRUE(next && last && first && spin && count);
    EXPECT_EQ(count->text(), QStringLiteral("از 3"));
    EXPECT_FALSE(first->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(spin->value(), 2);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, vartash::testing::kFaultBoundMs));
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 1);
    spin->setValue(1);
    EXPECT_EQ(preview.currentPage(), 0);
}

TEST(Preview, zoomsAndFits) {
    ReportPreview preview(demoDocument());
    preview.resize(900, 700);
    preview.show();
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("fitWidthButton")), Qt::LeftButton);
    const double fitted = preview.zoom();
    const int viewport = preview.findChild<QWidget *>(QStringLiteral("pageScroll"))->width();
    EXPECT_NEAR(preview.pageImage().width() / preview.devicePixelRatioF(), viewport, 40);
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
    EXPECT_NEAR(preview.zoom(), fitted * 1.25, 1e-9);
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("fitPageButton")), Qt::LeftButton);
    EXPECT_LT(preview.zoom(), fitted); // a landscape page fitted whole is smaller than fitted by width
    // What the preview shows is the page as every output paints it.
    EXPECT_EQ(preview.pageImage(),
              renderPageImage(preview.document().pages.first(), 96.0 * preview.zoom() * preview.devicePixelRatioF()));
}

TEST(Preview, findsTextOnLaterPages) {
    ReportPreview preview(demoDocument());
    preview.show();
    auto *find = preview.findChild<QLineEdit *>(QStringLiteral("findEdit"));
    ASSERT_TRUE(find);
    find->setText(QStringLiteral("احداث پل ارتباطي 45"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(preview.currentPage(), 2);
    // Persian yeh and kaf typed by the user find the Arabic forms the report prints.
    find->setText(QStringLiteral("مدیر برنامه ریزی"));
    EXPECT_TRUE(preview.findNext());
    EXPECT_EQ(preview.currentPage(), 2);
    // Found again from the start after wrapping round.
    find->setText(QStringLiteral("1300007"));
    EXPECT_TRUE(preview.findNext());
    EXPECT_EQ(preview.currentPage(), 0);
}

// The find finds a name as every filter does: each typing of it lands on the pages that print a copy of it, and on no
// page that prints another name.
TEST(Preview, findsANameAsTheFiltersDo) {
    const vartash::testing::NameTypings &names = vartash::testing::nameTypings();
    ReportDocument document = demoDocument();
    const ReportPage blank{document.pages.first().sizeMm, {}};
    document.pages.clear();
    QList<int> expected;
    for (const QString &text : names.others + names.same) {
        if (document.pages.size() >= names.others.size()) expected << int(document.pages.size());
        ReportPage page = blank;
        PageElement e;
        e.text = text;
        e.lines = {text};
        e.rect = QRectF(20, 20, 100, 8);
        page.elements = {e};
        document.pages << page;
    }
    ReportPreview preview(document);
    preview.show();
    auto *find = preview.findChild<QLineEdit *>(QStringLiteral("findEdit"));
    ASSERT_TRUE(find);
    for (const QString &typed : names.typings) {
        SCOPED_TRACE(typed.toStdString());
        find->setText(typed);
        QList<int> found;
        for (qsizetype i = 0; i < names.same.size(); ++i) {
            ASSERT_TRUE(preview.findNext());
            found << preview.currentPage();
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }
}

TEST(Preview, offersOnlyTheButtonsOfTheTemplate) {
    const ReportTemplate t = templateFromJson(R"({"name": "letter", "page": {"size": "A5"},
        "preview": {"buttons": ["print", "zoom"]},
        "bands": {"summary": {"height": 10, "items": [{"text": "با سلام", "rect": [0, 0, 100, 10]}]}}})");
    ReportPreview preview(layoutReport(t, ReportData()));
    EXPECT_TRUE(preview.findChild<QToolButton *>(QStringLiteral("printButton")));
    EXPECT_TRUE(preview.findChild<QToolButton *>(QStringLiteral("zoomInButton")));
    for (const char *absent : {"exportButton", "emailButton", "nextPageButton", "findNextButton"})
        EXPECT_FALSE(preview.findChild<QToolButton *>(QLatin1String(absent))) << absent;
    EXPECT_FALSE(preview.findChild<QLineEdit *>(QStringLiteral("findEdit")));
    EXPECT_EQ(preview.document().pages.first().sizeMm.toSize(), QSize(148, 210));
}

// The print dialog proposes the template's copies and the document's pages, and a cancelled dialog prints nothing
// and says nothing.
TEST(Preview, printsThroughThePrintDialog) {
    const ReportTemplate t = templateFromJson(R"({"name": "letter", "page": {"size": "A5"},
        "preview": {"buttons": ["print"], "copies": 3},
        "bands": {"summary": {"height": 10, "items": [{"text": "با سلام", "rect": [0, 0, 100, 10]}]}}})");
    ReportPreview preview(layoutReport(t, ReportData()));
    preview.show();
    QString dialogClass;
    int copies = 0, lastPage = 0;
    bool warned = false;
    vartash::ui::testing::whenModalShown([&](QWidget *modal) {
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
            copies = dialog->printer()->copyCount();
            lastPage = dialog->maxPage();
        }
        warned = qobject_cast<QMessageBox *>(modal) != nullptr;
        modal->close();
    });
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    EXPECT_EQ(dialogClass, QStringLiteral("QPrintDialog"));
    EXPECT_FALSE(warned);
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(lastPage, preview.pageCount());
}

TEST(Preview, exportsWhatItShows) {
    QTemporaryDir dir;
    ReportPreview preview(demoDocument());
    auto *exportButton = preview.findChild<QToolButton *>(QStringLiteral("exportButton"));
    ASSERT_TRUE(exportButton && exportButton->menu());
    EXPECT_EQ(exportButton->menu()->actions().size(), 8);
    const QString path = dir.filePath(QStringLiteral("shown.csv"));
    ASSERT_TRUE(preview.exportTo(ExportFormat::Csv, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), csvText(preview.document()));
}

// A report with a figure past the 64-bit range is not shown with that figure missing: a warning names it.
TEST(Preview, aReportWithAFigurePastTheRangeIsNotShown) {
    const ReportTemplate t = templateFromJson(R"({"name": "quotient", "bands": {"summary": {"height": 5, "items": [
        {"text": "[(-9223372036854775807-1) div -1]", "rect": [0, 0, 90, 5]}]}}})");
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) shown = box->text();
        if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
    });
    ReportPreview::preview(t, ReportData());
    EXPECT_TRUE(shown.contains(QStringLiteral("(-9223372036854775807-1) div -1"))) << shown.toStdString();
}

// A form (the contractual cover) offers only the exports that keep its page; a list offers them all.
TEST(Preview, aFormOffersOnlyTheExportsThatKeepItsPage) {
    QString error;
    const ReportTemplate cover =
        ReportTemplate::load(QStringLiteral(":/covers/templates/contractual_cover_office.json"), &error);
    ASSERT_TRUE(cover.isValid()) << error.toStdString();
    const auto offered = [](const ReportDocument &document) {
        ReportPreview preview(document);
        QStringList names;
        for (QAction *action : preview.findChild<QToolButton *>(QStringLiteral("exportButton"))->menu()->actions())
            names << action->objectName();
        return names;
    };
    EXPECT_EQ(offered(layoutReport(cover, ReportData())),
              (QStringList{QStringLiteral("export_pdf"), QStringLiteral("export_png"), QStringLiteral("export_jpg")}));
    EXPECT_EQ(offered(demoDocument()).size(), 8);
}

// The export dialog opens in the user's documents folder (his home when he has none), not in the folder the
// program was started from, and then in the folder he last exported to, in this run and the next.
TEST(Preview, exportDialogOpensInTheDocumentsFolderThenInTheLastOneUsed) {
    QStandardPaths::setTestModeEnabled(true); // the user's settings go to a throw-away configuration folder
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString settings = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("vartash/user.ini"));
    QFile::remove(settings);
    EXPECT_EQ(ReportPreview::exportFolder(), home.path()); // no documents folder yet
    const QString documents = home.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString chosen = home.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(chosen));

    // Exports as a user does: the PDF entry of the export menu, then the file dialog.
    const auto exportPdf = [](const QString &fileName) {
        ReportPreview preview(demoDocument());
        QString openedIn;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            openedIn = dialog->directory().absolutePath();
            if (fileName.isEmpty()) return dialog->reject();
            dialog->selectFile(fileName);
            static_cast<QDialog *>(dialog)->accept();
        });
        preview.findChild<QAction *>(QStringLiteral("export_pdf"))->trigger();
        return openedIn;
    };
    EXPECT_EQ(exportPdf(QString()), documents); // cancelled: nothing is remembered
    EXPECT_EQ(exportPdf(QDir(chosen).filePath(QStringLiteral("shown.pdf"))), documents);
    EXPECT_TRUE(QFile::exists(QDir(chosen).filePath(QStringLiteral("shown.pdf"))));
    EXPECT_EQ(exportPdf(QString()), chosen);
    EXPECT_EQ(ReportPreview::exportFolder(), chosen);
    EXPECT_TRUE(QFile::exists(settings));

    // A remembered folder that is gone gives way to the documents folder.
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(ReportPreview::exportFolder(), documents);
    QFile::remove(settings);
    qputenv("HOME", savedHome);
    QStandardPaths::setTestModeEnabled(false);
}

// A layout made for a spreadsheet proposes its own file name and opens what was written; others open nothing.
TEST(Preview, spreadsheetLayoutProposesItsNameAndOpensTheWrittenFile) {
    QTemporaryDir dir;
    QStringList opened;
    const auto savedOpener = ReportPreview::fileOpener();
    ReportPreview::fileOpener() = [&opened](const QString &path) {
        opened << path;
        return true;
    };

    ReportDocument sheet = demoDocument();
    sheet.preview.spreadsheetFileName = QStringLiteral("4.xlsx");
    sheet.preview.openSpreadsheet = true;
    ReportPreview sheetPreview(sheet);
    EXPECT_EQ(sheetPreview.proposedFileName(ExportFormat::Xlsx), QStringLiteral("4.xlsx"));
    EXPECT_TRUE(sheetPreview.proposedFileName(ExportFormat::Pdf).endsWith(QStringLiteral(".pdf")));
    const QString xlsx = dir.filePath(QStringLiteral("4.xlsx"));
    ASSERT_TRUE(sheetPreview.exportTo(ExportFormat::Xlsx, xlsx));
    ASSERT_TRUE(sheetPreview.exportTo(ExportFormat::Csv, dir.filePath(QStringLiteral("4.csv"))));
    EXPECT_EQ(opened, QStringList{xlsx});

    ReportPreview plain(demoDocument());
    EXPECT_NE(plain.proposedFileName(ExportFormat::Xlsx), QStringLiteral("4.xlsx"));
    ASSERT_TRUE(plain.exportTo(ExportFormat::Xlsx, dir.filePath(QStringLiteral("plain.xlsx"))));
    EXPECT_EQ(opened.size(), 1);
    ReportPreview::fileOpener() = savedOpener;
}

// The proposed file name is the title without the blanks around it ("…اعتباري .pdf" is no name a user types), the
// characters a file name cannot hold made "_", the template's name for a title of blanks; the mailed PDF the same.
TEST(Preview, proposedFileNamesHaveNoBlankBeforeTheExtension) {
    QString error;
    const ReportTemplate sourceProjects =
        ReportTemplate::load(QStringLiteral(":/reports/projects/templates/source_projects.json"), &error);
    ASSERT_TRUE(sourceProjects.isValid()) << error.toStdString();
    ReportDocument document = demoDocument();
    document.title = sourceProjects.title;
    EXPECT_EQ(ReportPreview(document).proposedFileName(ExportFormat::Pdf),
              QStringLiteral("وضعيت جذب كليه پروژهها در منبع اعتباري.pdf"));
    struct Case {
        QString title;
        ExportFormat format;
        QString expected;
    };
    for (const Case &c :
         {Case{QStringLiteral(" جذب/اعتبار: 1404  "), ExportFormat::Csv, QStringLiteral("جذب_اعتبار_ 1404.csv")},
          Case{QStringLiteral("   "), ExportFormat::Odt, QStringLiteral("demo_report.odt")},
          Case{QStringLiteral("a\t"), ExportFormat::Rtf, QStringLiteral("a.rtf")}}) {
        document.title = c.title;
        EXPECT_EQ(ReportPreview(document).proposedFileName(c.format), c.expected) << c.title.toStdString();
    }
    document.title.clear();
    document.name = QStringLiteral(" ");
    EXPECT_EQ(exportBaseName(document), QStringLiteral("report"));
}

namespace {

// One row on each page: a title, a code handed over as a text and an amount in thousands groups.
ReportDocument findDocument() {
    const ReportTemplate t = templateFromJson(R"({"name": "find", "dataset": "rows",
        "page": {"size": "custom", "width": 120, "height": 20, "margins": 0},
        "preview": {"buttons": ["find", "navigate"]},
        "bands": {"master": {"height": 15, "items": [
            {"text": "[title]", "rect": [80, 0, 40, 6]},
            {"text": "[code]", "rect": [60, 0, 20, 6]},
            {"text": "[amount]", "format": "#,", "rect": [0, 0, 60, 6]}]}}})");
    const QList<QVariantList> rows = {{QStringLiteral("مدرسه روستای"), QStringLiteral("2002"), qint64(500)},
                                      {QStringLiteral("احداث پل"), QStringLiteral("1001"), qint64(13'440'000'000)},
                                      {QStringLiteral("بیمارستان"), QStringLiteral("3003"), qint64(-2'500'000)}};
    return layoutReport(t, vartash::report::test::rowsData(
                               {QStringLiteral("title"), QStringLiteral("code"), QStringLiteral("amount")}, rows));
}

} // namespace

// The find reads digits as the code boxes do and finds a figure by its digits, however it is typed: in Persian or
// Arabic-Indic digits, without its thousands separators or with the Arabic one. Each search starts on the first page.
TEST(Preview, findsCodesAndFiguresByTheirDigits) {
    const ReportDocument document = findDocument();
    ASSERT_EQ(document.pages.size(), 3);
    struct Case {
        const char *typed;
        int page; // 0-based; -1: not found
    };
    const Case cases[] = {
        {"1001", 1},        {"۱۰۰۱", 1},        {"١٠٠١", 1},           {"13,440,000,000", 1},
        {"13440000000", 1}, {"۱۳۴۴۰۰۰۰۰۰۰", 1}, {"۱۳٬۴۴۰٬۰۰۰٬۰۰۰", 1}, {"-2500000", 2},
        {"۲۵۰۰۰۰۰", 2},     {"۳۰۰۳", 2},        {"۱۳۴۴۰۰۰۰۰۰۱", -1},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ReportPreview preview(document);
        preview.show();
        auto *find = preview.findChild<QLineEdit *>(QStringLiteral("findEdit"));
        ASSERT_TRUE(find);
        QString told;
        if (c.page < 0)
            vartash::ui::testing::whenModalShown([&](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal)) told = box->text();
                modal->close();
            });
        find->setText(typed);
        EXPECT_EQ(preview.findNext(), c.page >= 0);
        EXPECT_EQ(preview.currentPage(), qMax(0, c.page));
        if (c.page < 0) {
            EXPECT_TRUE(told.contains(QStringLiteral("پیدا نشد"))) << told.toStdString();
        }
    }
}

// «ارسال با پست الکترونیکی» with no mail program to take the report says so, and what to do: with no mail helper on
// the desktop at once, with a helper that finds no mail program (it ends with a failure) once it ends; a helper that
// hands the report over is not spoken of.
TEST(Preview, emailSaysWhenNoMailProgramAnswered) {
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    const QString helper = bin.filePath(QStringLiteral("xdg-email"));
    struct Case {
        const char *helperEnds; // the helper's last line; none: no helper
        bool told;
    };
    for (const Case &c : {Case{nullptr, true}, Case{"exit 3", true}, Case{"exit 0", false}}) {
        QFile::remove(helper);
        if (c.helperEnds) {
            QFile script(helper);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.helperEnds + '\n');
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin.path().toUtf8());
        ReportPreview preview(demoDocument());
        preview.show();
        QStringList said;
        // The boxes that come up over the preview, read and answered.
        const vartash::testing::ArmedBoxAnswer answering;
        QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [&said] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    said << box->text();
                    box->accept();
                }
        });
        boxes.start(10);
        preview.findChild<QToolButton *>(QStringLiteral("emailButton"))->click();
        // Told: as soon as it is said. Not told: nothing said for a moment after the click (a slow machine can only
        // shorten what that moment sees, never make a sound run fail).
        (void)QTest::qWaitFor([&] { return !said.isEmpty(); }, c.told ? vartash::testing::kFaultBoundMs : 300);
        qputenv("PATH", path);
        EXPECT_EQ(said, c.told ? QStringList{kNoMailProgramAnswered} : QStringList{})
            << (c.helperEnds ? c.helperEnds : "no helper");
    }
    removeMailedReports();
}
