/*
 * Gathers a contractual cover and its related rows from the databases, chooses the templates and
 * works out the printed figures. load() finds the cover first, because the keys for the contract,
 * plan credit, project and credit status are read from it. Its result then feeds templatesFor(),
 * figures() and addDatasets(), which query nothing themselves. Database errors travel as text, an
 * empty text meaning success, and a figure too large for its type stops the whole print.
 */
#include "covers/contractual_cover_print.h"

#include "common/amount.h"
#include "covers/cover_figure_check.h"
#include "db/condition.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE must not be used inside a namespace, so this wrapper stands at file scope.
static void registerCoverTemplates() {
    Q_INIT_RESOURCE(cover_templates);
}

namespace vartash::covers {

namespace {

// The first row a selection finds, by `ID`, as names and values; empty when there is none.
QString firstRow(const QSqlDatabase &db, const QString &table, const db::Condition &where, QVariantMap &row) {
    // Cleared first, so a failed or empty selection leaves an empty map and never an earlier row.
    // Finding nothing is not an error; the caller has to test the map.
    row.clear();
    db::Select select{table, {}, where, {u"ID"_s}, 1};
    QSqlQuery q(db);
    QString error;
    if (!select.exec(db, q, &error)) return error;
    if (q.next()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), q.value(i));
    }
    return {};
}

// A column missing from the map reads like a null one, so rows that were not found give empty
// texts.
QString text(const QVariantMap &row, const QString &column) {
    const QVariant v = row.value(column);
    return v.isNull() ? u""_s : v.toString();
}

qint64 amount(const QVariantMap &row, const QString &column) {
    return amountFromVariant(row.value(column));
}

// The columns come from the row's own keys, so a row that was not found gives a dataset with
// neither columns nor rows.
report::ReportDataset oneRow(const QVariantMap &row) {
    report::ReportDataset dataset(row.keys());
    if (!row.isEmpty()) dataset.addRow(row);
    return dataset;
}

} // namespace

QString coverTemplate(const QString &name) {
    // The static initialiser runs once per process, on the first path asked for, so the resources
    // are registered before a returned path can be opened.
    static const bool registered = [] {
        registerCoverTemplates();
        return true;
    }();
    Q_UNUSED(registered);
    return u":/covers/templates/"_s + name + u".json"_s;
}

ContractualCoverPrintResult ContractualCoverPrint::load(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                                        const QString &remittance, const QString &date) {
    ContractualCoverPrintResult out;
    // Rows read before the failure stay in the result, so callers must go by the outcome and not
    // by whether the data is filled.
    auto failed = [&out](const QString &error) {
        out.outcome = ContractualCoverPrintResult::Outcome::Failed;
        out.error = error;
        return out;
    };
    ContractualCoverPrintData &d = out.data;
    if (QString e = firstRow(perYear, u"rokesh_peymani"_s,
                             db::Condition::equals(u"havale"_s, remittance) && db::Condition::equals(u"tarikh"_s, date),
                             d.cover);
        !e.isEmpty())
        return failed(e);
    // The outcome is still its default, NotFound, and the other tables are not queried.
    if (d.cover.isEmpty()) return out;

    const QString project = text(d.cover, u"proje"_s);
    // A contracts database that is not open is skipped without an error and leaves the contract
    // row empty; a query that fails on an open one stops the load.
    if (contracts.isValid() && contracts.isOpen()) {
        if (QString e = firstRow(contracts, u"gharardadha"_s,
                                 db::Condition::equals(u"proje"_s, project) &&
                                     db::Condition::equals(u"garardad"_s, text(d.cover, u"garardad"_s)) &&
                                     db::Condition::equals(u"k_g"_s, text(d.cover, u"k_g"_s)),
                                 d.contract);
            !e.isEmpty())
            return failed(e);
    }
    if (QString e = firstRow(perYear, u"sabt_takhsis"_s, db::Condition::equals(u"barname"_s, text(d.cover, u"tarh"_s)),
                             d.planCredit);
        !e.isEmpty())
        return failed(e);
    if (QString e = firstRow(perYear, u"list_proje"_s, db::Condition::equals(u"cod_proje"_s, project), d.project);
        !e.isEmpty())
        return failed(e);

    // The status uses the cover's own project, plan and contract number. Found is set only after
    // this last step, so a Found result has complete credit figures.
    const CoverCreditStatusResult status = CoverCreditStatus::compute(
        perYear, {project, text(d.cover, u"tarh"_s), text(d.cover, u"garardad"_s)}, contracts);
    if (!status.ok()) return failed(status.error);
    d.status = status.figures;
    out.outcome = ContractualCoverPrintResult::Outcome::Found;
    return out;
}

