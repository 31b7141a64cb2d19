// The consolidated review window driven as a user would: the filtering controls, a refused combination, a run that
// prints through the chosen template, and the review database's own message when it cannot be read.
#include "consolidated_review_fixture.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "contracts/review/consolidated_review_texts.h"
#include "contracts/review/consolidated_review_window.h"
#include "ui/app_style.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace review_test;
using namespace vartash::contracts;
namespace rt = vartash::contracts::review_texts;

namespace {

// Clicks the window's named controls and compares three things: the state of the controls, the
// prints collected in printed, and the r_atbar column of the contract rows, where null means that
// a run did not write the row. A handler for a modal dialog has to be set before the click that
// opens it, because that click returns only once the dialog is closed. The screenshot test builds
// a window of its own instead of using w.
class ReviewWindow : public ReviewReports {
protected:
    void SetUp() override {
        ReviewReports::SetUp();
        w = window<ConsolidatedReviewWindow>(ConsolidatedReviewWindow::kName);
        // A fatal failure in SetUp keeps the test body from running, so the tests use w without
        // checking it for null.
        ASSERT_TRUE(w);
        w->show();
    }
    template <class T = QWidget> T *control(const QString &name) { return ui::testing::child<T>(w, name); }
    // Radio buttons, check boxes and push buttons share this base class, so one helper serves
    // them. Qt ignores click() on a disabled button, so the mode that enables a control has to be
    // chosen first.
    void click(const QString &name) { control<QAbstractButton>(name)->click(); }
    ConsolidatedReviewWindow *w = nullptr;
};

} // namespace

TEST_F(ReviewWindow, FilterControlsFollowTheModeAndTheirBoxes) {
    EXPECT_TRUE(control<QRadioButton>(u"RadioButton1"_s)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(u"RadioButton3"_s)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(u"RadioButton5"_s)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(u"RadioButton11"_s)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(u"CheckBox4"_s)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(u"Edit1"_s)->isEnabled());

    // RadioButton4 reverses the opening state: RadioButton11 goes dead and the check boxes come
    // alive. Ticking a box then enables its own edit.
    click(u"RadioButton4"_s);
    EXPECT_FALSE(control<QRadioButton>(u"RadioButton11"_s)->isEnabled());
    click(u"CheckBox4"_s);
    EXPECT_TRUE(control<QLineEdit>(u"Edit1"_s)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(u"BitBtn9"_s)->isEnabled());
    control<QLineEdit>(u"Edit1"_s)->setText(u"30146306"_s);
    click(u"CheckBox5"_s); // the company unticks the other rows, clearing them
    EXPECT_FALSE(control<QCheckBox>(u"CheckBox4"_s)->isChecked());
    EXPECT_TRUE(control<QLineEdit>(u"Edit1"_s)->text().isEmpty());
    EXPECT_FALSE(control<QLineEdit>(u"Edit1"_s)->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(u"Edit2"_s)->isEnabled());
}

TEST_F(ReviewWindow, AnOpenCombinationIsRefusedBeforeAnyWrite) {
    // The row matches both values entered below, so the refusal comes from the combination and not
    // from an empty selection.
    const qint64 id = contract({{u"garardad"_s, u"A"_s}, {u"barname"_s, u"7"_s}, {u"onvan_shahrestan"_s, u"اراك"_s}});
    click(u"RadioButton4"_s);
    click(u"CheckBox4"_s);
    click(u"CheckBox2"_s);
    control<QLineEdit>(u"Edit1"_s)->setText(u"7"_s);
    control<QLineEdit>(u"Edit18"_s)->setText(u"اراك"_s);
    QString shown;
    // The text is read before the box is closed. If another kind of dialog appeared, shown would
    // stay empty and the comparison would fail.
    ui::testing::whenModalShown([&shown](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) shown = box->text();
        modal->close();
    });
    click(u"BitBtn3"_s);
    EXPECT_EQ(shown, rt::kFilterRefused);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(contractColumn(id, u"r_atbar"_s).isNull());
}

