// The windows the expense browser opens for its current line, real and driven through the browser: the
// contractual cover at the line's own sheet, the trust cover found or started from the line, and the expense-coding
// editor read-only for a user who may not write.
#include "basedata/lookup/lookup_editor_window.h"
#include "basedata/lookup/lookup_registration.h"
#include "covers/contractual/contractual_cover_window.h"
#include "covers/trust/trust_cover_window.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "expenses_fixture.h"
#include "ui/kit_texts.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::ui::testing::ModalCatcher;

namespace {

class BrowserCoversTest : public ExpenseWindows {
protected:
    void SetUp() override {
        ExpenseWindows::SetUp();
        const QString error = vartash::testing::createTables(perYear, {"rokesh_amani", "cod_hazine"});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
        insert(perYear, "Manb", {{"Cod", 1}, {"Manb", "source one"}});
        insert(perYear, "atbar_ablagi",
               {{"proje", "P"},
                {"onvan_proje", "project P"},
                {"cod_manb", "1"},
                {"barname", "T1"},
                {"onvan_barname", "plan one"}});
        covers::CoverContext cover{frame::makeWindowContext(session, clock), {}};
        cover.databaseOverride = ui::ownDatabases([this] { return perYear; }, [this] { return contracts; });
        covers::registerCoverWindows(*registry, cover);
        ui::WindowContext lookups = frame::makeWindowContext(session, clock);
        lookups.databaseOverride = ui::ownDatabases([this] { return perYear; });
        basedata::registerLookupEditors(*registry, lookups);
    }

    // Project P, source 1 and the contract: the lines of P and 1 (of the contract) are listed, the last current.
    QWidget *listed(const QString &contract = {}) {
        EXPECT_EQ(registry->open(kExpenseBrowserName, {}), 1);
        QWidget *w = registry->window(kExpenseBrowserName);
        enter(w, "Edit33", "P");
        enter(w, "Edit34", "1");
        enter(w, "Edit60", contract);
        return w;
    }
    void trigger(QWidget *w, const QString &action) { child<QAction>(w, action)->trigger(); }
    QString trustRows(const QString &columns) {
        QSqlQuery q(perYear);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM rokesh_amani ORDER BY ID").arg(columns)));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            rows << values.join(u'|');
        }
        return rows.join(u';');
    }
};

TEST_F(BrowserCoversTest, TheContractualCoverOpensAtTheSheetOfTheLinesContract) {
    for (const char *contract : {"G1", "G2"})
        insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", contract}, {"k_g", "1"}});
    insert(perYear, "rokesh_peymani", {{"proje", "P"}, {"garardad", "G1"}, {"k_g", "1"}, {"havale", "H1"}});
    const qint64 second =
        insert(perYear, "rokesh_peymani", {{"proje", "P"}, {"garardad", "G2"}, {"k_g", "1"}, {"havale", "H2"}});
    line(1, 700, {{"gharardad", "G2"}, {"k_g", "1"}, {"noe_sorat_vaziyat", "x"}, {"havala", "H2"}});
    QWidget *w = listed("G2");
    trigger(w, "N31");
    auto *cover = registry->windowAs<covers::ContractualCoverWindow>(covers::kContractualCoverWindow);
    ASSERT_TRUE(cover && cover->isVisible());
    EXPECT_EQ(cover->sheets()->identity().toLongLong(), second);
    EXPECT_EQ(cover->sheets()->text("garardad"), "G2");
    EXPECT_EQ(cover->expenseSelection().values(), (QVariantList{"P", "H2"}));
}

