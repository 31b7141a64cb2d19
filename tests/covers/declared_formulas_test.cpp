// The figures of each cover made of its row's own columns, walked from their declarations: a part typed and the
// window left by every way that saves (F2, the save button, the close answered «ثبت»), the stored row read back holds
// every figure its stored parts make, and the typed part as typed.
#include "common/amount.h"
#include "cover_fixture.h"
#include "covers/contractual/contractual_cover_window.h"
#include "covers/contractual/sheet_formulas.h"
#include "covers/sheet/sheet_credit_status.h"
#include "covers/temporary/temporary_cover_window.h"
#include "covers/trust/trust_cover_window.h"
#include "schema_file.h"
#include "signed_in_session.h"
#include "ui/amount_edit.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

class DeclaredFormulas : public CoverYear {
protected:
    void SetUp() override {
        CoverYear::SetUp();
        contracts = vartash::testing::openSchemaFile(dir.filePath(u"contracts.sqlite"_s), name + u"_contracts"_s,
                                                     db::DatabaseRole::Contracts);
        ASSERT_TRUE(contracts.isOpen());
        clock.setPersian(1405, 3, 9);
    }
    void TearDown() override {
        window.reset();
        contracts.close();
        contracts = QSqlDatabase();
        QSqlDatabase::removeDatabase(name + u"_contracts"_s);
        CoverYear::TearDown();
    }

    CoverContext context() {
        CoverContext c;
        c.auditStamp = [this] { return AuditStamp::make(u"u1"_s, u"05/03/09"_s, clock); };
        c.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
        c.confirmationCodeMatches = [](const QString &typed) { return typed == u"1234"_s; };
        c.databaseOverride = ui::ownDatabases([this] { return db; }, [this] { return contracts; });
        c.facts = [] { return vartash::testing::signedInFacts(u"u1"_s, QString(), u"96"_s); };
        c.clock = &clock;
        return c;
    }

    // Shows the window and opens its row for typing, as its edit button does.
    void startEditing() {
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(window->findChild<QPushButton *>(u"editButton"_s), Qt::LeftButton);
    }

    QSqlRecord storedRow(const QString &table) {
        QSqlQuery q(db);
        q.exec(u"SELECT * FROM \"%1\""_s.arg(table));
        return q.next() ? q.record() : QSqlRecord();
    }

    // A box the user types the figure's part into: the first part with an open amount box, else one that a part
    // which is itself a declared figure is made of.
    ui::AmountEdit *typedPart(const QList<RowFormula> &figures, const RowFormula &figure, QString *column) {
        for (const QString &part : figure.parts) {
            auto *box = qobject_cast<ui::AmountEdit *>(window->fieldFor(part));
            if (box && box->isEnabled() && !box->isReadOnly()) {
                *column = part;
                return box;
            }
        }
        for (const QString &part : figure.parts)
            for (const RowFormula &earlier : figures)
                if (earlier.column == part)
                    if (ui::AmountEdit *box = typedPart(figures, earlier, column)) return box;
        return nullptr;
    }

