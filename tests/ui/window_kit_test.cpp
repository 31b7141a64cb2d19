// The window kit as a subsystem window uses it: a field list over a registry table, the save path's transaction
// with a unique key, a next code and a detail grid, widths, grid edits, column totals and the opener's rules.
#include "db/record_cursor.h"
#include "db/schema.h"
#include "ui/column_total.h"
#include "ui/data_grid.h"
#include "ui/notices.h"
#include "ui/print_report.h"
#include "ui/record_form.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::ui;
using vartash::ui::testing::ModalCatcher;
using vartash::ui::testing::typeText;
using namespace Qt::StringLiterals;

namespace {

const QString kTitle = QStringLiteral("عنوان سرفصل");

// A heading book: each heading has a code taken as the largest + 1, a title that must be unique, and its
// supervisors in a detail grid linked by the code.
class HeadingWindow : public RecordForm {
public:
    HeadingWindow(WindowContext context, db::RecordCursor *headings, db::RecordCursor *supervisors)
        : RecordForm(std::move(context)) {
        setObjectName(QStringLiteral("TFormKitSample"));
        setRecordCursor(headings);
        QGridLayout *fields = buildFields({
            {.objectName = QStringLiteral("DBEdit1"),
             .column = QStringLiteral("Cod"),
             .label = QStringLiteral("كد :"),
             .kind = FieldKind::ShownOnly},
            {.objectName = QStringLiteral("DBEdit2"),
             .column = QStringLiteral("Sarfasl"),
             .label = kTitle + " :",
             .required = true},
        });
        detailGrid = new DataGrid(this);
        detailGrid->setRecordCursor(supervisors, true);
        detailGrid->setColumns({{QStringLiteral("nazer"), QStringLiteral("ناظر")}});
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(fields);
        layout->addWidget(detailGrid);
        addGrid(detailGrid);
        addUniqueKey({QStringLiteral("Sarfasl")});
        setNextCode(QStringLiteral("Cod"));
        addDetailCursor(supervisors);
        setCloseOnEscape(true);
    }
    bool refuse = false;
    DataGrid *detailGrid;

protected:
    bool validate() override {
        if (refuse) showWarningText(QStringLiteral("نپذيرفت"));
        return !refuse;
    }

private:
    void showWarningText(const QString &text) { QMessageBox::warning(this, QString(), text); }
};

class WindowKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        name = QStringLiteral("window_kit_%1").arg(++counter);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        const db::SchemaResult schema = db::ensureSchema(db, db::DatabaseRole::PerYear);
        ASSERT_TRUE(schema.ok()) << schema.error.toStdString();
        exec(QStringLiteral("INSERT INTO Sarfasl (Cod, Sarfasl) VALUES (7, 'سرفصل اول')"));
        exec(QStringLiteral("INSERT INTO nazer (Cod, nazer) VALUES (7, 'ناظر قديم')"));
        registry = std::make_unique<WindowRegistry>();
        registerNoticeWindows(*registry);
        context.rightsTest = [](const RightsRequest &) { return RightsOutcome::Allowed; };
        context.auditStamp = [] {
            return AuditStamp{QStringLiteral("آزمون"), QStringLiteral("05/01/01"), QTime(9, 0)};
        };
        context.registry = registry.get();
        headings = std::make_unique<db::RecordCursor>(db, QStringLiteral("Sarfasl"));
        supervisors = std::make_unique<db::RecordCursor>(db, QStringLiteral("nazer"));
        supervisors->setMaster(headings.get(), {{QStringLiteral("Cod"), QStringLiteral("Cod")}});
        window = std::make_unique<HeadingWindow>(context, headings.get(), supervisors.get());
        window->show();
        ASSERT_TRUE(supervisors->open());
    }
    void TearDown() override {
        window.reset();
        supervisors.reset();
        headings.reset();
        registry.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    void exec(const QString &sql) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << sql.toStdString();
    }
    // A table of one amount column with the given rows ("(1000), (NULL)").
    void amounts(const QString &rows) {
        exec(QStringLiteral("CREATE TABLE amounts (ID INTEGER PRIMARY KEY AUTOINCREMENT, atbar DECIMAL(18,0))"));
        exec(QStringLiteral("INSERT INTO amounts (atbar) VALUES ") + rows);
    }
    int count(const QString &table) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }
    QLineEdit *titleBox() { return window->findChild<QLineEdit *>(QStringLiteral("DBEdit2")); }
    // A new heading with one supervisor typed into the detail grid, as a user would enter it.
    void enterNewHeading(const QString &title, const QString &supervisor) {
        ASSERT_TRUE(window->run(RecordForm::Command::New));
        titleBox()->setFocus();
        typeText(titleBox(), title);
        ASSERT_TRUE(supervisors->append());
        ASSERT_TRUE(supervisors->setValue(QStringLiteral("nazer"), supervisor));
    }

    QString name;
    QSqlDatabase db;
    std::unique_ptr<WindowRegistry> registry;
    WindowContext context;
    std::unique_ptr<db::RecordCursor> headings;
    std::unique_ptr<db::RecordCursor> supervisors;
    std::unique_ptr<HeadingWindow> window;
};

} // namespace

