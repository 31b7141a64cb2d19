// The reports database with the project list, and lines that carry a project, a chapter and a payment type.
#pragma once

#include "report/report_layout.h"
#include "reports_fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

namespace vartash::reports::chapters::testing {

struct LineShape {
    QString proje;
    QString manb;
    QString rizFasl;
    QVariant cod;
    QVariant mablag;
    QString barname = QStringLiteral("P1");
    QString onvanManb = QString();
    QString noePardakht = QString();
    QString codHazine = QString();
};

class ChaptersDatabase : public vartash::reports::testing::ReportsDatabase {
public:
    void SetUp() override {
        ReportsDatabase::SetUp();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(db::createTableSql(*db::findTable(QStringLiteral("list_proje")), db::Dialect::Sqlite)));
    }
    qint64 addProjectRow(const QString &proje, const QString &source, const QString &plan = QStringLiteral("P1"),
                         qint64 credit = 100, const QString &sourceTitle = QString()) {
        return insert(QStringLiteral("atbar_ablagi"),
                      {{"proje", proje},
                       {"onvan_proje", QStringLiteral("پروژه ") + proje},
                       {"barname", plan},
                       {"onvan_barname", QStringLiteral("طرح ") + plan},
                       {"cod_manb", source},
                       {"onvan_manb", sourceTitle.isNull() ? QStringLiteral("منبع ") + source : sourceTitle},
                       {"jam_atabr", credit}});
    }
    void addChapterLine(const LineShape &l) {
        insert(QStringLiteral("zir_form_sabt_hazina"), {{"proje", l.proje},
                                                        {"manb", l.manb},
                                                        {"riz_fasl", l.rizFasl},
                                                        {"cod", l.cod},
                                                        {"mablag", l.mablag},
                                                        {"barname", l.barname},
                                                        {"onvan_manb", l.onvanManb},
                                                        {"noe_pardakht", l.noePardakht},
                                                        {"cod_hazine", l.codHazine},
                                                        {"tarikh", QStringLiteral("05/03/01")}});
    }
    // A column of a row found by one text column, as text (numbers stored by SQLite read back as digits).
    QString cell(const QString &table, const QString &column, const QString &keyColumn, const QString &key) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY ID").arg(column, table, keyColumn));
        query.addBindValue(key);
        EXPECT_TRUE(query.exec());
        return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
    }
    // Every row of a table as text, for comparing a table before and after a run.
    QStringList dump(const QString &table, const QStringList &except = {}) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)));
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                if (!except.contains(query.record().fieldName(i)))
                    cells << query.record().fieldName(i) + u'=' + query.value(i).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Runs a window asked for one key as a user does: the second choice when asked, the key typed into Edit1, then
    // Enter. Gives the text the key box holds once the run is over.
    template <class Window> QString runOnKey(const QString &key, bool secondChoice) {
        Window window(context);
        window.show();
        if (secondChoice) window.template findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->click();
        auto *box = window.template findChild<QLineEdit *>(QStringLiteral("Edit1"));
        ui::testing::typeText(box, key);
        QTest::keyClick(box, Qt::Key_Return);
        return box->text();
    }
    // The texts the last print lays out in one kind of band.
    QStringList printedTexts(report::BandKind band) const {
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements)
                if (e.band == band && e.kind == report::PageElement::Text) texts << e.text;
        return texts;
    }
};

} // namespace vartash::reports::chapters::testing