    // Walks every declared figure of the window by every way out that saves.
    void walk(const QList<RowFormula> &figures, const QString &table, const QString &saveButton) {
        struct Way {
            const char *name;
            std::function<void()> leave;
        };
        const Way ways[] = {
            {"F2", [this] { QTest::keyClick(window.get(), Qt::Key_F2); }},
            {"save button",
             [this, saveButton] { QTest::mouseClick(window->findChild<QPushButton *>(saveButton), Qt::LeftButton); }},
            {"close answered save",
             [this] {
                 ui::testing::whenModalShown([](QWidget *modal) {
                     if (auto *box = qobject_cast<QMessageBox *>(modal)) box->done(QMessageBox::Save);
                 });
                 window->close();
             }},
        };
        ASSERT_FALSE(figures.isEmpty()) << table.toStdString();
        qint64 typed = 1000;
        for (const RowFormula &figure : figures) {
            startEditing();
            QString column;
            ui::AmountEdit *box = typedPart(figures, figure, &column);
            ASSERT_NE(box, nullptr) << figure.column.toStdString() << " has no part a user types";
            for (const Way &way : ways) {
                SCOPED_TRACE(
                    u"%1 %2 through %3, %4"_s.arg(table, figure.column, column, QLatin1String(way.name)).toStdString());
                typed += 1237;
                startEditing(); // a save may leave the row to be looked at, as it does after the save command
                box->setFocus();
                box->selectAll();
                ui::testing::typeText(box, QString::number(typed));
                way.leave();
                const QSqlRecord stored = storedRow(table);
                ASSERT_FALSE(stored.isEmpty());
                EXPECT_EQ(amountFromVariant(stored.value(column)), typed);
                for (const RowFormula &each : figures) {
                    QList<qint64> parts;
                    for (const QString &part : each.parts) parts << amountFromVariant(stored.value(part));
                    const std::optional<WideAmount> made = rowFormulaValue(each, parts);
                    ASSERT_TRUE(made.has_value()) << each.column.toStdString();
                    EXPECT_FALSE(stored.value(each.column).isNull()) << each.column.toStdString();
                    EXPECT_EQ(qint64(*made), amountFromVariant(stored.value(each.column))) << each.column.toStdString();
                }
                // The box of a figure shows what was stored.
                if (auto *shown = qobject_cast<QLineEdit *>(window->fieldFor(figure.column))) {
                    EXPECT_EQ(shown->text().remove(u','), stored.value(figure.column).toString());
                }
            }
        }
    }

    QSqlDatabase contracts;
    TestClock clock;
    std::unique_ptr<ui::RecordForm> window;
};

} // namespace

// One row of each cover, its figures made of its parts, walked from the declarations of the figures.
TEST_F(DeclaredFormulas, everyCoverStoresEveryFigureItsPartsMakeHoweverItIsSaved) {
    const struct Cover {
        QString table;
        QList<QPair<QString, QVariant>> row;
        std::function<ui::RecordForm *(CoverContext)> make;
        QString saveButton;
        const QList<RowFormula> &figures;
    } covers[] = {
        {u"rokesh_peymani"_s,
         {{u"garardad"_s, u"G-1"_s},
          {u"k_g"_s, u"1"_s},
          {u"tarikh"_s, u"05/03/01"_s},
          {u"kol_karkard_vazyat"_s, qint64(1'049'000'000)},
          {u"mande_e_p_feli"_s, qint64(5'000'000'000)},
          {u"afzode"_s, u"دارد"_s}},
         [](CoverContext c) { return new ContractualCoverWindow(std::move(c)); },
         u"saveButton"_s,
         sheetFormulas()},
        {u"rokesh_amani"_s,
         {{u"havala"_s, u"H7"_s},
          {u"t_havala"_s, u"05/02/03"_s},
          {u"manb"_s, u"P1"_s},
          {u"mablagh_havala_pardakhti"_s, qint64(120'000'000)}},
         [](CoverContext c) { return new TrustCoverWindow(std::move(c)); },
         u"BitBtn16"_s,
         trustCoverFormulas()},
        {u"rokesh_movaghat"_s,
         {{u"k_g"_s, u"1"_s},
          {u"garardad"_s, u"G1"_s},
          {u"havala"_s, u"H7"_s},
          {u"t_havala"_s, u"05/02/03"_s},
          {u"mablagh_avaliye"_s, qint64(1'000'000)}},
         [](CoverContext c) { return new TemporaryCoverWindow(std::move(c)); },
         u"BitBtn16"_s,
         temporaryCoverFormulas()},
    };
    for (const Cover &cover : covers) {
        SCOPED_TRACE(cover.table.toStdString());
        db::insertRow(db, cover.table,
                      QList<QPair<QString, QVariant>>{{u"proje"_s, u"P1"_s}, {u"tarh"_s, u"T1"_s}} + cover.row);
        window.reset(cover.make(context()));
        walk(cover.figures, cover.table, cover.saveButton);
        window.reset();
    }
}