TEST_F(WindowKitTest, fieldListBuildsNamedLabelledEditorsRightToLeftWithTheColumnsWidths) {
    auto *code = window->findChild<QLabel *>(QStringLiteral("DBEdit1"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), QStringLiteral("7"));
    ASSERT_NE(titleBox(), nullptr);
    EXPECT_EQ(titleBox()->text(), QStringLiteral("سرفصل اول"));
    EXPECT_EQ(titleBox()->maxLength(), 50); // `Sarfasl` is nvarchar(50) in the registry
    EXPECT_EQ(window->fieldTitle(QStringLiteral("Sarfasl")), kTitle);
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    auto *grid = window->findChild<QGridLayout *>();
    ASSERT_NE(grid, nullptr);
    // The label stands before its editor in the row (the right-hand side in a right-to-left window).
    auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), kTitle + " :");
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), titleBox());
    EXPECT_FALSE(titleBox()->isEnabled()); // view mode
}

TEST_F(WindowKitTest, headingNextCodeAndDetailRowAreWrittenInOneTransaction) {
    ModalCatcher catcher;
    enterNewHeading(QStringLiteral("سرفصل دوم"), QStringLiteral("ناظر تازه"));
    ASSERT_TRUE(window->save());
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Cod FROM Sarfasl WHERE Sarfasl = 'سرفصل دوم'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 8); // the largest code + 1
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Cod FROM nazer WHERE nazer = 'ناظر تازه'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 8); // the detail row took the new heading's code
    // The detail grid now shows the new heading's supervisors.
    EXPECT_EQ(supervisors->rowCount(), 1);
    EXPECT_EQ(supervisors->text(QStringLiteral("nazer")), QStringLiteral("ناظر تازه"));
}

TEST_F(WindowKitTest, aFaultAtTheSecondStatementLeavesNothingWrittenAndKeepsTheEdit) {
    exec(
        QStringLiteral("CREATE TRIGGER fault BEFORE INSERT ON nazer BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    ModalCatcher catcher;
    enterNewHeading(QStringLiteral("سرفصل دوم"), QStringLiteral("ناظر تازه"));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("injected fault")));
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 1);
    EXPECT_EQ(count(QStringLiteral("nazer")), 1);
    // The edit is kept as typed, code still to be taken, the detail row still pending.
    EXPECT_EQ(headings->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(titleBox()->text(), QStringLiteral("سرفصل دوم"));
    EXPECT_TRUE(headings->value(QStringLiteral("Cod")).isNull());
    EXPECT_EQ(supervisors->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(window->mode(), RecordForm::Mode::Edit);

    exec(QStringLiteral("DROP TRIGGER fault"));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 2);
    EXPECT_EQ(count(QStringLiteral("nazer")), 2);
}