// An amount of zero or less in the first place counts as not split.
bool ContractualCoverPrint::isSplit(const QVariant &firstPlaceAmount) {
    return amountFromVariant(firstPlaceAmount) > 0;
}

QStringList ContractualCoverPrint::templatesFor(const ContractualCoverPrintData &data) {
    if (isSplit(data.cover.value(u"mablagh_1_havale"_s)))
        return {coverTemplate(u"contractual_cover_split_office"_s),
                coverTemplate(u"contractual_cover_split_contractor"_s)};
    return {coverTemplate(u"contractual_cover_office"_s), coverTemplate(u"contractual_cover_contractor"_s)};
}

// A deduction of 66 on a gross of 1000 is 6.6 percent. Testing the gross also keeps a zero from
// becoming the divisor.
QString ContractualCoverPrint::deductionPercent(qint64 deduction, qint64 gross) {
    if (deduction <= 0 || gross <= 0) return {};
    // At the hundredths every share of the sheet is kept and shown at, with the paper's decimal sign ("%6/6").
    return exactPercentText(deduction, gross, u'/');
}

QString ContractualCoverPrint::sourcesLeftOutWarning(const CoverCreditFigures &status) {
    if (status.sourcesLeftOut.isEmpty()) return {};
    return u"روكش جاي سه منبع دارد؛ اين منابع در جدول منابع چاپ نمي شوند (در جمع پروژه آمده اند) : "_s +
           status.sourcesLeftOut.join(u"، "_s);
}