TEST_F(ReviewWindow, APlanChoicePrintsItsContractsThroughTheChosenTemplate) {
    // The contracts share a project and differ in barname, so printing A alone shows that
    // RadioButton6 selects by plan.
    contract({{u"garardad"_s, u"A"_s}, {u"barname"_s, u"30146005"_s}, {u"proje"_s, u"P"_s}});
    const qint64 other = contract({{u"garardad"_s, u"B"_s}, {u"barname"_s, u"1"_s}, {u"proje"_s, u"P"_s}});
    click(u"RadioButton6"_s);
    click(u"RadioButton2"_s);
    click(u"BitBtn3"_s);
    // Stops the test before printed[0] would index an empty vector.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].reportTemplate.name, u"consolidated_review_excel"_s);
    const QList<QVariantMap> rows = printed[0].rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(u"garardad"_s).toString(), u"A"_s);
    EXPECT_TRUE(contractColumn(other, u"r_atbar"_s).isNull()); // outside the selection: untouched

    // Only the template choice changes here. The second run is appended to printed, hence index 1.
    click(u"RadioButton1"_s);
    click(u"BitBtn3"_s);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].reportTemplate.name, u"consolidated_review"_s);
}

TEST_F(ReviewWindow, TheReviewDatabaseMessageReachesTheUser) {
    const qint64 id = contract({{u"garardad"_s, u"A"_s}});
    // Removing a table makes the database raise a real error. The check below looks only for the
    // table's name, since the rest of the wording belongs to the database engine.
    ASSERT_TRUE(QSqlQuery(reviewWriter()).exec(u"DROP TABLE asnad"_s));
    QString shown;
    ui::testing::whenModalShown([&shown](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) shown = box->text();
        modal->close();
    });
    click(u"BitBtn3"_s);
    EXPECT_TRUE(shown.contains(u"asnad"_s)) << shown.toStdString();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(contractColumn(id, u"r_atbar"_s).isNull());
}

TEST_F(ReviewWindow, TheProjectListOpensNarrowedToTheChosenCountyAndFillsTheProjectBox) {
    basedata::registerPickLists(*registry, form, [this](db::DatabaseRole role) { return connections->database(role); });
    QString error;
    // Two projects lie in one county and one in the other, so the counts tell the cases apart: 3
    // without a filter, 2 for the first county, 1 for the chosen one.
    for (const auto &[code, county] : {std::pair{u"P-1"_s, u"اراك"_s}, {u"P-2"_s, u"ساوه"_s}, {u"P-3"_s, u"اراك"_s}})
        ASSERT_GE(db::insertRow(year, u"list_proje"_s, {{u"cod_proje"_s, code}, {u"shahrstan"_s, county}}, &error), 0)
            << error.toStdString();
    click(u"RadioButton4"_s);
    click(u"CheckBox2"_s);
    control<QLineEdit>(u"Edit18"_s)->setText(u"ساوه"_s);
    click(u"CheckBox3"_s);
    QString filtered;
    // Stays -1 if the pick list never opens, which differs from a list that opens with 0 rows.
    int offered = -1;
    ui::testing::whenModalShown([&](QWidget *modal) {
        auto *list = qobject_cast<ui::PickListDialog *>(modal);
        // Closing an unexpected dialog lets the click return instead of hanging the test; the
        // expectations then fail on the untouched values.
        if (!list) {
            modal->close();
            return;
        }
        // The filter and the row count are read first, because the click on BitBtn1 takes the row
        // and ends the dialog.
        filtered = list->filterEdit(u"Edit3"_s)->text();
        offered = list->cursor()->rowCount();
        list->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    click(u"BitBtn6"_s);
    EXPECT_EQ(filtered, u"ساوه"_s);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(control<QLineEdit>(u"Edit12"_s)->text(), u"P-2"_s);
}

TEST_F(ReviewWindow, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    qApp->setFont(ui::persianFont());
    contracts::ContractsContext context;
    context.form = form;
    // The style and font are set on the application before this window is built, so it is created
    // with them.
    ConsolidatedReviewWindow styled(context);
    styled.show();
    styled.findChild<QRadioButton *>(u"RadioButton4"_s)->click();
    styled.findChild<QCheckBox *>(u"CheckBox2"_s)->click();
    // Runs the event loop for a moment so that pending layout and paint events are handled before
    // the grab.
    QTest::qWait(200);
    EXPECT_TRUE(styled.grab().save(QString::fromLocal8Bit(path)));
}