TEST_F(BrowserCoversTest, TheTrustCoverIsStartedFromTheLineOnceAndOnlyForAUserWhoMayWrite) {
    const qint64 amount = 987654321987654321; // as wide as the amount columns hold
    line(1, amount,
         {{"havala", "H5"}, {"t_havale", "05/02/01"}, {"sharh_pardakht", "description"}, {"riz_fasl", "10100"}});
    {
        // Without the right nothing is written; the access notice tells why.
        signIn("false", "false");
        ModalCatcher catcher;
        trigger(listed(), "N32");
        EXPECT_TRUE(catcher.sawName(ui::kAccessRestrictedName));
        EXPECT_EQ(trustRows("COUNT(*)"), "0");
        registry->window(covers::kTrustCoverWindow)->hide();
    }
    signIn("true", "true");
    ModalCatcher catcher;
    QWidget *w = listed();
    trigger(w, "N32");
    const QString filled = "P|P|T1|plan one|project P|H5|05/02/01|" + QString::number(amount) +
                           "|description|10100|0|" + QString::number(amount) + "|" + QString::number(amount) + "|" +
                           kUser;
    EXPECT_EQ(trustRows("proje, manb, tarh, onvan_tarh, onvan_proje, havala, t_havala, mablagh_havala_pardakhti, "
                        "sharh_pardakht, fasl_pardakhti, jam_kosorat, mablagh_ghabel_pardakht, jam, user_sabt"),
              filled);
    auto *trust = registry->windowAs<covers::TrustCoverWindow>(covers::kTrustCoverWindow);
    ASSERT_TRUE(trust && trust->isVisible());
    EXPECT_EQ(trust->covers()->text("havala"), "H5");

    // The project has its cover now: the same item shows it and starts no second one.
    trust->covers()->first();
    trigger(w, "N32");
    EXPECT_EQ(trustRows("COUNT(*)"), "1");
    EXPECT_EQ(trust->covers()->text("havala"), "H5");
}

TEST_F(BrowserCoversTest, TheTrustItemLeavesAnUnsavedCoverEditToTheUsersAnswer) {
    // A stored cover of another project stands in the trust window; the browser's line is of project P.
    insert(perYear, "rokesh_amani", {{"proje", "R"}, {"havala", "H1"}, {"t_havala", "05/01/01"}});
    line(1, 700, {{"havala", "H5"}, {"t_havale", "05/02/01"}});
    ModalCatcher catcher;
    QWidget *browser = listed();
    ASSERT_EQ(registry->open(covers::kTrustCoverWindow, {}), 1);
    auto *trust = registry->windowAs<covers::TrustCoverWindow>(covers::kTrustCoverWindow);
    ASSERT_TRUE(trust);
    auto *insurance = child<QLineEdit>(trust, "bime");
    const auto typeInsurance = [&](const QString &amount) {
        ASSERT_EQ(trust->covers()->text("proje"), "R");
        child<QPushButton>(trust, "editButton")->click();
        insurance->setFocus();
        insurance->selectAll();
        ui::testing::typeText(insurance, amount);
    };

    // Stay: the cover keeps the typed value unsaved and the line starts nothing.
    typeInsurance("5000");
    catcher.questionAnswer = QMessageBox::Cancel;
    trigger(browser, "N32");
    EXPECT_EQ(catcher.texts(), QStringList{ui::texts::kUnsavedChangesQuestion});
    EXPECT_EQ(trustRows("proje, bime"), "R|");
    EXPECT_EQ(trust->covers()->text("proje"), "R");
    EXPECT_EQ(insurance->text(), "5,000");

    // Drop: the typed value is gone and the line's cover is started.
    catcher.questionAnswer = QMessageBox::Discard;
    trigger(browser, "N32");
    EXPECT_EQ(trustRows("proje, bime"), "R|;P|");
    EXPECT_EQ(trust->covers()->text("proje"), "P");

    // Save: the typed value is stored through the save, then the window stands on the line's cover.
    trust->covers()->first();
    typeInsurance("6000");
    catcher.questionAnswer = QMessageBox::Save;
    trigger(browser, "N32");
    EXPECT_EQ(catcher.texts().size(), 3);
    EXPECT_EQ(trustRows("proje, bime"), "R|6000;P|");
    EXPECT_EQ(trust->covers()->text("proje"), "P");
}

TEST_F(BrowserCoversTest, TheExpenseCodingEditorOpensReadOnlyForAUserWhoMayNotWrite) {
    const struct {
        const char *insert;
        bool readOnly;
    } cases[] = {{"false", true}, {"true", false}};
    for (const auto &c : cases) {
        signIn(c.insert, "false");
        QWidget *w = listed();
        ModalCatcher catcher;
        std::optional<bool> readOnly;
        catcher.handler = [&readOnly](QWidget *modal) {
            auto *editor = qobject_cast<basedata::LookupEditorWindow *>(modal);
            if (!editor) return false;
            readOnly = editor->recordCursor()->isReadOnly();
            editor->closeEditor();
            return true;
        };
        child<QPushButton>(w, "BitBtn3")->click();
        ASSERT_TRUE(readOnly.has_value()) << c.insert;
        EXPECT_EQ(*readOnly, c.readOnly) << c.insert;
        EXPECT_EQ(catcher.names(), QStringList{"Tform14"});
    }
}

} // namespace