TEST_F(WindowKitTest, aTakenUniqueKeyIsRefusedNamingTheCollisionAndAKeyThatDiffersByABlankIsNot) {
    ModalCatcher catcher;
    enterNewHeading(QStringLiteral("سرفصل اول"), QStringLiteral("ناظر"));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(catcher.texts().first().contains(kTitle));
    EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("سرفصل اول")));
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 1);
    EXPECT_EQ(count(QStringLiteral("nazer")), 1);

    // Keys compare exactly: a trailing blank makes another key.
    typeText(titleBox(), QStringLiteral(" "));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 2);

    // A row saved again with its own key does not collide with itself.
    ASSERT_TRUE(window->run(RecordForm::Command::Edit));
    ASSERT_TRUE(headings->setValue(QStringLiteral("user_sabt"), QStringLiteral("x")));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(catcher.seen.size(), 1);
}

TEST_F(WindowKitTest, textLongerThanItsColumnIsStoppedNamingTheFieldAndNothingIsWritten) {
    ModalCatcher catcher;
    ASSERT_TRUE(window->run(RecordForm::Command::Edit));
    titleBox()->setFocus();
    titleBox()->selectAll();
    QTest::keyClick(titleBox(), Qt::Key_Delete);
    typeText(titleBox(), QString(300, QChar(u'ب')));
    EXPECT_EQ(titleBox()->text().size(), 50);
    ASSERT_EQ(catcher.seen.size(), 1); // said once, not once a key
    EXPECT_TRUE(catcher.texts().first().contains(kTitle));

    // A text put there past the box (a copy, a window's own preparations) is refused at save.
    ASSERT_TRUE(headings->setValue(QStringLiteral("Sarfasl"), QString(300, QChar(u'ب'))));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(catcher.seen.size(), 2);
    EXPECT_TRUE(catcher.texts().last().contains(kTitle));
    EXPECT_TRUE(catcher.texts().last().contains(QStringLiteral("50")));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Sarfasl FROM Sarfasl")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("سرفصل اول"));
}

TEST_F(WindowKitTest, anEmptyRequiredFieldStopsTheSaveNamingIt) {
    ModalCatcher catcher;
    ASSERT_TRUE(window->run(RecordForm::Command::New));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(catcher.texts().first(), QStringLiteral("«%1» وارد نشده است").arg(kTitle));
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 1);
}

