#include "reports/remittances/company_payments_rules.h"

#include "absorption/absorption.h"
#include "db/condition.h"
#include "db/transaction.h"

#include <algorithm>

namespace vartash::reports::remittances {

namespace {

const QStringList kEdgeColumns = {QStringLiteral("sherkat"), QStringLiteral("gharardad"),
                                  QStringLiteral("onvan_proje"), QStringLiteral("proje")};

// A date and remittance of the period, pointing into the computation's result (which outlives it).
struct DayOfRemittance {
    const QString *date = nullptr;
    const QString *number = nullptr;
    const absorption::KeyFigures *figures = nullptr;
};

} // namespace

std::optional<QList<CompanyPaymentRow>> CompanyPaymentsRules::compute(const QSqlDatabase &db, const QString &from,
                                                                      const QString &to, QString *error) {
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    // The period's lines per date and remittance, with the first line's texts of each.
    absorption::AbsorptionRequest byDay;
    byDay.keyColumns = {QStringLiteral("tarikh"), QStringLiteral("havala")};
    byDay.lines = db::Condition::between(QStringLiteral("tarikh"), from, to);
    byDay.measures = {absorption::Measure::paid()};
    byDay.edgeColumns = kEdgeColumns;
    byDay.sumInDatabase = true; // a remittance holds a few lines: one row per remittance and day comes back
    const absorption::AbsorptionResult days = absorption::computeAbsorption(db, byDay);
    if (!days.ok()) {
        if (error) *error = days.error();
        return std::nullopt;
    }
    // Every project's lines of the year, whatever their date.
    absorption::AbsorptionRequest byProject;
    byProject.keyColumns = {QStringLiteral("proje")};
    byProject.measures = {absorption::Measure::paid()};
    const absorption::AbsorptionResult projects = absorption::computeAbsorption(db, byProject);
    if (!projects.ok()) {
        if (error) *error = projects.error();
        return std::nullopt;
    }

    std::vector<DayOfRemittance> order;
    order.reserve(size_t(days.byKey().size()));
    for (auto it = days.byKey().cbegin(); it != days.byKey().cend(); ++it)
        order.push_back({&it.key().texts().at(0), &it.key().texts().at(1), &it.value()});
    // Text order, code point by code point, as the dates and numbers are stored; a null sorts with the empty text.
    std::sort(order.begin(), order.end(), [](const DayOfRemittance &a, const DayOfRemittance &b) {
        const int byDate = QString::compare(*a.date, *b.date);
        if (byDate != 0) return byDate < 0;
        return QString::compare(*a.number, *b.number) < 0;
    });

    QList<CompanyPaymentRow> rows;
    for (const DayOfRemittance &day : order) {
        const qint64 paid = day.figures->measures.at(0).total;
        if (!rows.isEmpty() && rows.last().havala == *day.number) {
            // The same remittance on the next date in the order continues the run.
            rows.last().mablagh_sanad += paid;
            continue;
        }
        CompanyPaymentRow row;
        row.tarikh = *day.date;
        row.havala = *day.number;
        const QVariantList &first = day.figures->firstLine;
        row.sherkat = first.value(0).toString();
        row.gharardad = first.value(1).toString();
        row.onvan_proje = first.value(2).toString();
        row.proje = first.value(3).toString();
        row.mablagh_sanad = paid;
        const QVariant project = first.value(3);
        row.mablagh_proje =
            projects.at(absorption::Key::fromValues({project})).measures.value(0).total;
        rows << row;
    }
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
