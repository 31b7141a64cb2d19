#include "covers/sheet/sheet_cover_print.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "covers/contractual_cover_print.h"
#include "covers/cover_figure_check.h"
#include "covers/sheet/sheet_credit_status.h"
#include "db/condition.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

std::optional<QVariantMap> firstSheetRow(const QSqlDatabase &db, const db::Select &select, QString *error) {
    QSqlQuery q(db);
    if (!select.exec(db, q, error)) return std::nullopt;
    QVariantMap row;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), q.value(i));
    }
    return row;
}

// The paid figure of the project's lines of one remittance (its number and date) by `rule`: what a paid figure of the
// project by that rule holds of the remittance once its lines are booked.
std::optional<qint64> bookedOfRemittance(const QSqlDatabase &db, const QString &project, const QVariantMap &cover,
                                         const CodeRule &rule, QString *error) {
    absorption::AbsorptionRequest request;
    request.lines = db::Condition::equals(u"proje"_s, project) &&
                    db::Condition::equals(u"havala"_s, cover.value(u"havala"_s).toString()) &&
                    db::Condition::equals(u"t_havale"_s, cover.value(u"t_havala"_s).toString());
    request.lineIdentities = false;
    request.measures = {absorption::Measure::codes(rule)};
    const absorption::AbsorptionResult r = absorption::computeAbsorption(db, request);
    if (!r.ok()) {
        *error = r.error();
        return std::nullopt;
    }
    qint64 booked = 0;
    for (auto it = r.byKey().cbegin(); it != r.byKey().cend(); ++it) booked += it.value().measures.value(0).category(0);
    return booked;
}

report::ReportDataset sheetDataset(const QVariantMap &row) {
    report::ReportDataset d(row.keys());
    if (!row.isEmpty()) d.addRow(row);
    return d;
}

} // namespace

QString SheetCoverPrint::coverTable(SheetKind kind) {
    return kind == SheetKind::Trust ? u"rokesh_amani"_s : u"rokesh_movaghat"_s;
}

const CodeRule &SheetCoverPrint::temporaryPrepaymentRule() {
    static const CodeRule rule =
        CoverCreditStatus::prepaymentRule().amended({RuleAmendment::remove(CodeSet::single(176))});
    return rule;
}

SheetCoverPrintResult SheetCoverPrint::load(const QSqlDatabase &perYear, SheetKind kind, const QString &remittance,
                                            const QString &date) {
    SheetCoverPrintResult out;
    const auto fail = [&out](const QString &error) {
        out = SheetCoverPrintResult{};
        out.outcome = SheetCoverPrintResult::Outcome::Failed;
        out.error = error;
        return out;
    };
    QString error;
    const std::optional<QVariantMap> cover = firstSheetRow(
        perYear,
        db::Select{coverTable(kind),
                   {},
                   db::Condition::equals(u"havala"_s, remittance) && db::Condition::equals(u"t_havala"_s, date),
                   {u"ID"_s},
                   1},
        &error);
    if (!cover) return fail(error);
    if (cover->isEmpty()) return out;
    const QString project = cover->value(u"proje"_s).toString();
    const std::optional<QVariantMap> projectRow = firstSheetRow(
        perYear, db::Select{u"list_proje"_s, {u"pms"_s}, db::Condition::equals(u"cod_proje"_s, project), {u"ID"_s}, 1},
        &error);
    if (!projectRow) return fail(error);
    const bool temporary = kind == SheetKind::Temporary;
    const CoverCreditStatusResult status = CoverCreditStatus::computeSlots(
        perYear, project, temporary ? CoverPaidRules::temporaryPrint() : CoverCreditStatus::paidRule(),
        temporary ? &temporaryPrepaymentRule() : nullptr);
    if (!status.ok()) return fail(status.error);
    // The temporary row starts from the paid figure its record window stored (the trust covers' paid rule over every
    // line of the project), the trust row from the slots' paid figure above it.
    const std::optional<qint64> booked = bookedOfRemittance(
        perYear, project, *cover, temporary ? CoverPaidRules::trust() : CoverCreditStatus::paidRule(), &error);
    if (!booked) return fail(error);
    out.outcome = SheetCoverPrintResult::Outcome::Found;
    out.data = {*cover, *projectRow, status.figures, *booked};
    return out;
}