// An edit typed into the window's grid is saved with F2, and Esc or closing never drops it without a word.
TEST_F(WindowKitTest, gridEditIsSavedWithF2AndNeverDroppedSilentlyOnClose) {
    QTableView *view = window->detailGrid->view();
    auto typeIntoGrid = [&](const QString &text) {
        view->setFocus();
        window->detailGrid->setCurrentRow(0);
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        typeText(line, text);
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), vartash::testing::kFaultBoundMs));
    auto stored = [&] {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT nazer FROM nazer WHERE Cod = 7"));
        return q.next() ? q.value(0).toString() : QString();
    };
    // The detail cursor saves through the form's transaction when the form's own row is saved.
    typeIntoGrid(QStringLiteral("ناظر يك"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(stored(), QStringLiteral("ناظر يك"));

    // Esc with a typed cell: the save path runs and the window closes.
    typeIntoGrid(QStringLiteral("ناظر دو"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, vartash::testing::kFaultBoundMs));
    EXPECT_EQ(stored(), QStringLiteral("ناظر دو"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowKitTest, aPendingEditOnCloseIsDroppedWithAWordWhenRefusedAndKeptOnADatabaseError) {
    ModalCatcher catcher;
    // Refused by a check: dropped, and the user is told.
    ASSERT_TRUE(headings->setValue(QStringLiteral("Sarfasl"), QStringLiteral("تغيير رد شده")));
    window->refuse = true;
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(catcher.texts(), (QStringList{QStringLiteral("نپذيرفت"), QStringLiteral("تغييرات ركورد جاري ثبت نشد")}));
    window->refuse = false;

    // A database error: the driver's message, the edit kept, the window left open.
    window->show();
    catcher.seen.clear();
    exec(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON Sarfasl BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ASSERT_TRUE(headings->setValue(QStringLiteral("Sarfasl"), QStringLiteral("تغيير نگه داشته")));
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("disk full")));
    EXPECT_EQ(headings->text(QStringLiteral("Sarfasl")), QStringLiteral("تغيير نگه داشته"));
    exec(QStringLiteral("DROP TRIGGER fault"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Sarfasl FROM Sarfasl")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("تغيير نگه داشته"));
}

TEST_F(WindowKitTest, columnTotalCountsEveryRowAndFollowsTheEditWithoutTimers) {
    amounts(QStringLiteral("(1000), (2500), (NULL)"));
    db::RecordCursor cursor(db, QStringLiteral("amounts"));
    ASSERT_TRUE(cursor.open());
    QLabel shown;
    ColumnTotal total(&cursor, QStringLiteral("atbar"), &shown);
    EXPECT_EQ(total.value(), 3500);
    EXPECT_EQ(shown.text(), QStringLiteral("3,500"));
    ASSERT_TRUE(cursor.setValue(QStringLiteral("atbar"), 4000)); // the first row, being edited
    EXPECT_EQ(total.value(), 6500);
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setValue(QStringLiteral("atbar"), 500));
    EXPECT_EQ(total.value(), 7000);
    cursor.cancel();
    EXPECT_EQ(total.value(), 6500);
    ASSERT_TRUE(cursor.refresh());
    EXPECT_EQ(total.value(), 6500);
    EXPECT_EQ(shown.text(), QStringLiteral("6,500"));
}

// A total past 64 bits shows its exact digits and gives no value; it comes back within the range exactly.
TEST_F(WindowKitTest, columnTotalPastTheRangeShowsItsExactDigits) {
    amounts(QStringLiteral("(5000000000000000000), (5000000000000000000)"));
    db::RecordCursor cursor(db, QStringLiteral("amounts"));
    ASSERT_TRUE(cursor.open());
    QLabel shown;
    ColumnTotal total(&cursor, QStringLiteral("atbar"), &shown);
    EXPECT_EQ(total.value(), std::nullopt);
    EXPECT_EQ(shown.text(), QStringLiteral("10,000,000,000,000,000,000"));
    ASSERT_TRUE(
        cursor.setValue(QStringLiteral("atbar"), qint64(-5'000'000'000'000'000'000))); // the first row, being edited
    EXPECT_EQ(total.value(), 0);
    EXPECT_EQ(shown.text(), QString()); // "#," shows a zero as nothing
}

// A bar under a grid keeps each widget under its columns, read either way: as shown, after a column widens, after
// the columns are reordered or one of a span hidden, and scrolled sideways (a column out of view hides its widget).
TEST(ColumnAlignedBar, keepsEachWidgetOverItsColumnsAsTheyWidenMoveHideAndScroll) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget window;
        window.setLayoutDirection(direction);
        auto *layout = new QVBoxLayout(&window);
        auto *view = new QTableView(&window);
        QStandardItemModel model(3, 6);
        model.setHorizontalHeaderLabels({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
        view->setModel(&model);
        for (int column = 0; column < 6; ++column) view->setColumnWidth(column, 90);
        auto *bar = new ColumnAlignedBar(view, &window);
        auto *one = new QLineEdit;
        auto *span = new QLabel(u"c-d"_s);
        bar->place(one, u"b"_s);
        bar->place(span, u"c"_s, u"d"_s);
        layout->addWidget(view);
        layout->addWidget(bar);
        window.resize(700, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));

        // The columns' part in the view, on the screen; nullopt where none of it shows.
        const auto shownPart = [view](const QList<int> &columns) -> std::optional<std::pair<int, int>> {
            QRect part;
            for (const int column : columns) part |= view->visualRect(view->model()->index(0, column));
            part &= view->viewport()->rect();
            if (part.width() < 2) return std::nullopt;
            const int left = view->viewport()->mapToGlobal(part.topLeft()).x();
            return std::pair{left, left + part.width()};
        };
        const auto standsOver = [&](const QWidget *widget, const QList<int> &columns, const char *when) {
            QCoreApplication::processEvents();
            const std::optional<std::pair<int, int>> part = shownPart(columns);
            EXPECT_EQ(widget->isVisible(), part.has_value()) << when;
            if (!part || !widget->isVisible()) return;
            // A cell's rectangle leaves out the grid line beside it.
            EXPECT_NEAR(widget->mapToGlobal(QPoint(0, 0)).x(), part->first, 1) << when;
            EXPECT_NEAR(widget->mapToGlobal(QPoint(widget->width(), 0)).x(), part->second, 1) << when;
        };
        standsOver(one, {1}, "as shown");
        standsOver(span, {2, 3}, "as shown");
        view->setColumnWidth(0, 200);
        view->setColumnWidth(2, 160);
        standsOver(one, {1}, "widened");
        standsOver(span, {2, 3}, "widened");
        // Column d moves to the front: the span c..d in the grid's order now covers b and c as well.
        view->horizontalHeader()->moveSection(3, 0);
        standsOver(span, {3, 0, 1, 2}, "reordered");
        view->horizontalHeader()->moveSection(0, 3);
        view->setColumnHidden(3, true);
        standsOver(span, {2}, "one of the span hidden");
        view->setColumnHidden(1, true);
        standsOver(one, {1}, "its column hidden");
        view->setColumnHidden(1, false);
        view->setColumnHidden(3, false);
        view->setColumnWidth(4, 300);
        QCoreApplication::processEvents();
        QScrollBar *across = view->horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0);
        for (const int at : {across->maximum() / 3, across->maximum()}) {
            across->setValue(at);
            standsOver(one, {1}, "scrolled");
            standsOver(span, {2, 3}, "scrolled");
        }
    }
}

TEST_F(WindowKitTest, theOpenersRulesAreAppliedByTheForm) {
    auto *extra = new QPushButton(window.get());
    extra->setObjectName(QStringLiteral("BitBtn9"));
    window->attachButton(RecordForm::Command::Edit, extra);
    auto *hidden = new QLineEdit(window.get());
    hidden->setObjectName(QStringLiteral("Edit7"));
    auto *given = new QLineEdit(window.get());
    given->setObjectName(QStringLiteral("Edit8"));
    OpenOptions options;
    options.values = {{openkeys::kGridReadOnly, true},
                      {openkeys::kDisabledControls, QStringList{QStringLiteral("BitBtn9"), QStringLiteral("DBEdit2")}},
                      {openkeys::kHiddenControls, QStringList{QStringLiteral("Edit7")}},
                      {openkeys::kValues, QVariantMap{{QStringLiteral("Edit8"), QStringLiteral("96")}}}};
    window->applyOpenOptions(options);
    EXPECT_EQ(window->detailGrid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(given->text(), QStringLiteral("96"));
    ASSERT_TRUE(window->run(RecordForm::Command::Edit));
    // Disabled by the opener whatever the mode.
    EXPECT_FALSE(titleBox()->isEnabled());
    EXPECT_FALSE(extra->isEnabled());

    // A read-only table or a guest opening refuses every write.
    window->run(RecordForm::Command::Close);
    window->show();
    options.values = {{openkeys::kTableReadOnly, true}};
    window->applyOpenOptions(options);
    EXPECT_TRUE(window->isReadOnly());
    options.values = {{openkeys::kGuest, true}};
    window->applyOpenOptions(options);
    EXPECT_TRUE(window->isReadOnly());
    EXPECT_FALSE(window->isAvailable(RecordForm::Command::New));
}

TEST_F(WindowKitTest, namedCommandsRunWithoutShowingTheWindow) {
    WindowRegistry own;
    int runs = 0;
    own.registerWindow(QStringLiteral("TFormKitSample2"), [&](WindowRegistry &) -> QWidget * {
        auto *form = new RecordForm(context);
        form->setNamedCommand(QStringLiteral("Button1"), [&runs] { return ++runs > 0; });
        return form;
    });
    EXPECT_TRUE(own.runCommand(QStringLiteral("TFormKitSample2"), QStringLiteral("Button1")));
    EXPECT_FALSE(own.runCommand(QStringLiteral("TFormKitSample2"), QStringLiteral("Button2")));
    EXPECT_FALSE(own.runCommand(QStringLiteral("TFormNobody"), QStringLiteral("Button1")));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(own.window(QStringLiteral("TFormKitSample2"))->isVisible());
}

TEST_F(WindowKitTest, printHandsTheRowAndTheDateOfTheDayToThePreviewAndSaysWhyItCannot) {
    ModalCatcher catcher;
    EXPECT_FALSE(printReport(window.get(), context, QStringLiteral(":/no/such/template.json"), {}));
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(catcher.texts().first().startsWith(QStringLiteral("چاپ انجام نشد")));

    report::ReportData handed;
    setReportPresenter(
        [&handed](const report::ReportTemplate &, const report::ReportData &data, QWidget *) { handed = data; });
    context.facts = [] { return SessionFacts{.dateOfDay = QStringLiteral("05/04/01")}; };
    report::ReportData data;
    data.setDataset(QStringLiteral("row"), datasetOfCursor(*headings, true));
    EXPECT_TRUE(printReport(window.get(), context,
                            QStringLiteral(VARTASH_SOURCE_DIR "/tests/report/data/demo_report.json"), data));
    setReportPresenter({});
    EXPECT_EQ(handed.parameter(QStringLiteral("date")).toString(), QStringLiteral("05/04/01"));
    ASSERT_NE(handed.dataset(QStringLiteral("row")), nullptr);
    EXPECT_EQ(handed.dataset(QStringLiteral("row"))->value(0, QStringLiteral("Sarfasl")).toString(),
              QStringLiteral("سرفصل اول"));
}

TEST_F(WindowKitTest, aSecondDetailRowOfANewHeadingStoresTheFirstWithTheHeadingInOneTransaction) {
    ModalCatcher catcher;
    enterNewHeading(QStringLiteral("سرفصل دوم"), QStringLiteral("ناظر اول"));
    // Appending the next supervisor stores the first one: the heading goes with it, code taken, link filled.
    ASSERT_TRUE(supervisors->append());
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Cod FROM nazer WHERE nazer = 'ناظر اول'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 8);
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 2);
    ASSERT_TRUE(supervisors->setValue(QStringLiteral("nazer"), QStringLiteral("ناظر دوم")));
    ASSERT_TRUE(window->save());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM nazer WHERE Cod = 8")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_F(WindowKitTest, aDetailRowStoredOnItsOwnFailsWithTheHeadingAndLeavesNothingWritten) {
    exec(
        QStringLiteral("CREATE TRIGGER fault BEFORE INSERT ON nazer BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    ModalCatcher catcher;
    enterNewHeading(QStringLiteral("سرفصل دوم"), QStringLiteral("ناظر اول"));
    EXPECT_FALSE(supervisors->append());
    EXPECT_EQ(count(QStringLiteral("Sarfasl")), 1); // the heading was not written without its supervisor
    EXPECT_EQ(count(QStringLiteral("nazer")), 1);
    EXPECT_EQ(headings->state(), db::RecordCursor::State::Insert);
    // The supervisor is kept as typed, not dropped, and goes with the heading once the fault is gone.
    EXPECT_EQ(supervisors->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(supervisors->text(QStringLiteral("nazer")), QStringLiteral("ناظر اول"));
    exec(QStringLiteral("DROP TRIGGER fault"));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(count(QStringLiteral("nazer")), 2);
}
