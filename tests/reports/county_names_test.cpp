// Every county report finds the sample's county by its name, typed in Persian or Latin digits or with a joiner: the
// box matched against a name column keeps the name as typed, and the rows of the county are found and printed.
#include "db/dialect.h"
#include "db/sample_data.h"
#include "reports/counties_years/chapter_representative_window.h"
#include "reports/counties_years/county_absorption_window.h"
#include "reports/remittances/work_balance_window.h"
#include "reports_fixture.h"
#include "template_installation.h"
#include "ui/code_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;
using namespace Qt::StringLiterals;

namespace {

// The sample's county as its credit row and its expense lines hold it.
const QString kStoredCounty = u"ناحيه ۲ اروميه"_s;

class CountyNames : public ReportsDatabase, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        QString error;
        ASSERT_TRUE(open(u"county_names"_s, &error)) << error.toStdString();
        ASSERT_TRUE(db::loadSampleData(*connections, &error)) << error.toStdString();
        sample = connections->perYear();
        // A value added tax line of the county, for the tax list.
        ASSERT_GE(db::insertRow(sample, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, u"1001"_s},
                                 {u"manb"_s, u"1"_s},
                                 {u"giranda"_s, kStoredCounty},
                                 {u"cod"_s, 162},
                                 {u"mablag"_s, qint64(250000000)},
                                 {u"tarikh"_s, u"05/03/01"_s},
                                 {u"sherkat"_s, u"tax line"_s}},
                                &error, db::WriteValues::AsStored),
                  0)
            << error.toStdString();
        context.databaseOverride = ui::ownDatabases([this] { return sample; });
    }
    void TearDown() override {
        sample = QSqlDatabase();
        close();
        ReportsDatabase::TearDown();
    }

    // The boxes of a window matched against a column that holds the sample's county.
    QList<QLineEdit *> countyBoxes(const QWidget &window) const {
        QList<QLineEdit *> boxes;
        for (QLineEdit *box : window.findChildren<QLineEdit *>()) {
            const QStringList column = ui::matchedColumn(box).split(u'.');
            if (column.size() != 2) continue;
            QSqlQuery query(sample);
            query.prepare(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(db::quoteIdentifier(sample, column[0]),
                                                                        db::quoteIdentifier(sample, column[1])));
            query.addBindValue(kStoredCounty);
            EXPECT_TRUE(query.exec() && query.next()) << column.join(u'.').toStdString();
            if (query.value(0).toInt() > 0) boxes << box;
        }
        return boxes;
    }

    QSqlDatabase sample;
};

// A county report driven as a user would: made, set to the run that reads the county, then run.
struct CountyReport {
    const char *name;
    std::function<std::unique_ptr<ui::ReportWindow>(const ui::WindowContext &)> make;
    QStringList clicks; // buttons clicked before the county is typed (a mode, the county's tick box)
    QStringList dates;  // the from and to dates, where the report asks them
    const char *column; // a printed column, and what it must hold
    QStringList printed;
};

} // namespace

TEST_F(CountyNames, everyCountyReportFindsTheSampleCountyTypedEitherWay) {
    const QList<CountyReport> reports = {
        {"county absorption by project",
         [](const ui::WindowContext &c) { return std::make_unique<CountyAbsorptionWindow>(c, CountyYearDatabases{}); },
         {u"CheckBox3"_s},
         {},
         "atbar",
         {u"13500000000"_s}},
        {"county absorption without source groups",
         [](const ui::WindowContext &c) { return std::make_unique<CountyAbsorptionWindow>(c, CountyYearDatabases{}); },
         {u"RadioButton8"_s, u"CheckBox3"_s},
         {},
         "proje",
         {u"1001"_s}},
        {"chapter representative by county",
         [](const ui::WindowContext &c) { return std::make_unique<ChapterRepresentativeWindow>(c); },
         {u"CheckBox5"_s},
         {},
         "atbar",
         {}},
        {"value added tax list",
         [](const ui::WindowContext &c) { return std::make_unique<remittances::VatListWindow>(c); },
         {},
         {u"05/01/01"_s, u"05/12/29"_s},
         "sherkat",
         {u"tax line"_s}},
    };
    const QStringList typings = {kStoredCounty, u"ناحيه 2 اروميه"_s, u"ناحيه"_s + QChar(0x200C) + u" 2 اروميه"_s};
    for (const CountyReport &report : reports) {
        SCOPED_TRACE(report.name);
        const std::unique_ptr<ui::ReportWindow> window = report.make(context);
        window->show();
        for (const QString &button : report.clicks) window->findChild<QAbstractButton *>(button)->click();
        const QList<QLineEdit *> boxes = countyBoxes(*window);
        ASSERT_EQ(boxes.size(), 1) << "one county box";
        QLineEdit *county = boxes.first();
        QList<QLineEdit *> dates;
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            if (box != county && box->isVisible() && box->isEnabled() && !box->isReadOnly()) dates << box;
        for (const QString &typed : typings) {
            SCOPED_TRACE(typed.toStdString());
            county->clear();
            // Typed letter by letter, as a Persian keyboard types it.
            for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, county, Qt::Key_unknown, QString(c), {});
            EXPECT_EQ(county->text(), typed) << "the box keeps the name as typed";
            for (int i = 0; i < report.dates.size() && i < dates.size(); ++i) dates[i]->setText(report.dates[i]);
            const size_t before = printed.size();
            window->findChild<QAbstractButton *>(u"BitBtn3"_s)->click();
            ASSERT_TRUE(waitIdle(*window));
            ASSERT_EQ(printed.size(), before + 1);
            const QStringList column = printedColumn(QString::fromLatin1(report.column));
            if (report.printed.isEmpty()) {
                // The chapters print the county's credit: 12,000,000,000 in 10200 and 1,500,000,000 in 20100.
                EXPECT_TRUE(column.contains(u"12000000000"_s) && column.contains(u"1500000000"_s))
                    << column.join(u", ").toStdString();
            } else {
                EXPECT_EQ(column, report.printed);
            }
        }
    }
}