// Starts from the credit status parameters and adds the remainders to the same map. The
// statement's share is its total less the settlements, the delay penalty and the on-account
// amounts: with 1000 paid in cash, 200 in treasury documents, a statement of 300 and a prior
// settlement of 50, the paid figure is 1000 + 300 - 50 + 200 = 1450.
QVariantMap ContractualCoverPrint::figures(const ContractualCoverPrintData &data, QString *error) {
    const CoverCreditFigures &s = data.status;
    const QVariantMap &c = data.cover;
    QVariantMap m = s.parameters();
    const qint64 statementTotal = amount(c, u"jam_kol_sorat_vazyat"_s);
    const qint64 priorSettlement = amount(c, u"pish_pardakht_sanavate"_s);
    const qint64 currentSettlement = amount(c, u"pish_pardakht_jary"_s);
    const qint64 gross = amount(c, u"mablag_navije"_s);

    // Paid including this statement, after its settlements; cash and treasury are the two parts of one total.
    const WideAmount paidWithStatement = AmountSum(s.projectPaidCash)
                                             .add(statementTotal)
                                             .subtract(priorSettlement)
                                             .subtract(currentSettlement)
                                             .subtract(amount(c, u"jareme_dirkard"_s))
                                             .subtract(amount(c, u"alahesab_jary"_s))
                                             .subtract(amount(c, u"alahesab_sanavati"_s))
                                             .add(s.projectPaidTreasury)
                                             .wide();
    // The check is named after the cover's remittance number and date, so that a refusal tells
    // which cover it concerns.
    FigureCheck check(u"روكش حواله "_s + text(c, u"havale"_s) + u" مورخ "_s + text(c, u"tarikh"_s));
    // Each printed figure exactly as computed; one past 64 bits stops the print.
    const auto put = [&m, &check](const QString &name, const QString &caption, WideAmount v) {
        // A figure that does not fit is left out of the map here; the remaining ones are still
        // tested before the print is refused below.
        if (check.fits(caption, v)) m[name] = wideAmountText(v);
    };
    // With a project credit of 5000 and 1450 paid including this statement, 3550 is left. A
    // remainder may be negative and is printed so.
    put(u"mande_etebar"_s, u"مانده اعتبار"_s, WideAmount(s.projectCredit) - paidWithStatement);
    put(u"mande_gharardad"_s, u"مانده از قرارداد"_s,
        WideAmount(amount(data.contract, u"jam_kol"_s)) - amount(c, u"kol_karkard_vazyat"_s));
    // Slots are numbered from 1 in the names. These hold credit less paid, while the similarly
    // named mande_manb parameters of the status hold the paid amount itself.
    for (size_t i = 0; i < s.sourceSlots.size(); ++i)
        put(u"mande_slot"_s + QString::number(i + 1), u"مانده منبع "_s + QString::number(i + 1),
            WideAmount(s.sourceSlots[i].credit) - s.sourceSlots[i].paid);
    // The two allocation remainders take off only the paid figures of the status; this statement
    // is not added to them, unlike the credit and received remainders.
    put(u"mande_takhsis_tarh"_s, u"مانده تخصيص طرح"_s,
        AmountSum(amount(data.planCredit, u"jam_tajhsis"_s))
            .subtract(s.planPaidCash)
            .subtract(s.planPaidTreasury)
            .wide());
    put(u"mande_takhsis_proje"_s, u"مانده تخصيص پروژه"_s,
        AmountSum(s.projectAllocation).subtract(s.projectPaidCash).subtract(s.projectPaidTreasury).wide());
    put(u"pardakhti_ba_sorat"_s, u"پرداختي با احتساب صورت وضعيت فعلي"_s, paidWithStatement);
    put(u"mande_daryafti"_s, u"مانده از دريافتي"_s, WideAmount(s.projectReceived) - paidWithStatement);
    put(u"mande_pish_sanavati"_s, u"مانده پيش پرداخت سنواتي"_s,
        WideAmount(s.priorPrepaymentPaid) - s.priorPrepaymentSettled);
    put(u"mande_pish_jary"_s, u"مانده پيش پرداخت جاري"_s,
        WideAmount(s.currentPrepaymentPaid) - s.currentPrepaymentSettled);
    put(u"mande_mojodi_jensi"_s, u"مانده حساب موجودي جنسي"_s, WideAmount(s.inKindPaid) - s.inKindSettled);
    // One refused figure empties the whole map, so no cover is printed with a gap. The error
    // pointer may be null.
    if (!check.ok()) {
        if (error) *error = check.refusal();
        return {};
    }
    // Percentages are texts and bypass the size check; they are empty when there is no settlement.
    m[u"darsad_sanavati"_s] = deductionPercent(priorSettlement, gross);
    m[u"darsad_jary"_s] = deductionPercent(currentSettlement, gross);
    return m;
}

// The names given here are those the templates look the rows up by. Rows that were not found are
// still registered, as empty datasets.
void ContractualCoverPrint::addDatasets(report::ReportData &reportData, const ContractualCoverPrintData &data) {
    reportData.setDataset(u"rokesh_peymani"_s, oneRow(data.cover));
    reportData.setDataset(u"gharardadha"_s, oneRow(data.contract));
    reportData.setDataset(u"sabt_takhsis"_s, oneRow(data.planCredit));
    reportData.setDataset(u"list_proje"_s, oneRow(data.project));
}

} // namespace vartash::covers
