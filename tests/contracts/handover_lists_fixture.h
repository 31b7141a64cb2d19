/*
 * Seeds contract rows and expense lines through the base fixture's databases, so that a test can
 * run a list directly or open its window and then read back what the run left. Stored columns are
 * read by row id, while the preview callback collects prints in a vector, which lets a test check
 * the database and the paper separately. The print readers look at the latest print, so one must
 * have happened before they are called.
 */
#pragma once
// Contract rows and expense lines for the handover-status lists and the in-kind account, and a window context
// whose preview records what would print.
#include "contracts/handover_lists/handover_lists_windows.h"
#include "contracts_fixture.h"
#include "report/report_layout.h"

namespace contracts_test {

struct Printed {
    report::ReportTemplate reportTemplate;
    report::ReportData data;
};

class ListsDb : public ContractsDb {
protected:
    // Columns in more follow the three fixed ones; the returned id is what text() later reads the
    // row by.
    qint64 row(const QString &number, const QString &status, const QString &date,
               const QList<QPair<QString, QVariant>> &more = {}) {
        QList<QPair<QString, QVariant>> values = {
            {u"garardad"_s, number}, {u"onvan_vazeyat_proje"_s, status}, {u"t_garardad"_s, date}};
        values += more;
        return contract(values);
    }
    void statementLine(const QString &number, const QVariant &code, qint64 amount, const QString &statement) {
        QString error;
        // A failed insert fails the test with the database's message but does not stop it.
        EXPECT_GT(
            db::insertRow(
                year, u"zir_form_sabt_hazina"_s,
                {{u"gharardad"_s, number}, {u"cod"_s, code}, {u"mablag"_s, amount}, {u"sorat_vazyat"_s, statement}},
                &error),
            0)
            << error.toStdString();
    }
    QString text(qint64 id, const QString &column) { return stored(id, column).toString(); }

    ui::WindowContext listsContext() {
        ui::WindowContext c;
        // These callbacks reach into the fixture, so the context must not be used once the test
        // object is gone.
        c.databaseOverride = ui::ownDatabases([this] { return year; }, [this] { return contracts; });
        c.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        return c;
    }
    // The rows the last print hands to its template, one column read.
    QStringList printedColumn(const QString &column) const {
        QStringList values;
        const report::ReportDataset *rows = printed.back().data.dataset(u"rows"_s);
        if (!rows) return values;
        for (int r = 0; r < rows->rowCount(); ++r) values << rows->value(r, column).toString();
        return values;
    }
    // Every text the last print lays out.
    QStringList printedTexts() const {
        // Lays the print out again from its kept template and data, then leaves out elements that
        // are not text.
        const report::ReportDocument document =
            report::layoutReport(printed.back().reportTemplate, printed.back().data);
        QStringList texts;
        for (const report::ReportPage &page : document.pages)
            for (const report::PageElement &e : page.elements)
                if (e.kind == report::PageElement::Text) texts << e.text;
        return texts;
    }

    std::vector<Printed> printed;
};

} // namespace contracts_test