QVariantMap SheetCoverPrint::figures(SheetKind kind, const SheetCoverPrintData &data, QString *error) {
    const QVariantMap all = data.status.parameters();
    QVariantMap m;
    for (const QString &k : {u"jam_atbar"_s, u"jam_takhsis"_s, u"jam_daryafti"_s}) m[k] = all.value(k);
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s})
        for (const QString &k : {u"manb"_s, u"atbar_manb"_s, u"takhsis_manb"_s, u"daryafti_manb"_s, u"mande_manb"_s})
            m[k + n] = all.value(k + n);
    // The project's total row counts every credit row and every line of the project once: untitled lines that
    // several empty slots each show, and the sources beyond the third that no slot shows, are in it once.
    const CoverCreditFigures &s = data.status;
    const qint64 credit = s.projectCredit, allocation = s.projectAllocation, received = s.projectReceived;
    const qint64 paid = s.projectPaid;
    // With this remittance counted: the trust cover adds its remittance to the paid of its total row; the temporary
    // cover, whose total row prints the status stored with it, adds its total to that row's paid figure, so that the
    // row reconciles with the two printed above it. The remittance counts once: what the paid figure already holds of
    // it, once its lines are booked, makes way for the cover's amount.
    const bool temporary = kind == SheetKind::Temporary;
    const qint64 paidBefore = temporary ? amountFromVariant(data.cover.value(u"p_pardakhti"_s)) : paid;
    const qint64 receivedBefore = temporary ? amountFromVariant(data.cover.value(u"p_daryafti"_s)) : received;
    const WideAmount withThis =
        WideAmount(paidBefore) - data.thisRemittanceBooked +
        amountFromVariant(data.cover.value(temporary ? u"jam"_s : u"mablagh_havala_pardakhti"_s));
    m[u"slots_atbar"_s] = plainAmount(credit);
    m[u"slots_takhsis"_s] = plainAmount(allocation);
    m[u"slots_daryafti"_s] = plainAmount(received);
    m[u"slots_pardakhti"_s] = plainAmount(paid);
    // The remainders and the paid figure with this remittance exactly; one past 64 bits stops the print.
    FigureCheck check(u"روكش حواله "_s + data.cover.value(u"havala"_s).toString() + u" مورخ "_s +
                      data.cover.value(u"t_havala"_s).toString());
    const auto put = [&m, &check](const QString &name, const QString &caption, WideAmount v) {
        if (check.fits(caption, v)) m[name] = wideAmountText(v);
    };
    put(u"slots_mande"_s, u"مانده جمع منابع"_s, WideAmount(received) - paid);
    put(u"slots_pardakhti_ba"_s, u"پرداختي جمع منابع با اين حواله"_s, withThis);
    put(u"slots_mande_ba"_s, u"مانده جمع منابع با اين حواله"_s, WideAmount(receivedBefore) - withThis);
    if (!check.ok()) {
        if (error) *error = check.refusal();
        return {};
    }
    if (temporary) {
        // The current year's settled prepayment prints from `pardakhti` on this cover.
        m[u"atbar"_s] = all.value(u"atbar"_s);
        m[u"takhsis"_s] = all.value(u"takhsis"_s);
        m[u"daryafti"_s] = all.value(u"daryafti"_s);
        m[u"pardakhti"_s] = all.value(u"mande"_s);
    }
    return m;
}

QStringList SheetCoverPrint::templatesFor(SheetKind kind) {
    if (kind == SheetKind::Temporary) return {coverTemplate(u"temporary_cover"_s)};
    return {coverTemplate(u"trust_cover_office"_s), coverTemplate(u"trust_cover_contractor"_s)};
}

void SheetCoverPrint::addDatasets(report::ReportData &reportData, SheetKind kind, const SheetCoverPrintData &data) {
    reportData.setDataset(coverTable(kind), sheetDataset(data.cover));
    reportData.setDataset(u"list_proje"_s, sheetDataset(data.project));
}

} // namespace vartash::covers
