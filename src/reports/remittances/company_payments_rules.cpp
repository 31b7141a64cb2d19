#include "reports/remittances/company_payments_rules.h"

#include "absorption/absorption.h"
#include "db/condition.h"
#include "db/transaction.h"

#include <QHash>

#include <algorithm>

namespace vartash::reports::remittances {

namespace {

const QStringList kEdgeColumns = {QStringLiteral("sherkat"), QStringLiteral("gharardad"),
                                  QStringLiteral("onvan_proje"), QStringLiteral("proje")};

// Text order of date, then remittance, unit by unit as they are stored; a null sorts with the empty text.
bool dateThenRemittance(const CompanyPaymentRow &a, const CompanyPaymentRow &b) {
    const int byDate = QString::compare(a.tarikh, b.tarikh);
    return byDate != 0 ? byDate < 0 : QString::compare(a.havala, b.havala) < 0;
}

} // namespace

std::optional<QList<CompanyPaymentRow>> CompanyPaymentsRules::compute(const QSqlDatabase &db, const QString &from,
                                                                      const QString &to, QString *error) {
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    // Every project's lines of the year, whatever their date.
    absorption::AbsorptionRequest byProject;
    byProject.keyColumns = {QStringLiteral("proje")};
    byProject.measures = {absorption::Measure::paid()};
    byProject.sumInDatabase = true; // only the total is used
    byProject.lineIdentities = false;
    const absorption::AbsorptionResult projects = absorption::computeAbsorption(db, byProject);
    if (!projects.ok()) {
        if (error) *error = projects.error();
        return std::nullopt;
    }

    // The period's lines per date and remittance, with the first line's texts of each; a year holds hundreds of
    // thousands of them, so they come straight into the rows, one per date and remittance.
    absorption::AbsorptionRequest byDay;
    byDay.keyColumns = {QStringLiteral("tarikh"), QStringLiteral("havala")};
    byDay.lines = db::Condition::between(QStringLiteral("tarikh"), from, to);
    byDay.measures = {absorption::Measure::paid()};
    byDay.edgeColumns = kEdgeColumns;
    byDay.sumInDatabase = true;   // a remittance holds a few lines: one row per remittance and day comes back
    byDay.lineIdentities = false; // only the first line's columns
    // The project totals by text, a null project apart, looked up once per row.
    QHash<QString, qint64> projectPaid;
    qint64 nullProjectPaid = 0;
    for (auto it = projects.byKey().cbegin(); it != projects.byKey().cend(); ++it) {
        if (it.key().isNull(0))
            nullProjectPaid = it->measures.at(0).total;
        else
            projectPaid.insert(it.key().text(0), it->measures.at(0).total);
    }
    QList<CompanyPaymentRow> rows;
    const QString failed =
        absorption::streamAbsorption(db, byDay, [&](const absorption::Key &key, const absorption::KeyFigures &f) {
            CompanyPaymentRow row;
            row.tarikh = key.text(0);
            row.havala = key.text(1);
            row.sherkat = f.firstLine.value(0).toString();
            row.gharardad = f.firstLine.value(1).toString();
            row.onvan_proje = f.firstLine.value(2).toString();
            row.proje = f.firstLine.value(3).toString();
            row.mablagh_sanad = f.measures.at(0).total;
            row.mablagh_proje = f.firstLine.value(3).isNull() ? nullProjectPaid : projectPaid.value(row.proje);
            rows << std::move(row);
        });
    if (!failed.isEmpty()) {
        if (error) *error = failed;
        return std::nullopt;
    }
    // SQLite hands them in this order already; the check costs one comparison a row.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), dateThenRemittance))
        std::sort(rows.begin(), rows.end(), dateThenRemittance);
    // The same remittance on the next date in the order continues the run: its amount joins the run's first row.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (kept > 0 && rows[kept - 1].havala == rows[i].havala) {
            rows[kept - 1].mablagh_sanad += rows[i].mablagh_sanad;
            continue;
        }
        if (kept != i) rows[kept] = std::move(rows[i]);
        ++kept;
    }
    rows.resize(kept);
    return rows;
}

bool CompanyPaymentsRules::store(const QSqlDatabase &db, const QList<CompanyPaymentRow> &rows, QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.error();
        return false;
    }
    if (db::deleteWhere(db, QStringLiteral("havale"), db::Condition(), error) < 0) return false;
    for (const CompanyPaymentRow &row : rows) {
        const qint64 id = db::insertRow(db, QStringLiteral("havale"),
                                        {{QStringLiteral("havala"), row.havala},
                                         {QStringLiteral("tarikh"), row.tarikh},
                                         {QStringLiteral("sherkat"), row.sherkat},
                                         {QStringLiteral("gharardad"), row.gharardad},
                                         {QStringLiteral("onvan_proje"), row.onvan_proje},
                                         {QStringLiteral("mablagh_sanad"), absorption::storedAmount(row.mablagh_sanad)},
                                         {QStringLiteral("mablagh_proje"), absorption::storedAmount(row.mablagh_proje)},
                                         {QStringLiteral("proje"), row.proje}},
                                        error);
        if (id < 0) return false;
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return false;
    }
    return true;
}

report::ReportDataset CompanyPaymentsRules::printRows(const QList<CompanyPaymentRow> &rows) {
    report::ReportDataset dataset({QStringLiteral("tarikh"), QStringLiteral("havala"), QStringLiteral("sherkat"),
                                   QStringLiteral("gharardad"), QStringLiteral("proje"), QStringLiteral("onvan_proje"),
                                   QStringLiteral("mablagh_sanad"), QStringLiteral("mablagh_proje")});
    for (const CompanyPaymentRow &row : rows) {
        if (row.mablagh_sanad <= 0) continue;
        dataset.addRow(QVariantList{row.tarikh, row.havala, row.sherkat, row.gharardad, row.proje, row.onvan_proje,
                                    row.mablagh_sanad, row.mablagh_proje});
    }
    return dataset;
}

} // namespace vartash::reports::remittances
