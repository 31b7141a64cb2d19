/*
 * Computes the review figures of a set of contracts, writes them back to the contract rows and
 * shapes them for printing. A filter is first turned into a row condition; the run then joins
 * three sources on it: the contract rows with their payments, the figures of their projects, and
 * the newest review document of each kind. Results are put into the rows in memory as well as into
 * the write list, so the print and the database get the same values. Database reads, computation
 * and range checks come before the single write step, so a failure in any of them leaves the
 * contracts as they were.
 */
#include "contracts/review/consolidated_review_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/contract_payment_groups.h"
#include "common/fixed_title.h"
#include "common/money_arithmetic.h"
#include "common/persian_date.h"
#include "contracts/review/consolidated_review_texts.h"

#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

// Stands outside the namespaces because Qt's Q_INIT_RESOURCE cannot be used inside one; it
// declares a function that must resolve at global scope.
static void registerReviewTemplates() {
    Q_INIT_RESOURCE(review_templates);
}

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Above this many projects the project figures are read for every project and the others left aside (SQL Server
// takes at most 2,100 parameters, and a long list is slower than the grouped read).
constexpr int kLargestProjectList = 400;

// The plan numbers of the default filtering's fixed choices; the last choice takes every other plan.
QStringList fixedPlans() {
    // The plan number is the part of a choice before its first space. The loop stops one short of
    // the end, so the last choice, which stands for all other plans, adds no number; with four
    // choices the list holds three.
    QStringList plans;
    for (int i = 0; i + 1 < review_texts::kPlanChoices.size(); ++i)
        plans << review_texts::kPlanChoices.at(i).section(u' ', 0, 0);
    return plans;
}

qint64 amountOf(const QVariantMap &row, const QString &column) {
    return amountFromVariant(row.value(column));
}

// An absent amount becomes an invalid QVariant, so the column is given no value rather than an
// amount.
QVariant amountOrCleared(const std::optional<qint64> &value) {
    return value ? absorption::storedAmount(*value) : QVariant();
}

} // namespace

// Three outcomes must be kept apart by the caller: a condition that narrows the rows, an empty
// condition that means every contract, and nullopt when the ticked fields form a combination that
// is not served.
std::optional<db::Condition> reviewContractCondition(const ReviewFilter &filter) {
    if (!filter.custom) {
        const QStringList plans = fixedPlans();
        if (filter.planChoice >= 0 && filter.planChoice < plans.size())
            return db::Condition::equals(u"barname"_s, plans.at(filter.planChoice));
        // The index one past the fixed plans is the last choice. With three fixed plans, 0 to 2
        // pick one plan, 3 excludes all three, and anything else, such as -1, falls through to
        // every contract.
        if (filter.planChoice == plans.size()) {
            QList<db::Condition> others;
            for (const QString &plan : plans) others << db::Condition::notEquals(u"barname"_s, plan);
            return db::Condition::allOf(others);
        }
        return db::Condition(); // no plan chosen: every contract
    }
    const bool planOff = !filter.plan.ticked, countyOff = !filter.county.ticked, projectOff = !filter.project.ticked;
    // The order of these tests sets the precedence: a project that counts wins whatever else is
    // ticked, and a county is taken before a company. A plan is used only with county and project
    // unticked.
    if (filter.project.counts()) return db::Condition::equals(u"proje"_s, filter.project.text);
    if (filter.plan.counts() && countyOff && projectOff) return db::Condition::equals(u"barname"_s, filter.plan.text);
    if (filter.county.counts() && projectOff && planOff)
        return db::Condition::typedEquals(u"gharardadha"_s, u"onvan_shahrestan"_s, filter.county.text);
    if (filter.company.counts() && projectOff && planOff)
        return db::Condition::typedEquals(u"gharardadha"_s, u"onvan_sharkat"_s, filter.company.text);
    if (planOff && countyOff && projectOff && !filter.company.ticked) return db::Condition();
    // Reached, for example, when plan and county are both ticked and project is not: the plan test
    // needs the county off, and the county and company tests need the plan off.
    return std::nullopt;
}

// The list is taken by value because it is sorted here. Sorting ascending and then searching from
// the end gives the newest match; of two documents with the same entry date, the one read later is
// taken.
LatestReviewDocuments latestReviewDocuments(QList<ReviewDocument> documents) {
    // Entry dates compare in century order; equal entries keep the order they were read in.
    std::stable_sort(documents.begin(), documents.end(),
                     [](const ReviewDocument &a, const ReviewDocument &b) { return dateLess(a.entry, b.entry); });
    // An empty list of finalities means that finality does not matter, which is how the kinds
    // other than statements are looked up.
    const auto last = [&documents](const QStringList &types,
                                   const QStringList &finalities = {}) -> std::optional<ReviewDocument> {
        for (auto it = documents.crbegin(); it != documents.crend(); ++it)
            if (types.contains(it->type) && (finalities.isEmpty() || finalities.contains(it->finality))) return *it;
        return std::nullopt;
    };
    LatestReviewDocuments latest;
    latest.statement = last(review_texts::kStatementTitles, review_texts::kFinalDocuments);
    // Provisional statements count only when there is no final one at all. A final statement
    // entered in month 3 is therefore taken over a provisional one entered in month 5.
    if (!latest.statement) latest.statement = last(review_texts::kStatementTitles, review_texts::kProvisionalDocuments);
    latest.adjustment = last(review_texts::kAdjustmentTitles);
    latest.currency = last(review_texts::kCurrencyTitles);
    latest.material = last(review_texts::kMaterialTitles);
    latest.subsidy = last(review_texts::kSubsidyTitles);
    return latest;
}

// Prepares the query once, to be run again for each contract number. A failure is kept in m_error
// instead of being thrown, so the caller has to check ok() before relying on the reader.
ReviewDocumentReader::ReviewDocumentReader(const QSqlDatabase &review) : m_query(review) {
    if (!review.isValid() || !review.isOpen()) {
        m_error = review.lastError().text();
        if (m_error.trimmed().isEmpty()) m_error = u"پايگاه داده رسيدگي در دسترس نيست"_s;
        return;
    }
    // Has to come before prepare for Qt to apply it. Rows are then read in one direction only,
    // which is all documentsOf needs, and the driver need not cache them.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(u"SELECT gharardad, type_sanad, movaghat_ghati, vorod, mablaghe_nazer, mablagh_taied "
                         u"FROM asnad WHERE gharardad = ?"_s))
        m_error = m_query.lastError().text();
}

// Returns nullopt only when the read could not be done; a contract without documents gives an
// empty list, which later clears most of its review columns.
std::optional<QList<ReviewDocument>> ReviewDocumentReader::documentsOf(const QString &contractNumber) {
    if (!ok()) return std::nullopt;
    m_query.bindValue(0, contractNumber);
    if (!m_query.exec()) {
        m_error = m_query.lastError().text();
        return std::nullopt;
    }
    QList<ReviewDocument> documents;
    // The indexes follow the column order of the SELECT in the constructor, and the braces follow
    // the member order of ReviewDocument. Changing either order without the other would put values
    // in the wrong members.
    while (m_query.next())
        documents.append({m_query.value(1).toString(), m_query.value(2).toString(), m_query.value(3).toString(),
                          amountFromVariant(m_query.value(4)), amountFromVariant(m_query.value(5))});
    // Releases the result set so that the same prepared statement can be run for the next contract
    // number.
    m_query.finish();
    return documents;
}

// Adds up reviewed minus paid over the five kinds, skipping a kind whose reviewed amount is not
// above zero. Reviewed 100 and paid 70 gives 30, reviewed 40 and paid 60 gives -20, and reviewed 0
// with paid 50 adds nothing, so the debt is 10. An overpaid kind thus lowers the total.
WideAmount reviewDebt(const QVariantMap &row) {
    static const QList<QPair<QString, QString>> pairs = {
        {u"r_last_residegi_s_vaziyat"_s, u"r_last_pardakhti"_s},
        {u"r_last_residegi_tadil"_s, u"r_last_tadil"_s},
        {u"r_last_residegi_arz"_s, u"r_last_arz"_s},
        {u"r_last_residegi_tafavot"_s, u"r_last_tafavot"_s},
        {u"r_last_residegi_hadaf"_s, u"r_last_hadaf"_s},
    };
    AmountSum debt;
    for (const auto &[reviewed, paid] : pairs)
        if (const qint64 r = amountOf(row, reviewed); r > 0) debt.add(r).subtract(amountOf(row, paid));
    return debt.wide();
}

// Works in wide amounts and narrows to 64 bits only after all three figures are known to fit. The
// first figure that does not fit sets the error, naming the figure and the contract, and the
// numbers are left unset.
ReviewPrintedFigures reviewPrintedFigures(const QVariantMap &row) {
    ReviewPrintedFigures out;
    AmountSum contractSum;
    for (const char16_t *c : {u"m_1peyman", u"m_1peyman2", u"m_1peyman3", u"azafekar", u"azafekar2", u"azafekar3"})
        contractSum.add(amountOf(row, QString::fromUtf16(c)));
    const WideAmount debt = reviewDebt(row);
    // The first operand is widened before the subtraction; subtracting two 64-bit values directly
    // could overflow before the range check sees the result.
    const WideAmount remaining = WideAmount(amountOf(row, u"r_atbar"_s)) - amountOf(row, u"r_jam_pardakhti"_s);
    const QString source = u"قرارداد "_s + contractNumberOf(row);
    for (const auto &[figure, value] : {std::pair{u"مبلغ پيمان و ابلاغ", contractSum.wide()}, std::pair{u"بدهي", debt},
                                        std::pair{u"مانده از اعتبار", remaining}})
        if (!fitsIn64Bits(value)) {
            out.error = amountOutOfRangeText(figure, source, value);
            return out;
        }
    out.contractSum = qint64(contractSum.wide());
    out.debt = qint64(debt);
    out.remainingCredit = qint64(remaining);
    return out;
}

namespace {

// The zero defaults matter: they are what a row gets when its project is not found in the hash.
struct ProjectFigures {
    qint64 definite = 0, paid = 0, credit = 0, allocation = 0, received = 0;
};

// The paid amounts and credit of every project of the rows, each project once.
std::optional<QHash<QString, ProjectFigures>> projectFigures(const QSqlDatabase &perYear,
                                                             const QList<QVariantMap> &rows, QString *error) {
    QSet<QString> projects;
    for (const QVariantMap &row : rows) projects.insert(row.value(u"proje"_s).toString());
    QHash<QString, ProjectFigures> out;
    // No rows is not a failure, so this returns an empty hash, not nullopt, and no query is made.
    if (projects.isEmpty()) return out;
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"proje"_s};
    // The project's paid amounts take 176 off the definite expense and leave 180 out.
    request.measures = {absorption::Measure::paid(PaidVariant::A | PaidVariant::E)};
    request.lineIdentities = false;
    // The order of the three amount columns here fixes the indexes 0, 1 and 2 read from f.credit
    // below.
    request.credit = absorption::CreditRequest{
        u"atbar_ablagi"_s, {u"proje"_s}, {}, {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s}};
    if (projects.size() <= kLargestProjectList) {
        QVariantList list;
        for (const QString &p : std::as_const(projects)) list << p;
        // The expense lines and the credit rows must be limited to the same projects. Without the
        // limit, other projects are also read, but the loop below picks out only the wanted ones.
        request.lines = db::Condition::in(u"proje"_s, list);
        request.credit->rows = db::Condition::in(u"proje"_s, list);
    }
    const absorption::AbsorptionResult sums = absorption::computeAbsorption(perYear, request);
    if (!sums.ok()) {
        // A project past 64 bits is named as the print heads its column.
        *error = sums.overflowedKeys().isEmpty() ? sums.error() : sums.overflowRefusal({u"پروژه"_s});
        return std::nullopt;
    }
    for (const QString &project : std::as_const(projects)) {
        const absorption::KeyFigures &f = sums.at(absorption::Key{project});
        const PaidAmounts paid = f.measures.value(0).paid();
        ProjectFigures p;
        p.definite = paid.h_g;
        p.paid = paid.jam_pardakht();
        // The size checks give zero for a project whose credit list came back empty or short,
        // instead of reading past its end.
        p.credit = f.credit.size() > 0 ? f.credit[0] : 0;
        p.allocation = f.credit.size() > 1 ? f.credit[1] : 0;
        p.received = f.credit.size() > 2 ? f.credit[2] : 0;
        out.insert(project, p);
    }
    return out;
}

// Fills the supervisor and reviewed columns of one kind together; the suffix tadil, for instance,
// gives r_last_nazer_tadil and r_last_residegi_tadil. Without a document both are cleared, so no
// older figure stays beside a new one.
void putReview(QVariantMap &values, const QString &suffix, const std::optional<ReviewDocument> &document) {
    values.insert(u"r_last_nazer_"_s + suffix,
                  amountOrCleared(document ? std::optional(document->supervisor) : std::nullopt));
    values.insert(u"r_last_residegi_"_s + suffix,
                  amountOrCleared(document ? std::optional(document->reviewed()) : std::nullopt));
}

} // namespace

// On failure the result carries the error and no rows. The rows to print are handed over only
// after the write-back has succeeded, so a print cannot show figures that were refused by the
// database.
ConsolidatedReviewRun runConsolidatedReview(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                            const QSqlDatabase &review, const db::Condition &rows, bool onlyWithCredit,
                                            const ContractProgress &progress) {
    ConsolidatedReviewRun run;
    // The review database is reached first: when it is out of reach nothing is computed or written.
    ReviewDocumentReader reader(review);
    if (!reader.ok()) {
        run.error = reader.error();
        return run;
    }

    ContractReportRequest request;
    request.rows = rows;
    request.rowColumns = {u"proje"_s, u"onvan_proje"_s, u"barname"_s, u"onvan_shahrestan"_s, u"onvan_sharkat"_s,
                          u"t_garardad"_s, u"m_1peyman"_s, u"m_1peyman2"_s, u"m_1peyman3"_s, u"azafekar"_s,
                          u"azafekar2"_s, u"azafekar3"_s, u"onvan_vazeyat_proje"_s, u"t_vazyat"_s,
                          // Kept and printed as stored when no statement document is taken.
                          u"r_last_nazer_s_vaziyat"_s, u"r_last_residegi_s_vaziyat"_s};
    request.orderBy = {u"proje"_s, u"garardad"_s, u"ID"_s};
    // This single measure is the one read back as measures.value(0) when the payments of each
    // contract are split into groups.
    request.measures = {absorption::Measure::codes(contractPaymentGroupsRule())};
    ContractReportResult contractsRead = runContractReport(contracts, perYear, request);
    if (!contractsRead.ok()) {
        run.error = contractsRead.error;
        return run;
    }
    // A reference, not a copy: the computed figures are added to these same rows further down and
    // then printed from them.
    QList<QVariantMap> &all = contractsRead.rows;

    const auto projects = projectFigures(perYear, all, &run.error);
    if (!projects) return run;

    // Each contract number's review documents are read once, whatever the number of its rows.
    QHash<QString, LatestReviewDocuments> latest;
    const qint64 total = all.size();
    // With 250 rows the step is 2; with 40 rows the division gives 0 and the lower bound of 1
    // keeps the modulo below from dividing by zero.
    const qint64 step = std::max<qint64>(1, total / 100); // the gauge moves by whole percents
    for (qint64 i = 0; i < total; ++i) {
        if (progress && i % step == 0) progress(i, total);
        const QString number = contractNumberOf(all[i]);
        // Comes after the progress call, so the gauge also moves on rows that repeat a contract
        // number.
        if (latest.contains(number)) continue;
        const auto documents = reader.documentsOf(number);
        if (!documents) {
            run.error = reader.error();
            return run;
        }
        latest.insert(number, latestReviewDocuments(*documents));
    }

    // The contracts the print leaves out: without credit, when only projects with credit are asked for.
    const auto leftOut = [onlyWithCredit](const QVariantMap &row) {
        // r_atbar is put into the row by the loop below, so this may be asked of a row only after
        // its new figures are in. A credit of exactly zero counts as no credit.
        return onlyWithCredit && amountOf(row, u"r_atbar"_s) <= 0;
    };
    QList<absorption::WriteBackRow> writes;
    writes.reserve(all.size());
    // Each row gets its own write, including repeated rows of one contract and rows the print
    // leaves out; only the printed list is narrowed later.
    for (QVariantMap &row : all) {
        const QString number = contractNumberOf(row);
        // The loop above has stored an entry for every contract number in these rows, so the
        // lookup finds one and does not insert an empty one.
        const LatestReviewDocuments &docs = latest[number];
        const ContractPayments paid = ContractPayments::fromSums(
            [m = contractsRead.figuresOf(number).measures.value(0)](int group) { return m.category(group); });
        const ProjectFigures project = projects->value(row.value(u"proje"_s).toString());
        const QString status = row.value(u"onvan_vazeyat_proje"_s).toString();

        QVariantMap values;
        // The status date goes into the column that matches the row's present status. Otherwise
        // the column is emptied, so a date from an earlier status does not linger.
        values.insert(u"r_t_tahvil_movaghat"_s, isTitle(status, review_texts::kStatusProvisionalHandover)
                                                    ? row.value(u"t_vazyat"_s)
                                                    : QVariant());
        values.insert(u"r_t_khateme_peyman"_s,
                      isTitle(status, review_texts::kStatusTermination) ? row.value(u"t_vazyat"_s) : QVariant());
        // Without a final or provisional statement the contract keeps the statement figures it held; the other
        // documents are cleared when there is none.
        if (docs.statement) putReview(values, u"s_vaziyat"_s, docs.statement);
        putReview(values, u"tadil"_s, docs.adjustment);
        putReview(values, u"arz"_s, docs.currency);
        putReview(values, u"tafavot"_s, docs.material);
        putReview(values, u"hadaf"_s, docs.subsidy);
        const QList<QPair<QString, qint64>> amounts = {
            {u"r_last_pardakhti"_s, paid.statements},
            {u"r_last_tadil"_s, paid.priceAdjustment},
            {u"r_last_arz"_s, paid.currencyDifference},
            {u"r_last_tafavot"_s, paid.materialDifference},
            {u"r_last_hadaf"_s, paid.subsidyTargeting},
            {u"r_karkard_peymankar"_s, paid.contractorTotal()},
            {u"r_bedehi_pish_pardakht"_s, paid.prepaymentDebt},
            {u"r_hazine_ghati"_s, project.definite},
            {u"r_jam_pardakhti"_s, project.paid},
            {u"r_atbar"_s, project.credit},
            {u"r_takhsis"_s, project.allocation},
            {u"r_daryafti"_s, project.received},
        };
        for (const auto &[column, amount] : amounts) values.insert(column, absorption::storedAmount(amount));

        // Named as the print names the contract's line; a contract it leaves out is told as such.
        absorption::WriteBackRow write;
        // Keyed by the row's ID and not by contract number, because one contract can have several
        // rows.
        write.where = db::Condition::equals(u"ID"_s, row.value(u"ID"_s));
        write.named = {{review_texts::kColProject, row.value(u"proje"_s).toString()},
                       {review_texts::kColContract, number}};
        // One loop feeds both the write and the row, which keeps the stored and printed values
        // equal. leftOut and reviewPrintedFigures read the row afterwards and depend on this.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            write.values.append({it.key(), it.value()});
            row.insert(it.key(), it.value());
        }
        if (leftOut(row)) write.note = review_texts::kLeftOutWithoutCredit;
        writes.append(write);
    }
    // The printed lines and their figures first: a figure past 64 bits stops the report before anything is written.
    QList<QVariantMap> printed;
    for (const QVariantMap &row : lastRowOfEachContract(all)) {
        // Skipped before the range check, so a figure that does not fit in a row outside the print
        // does not stop the run.
        if (leftOut(row)) continue;
        if (const ReviewPrintedFigures figures = reviewPrintedFigures(row); !figures.ok()) {
            run.error = figures.error;
            return run;
        }
        printed.append(row);
    }
    const absorption::WriteBackResult written =
        absorption::writeBack(contracts, u"gharardadha"_s, writes, review_texts::kWrittenFigureHeadings);
    if (!written.ok()) {
        run.error = written.error;
        return run;
    }
    run.rowsWritten = written.rowsChanged;
    // The gauge reaches its end only here; the loop above stops short of the total, and a failed
    // run does not come this far.
    if (progress) progress(total, total);
    run.rows = printed;
    return run;
}

// Builds one dataset row per contract row: the stored columns first, then three figures computed
// from them.
report::ReportDataset consolidatedReviewDataset(const QList<QVariantMap> &rows) {
    static const QStringList stored = {
        u"proje"_s,
        u"onvan_proje"_s,
        u"onvan_shahrestan"_s,
        u"barname"_s,
        u"garardad"_s,
        u"t_garardad"_s,
        u"onvan_sharkat"_s,
        u"r_t_tahvil_movaghat"_s,
        u"r_t_khateme_peyman"_s,
        u"r_last_nazer_s_vaziyat"_s,
        u"r_last_residegi_s_vaziyat"_s,
        u"r_last_pardakhti"_s,
        u"r_last_nazer_tadil"_s,
        u"r_last_residegi_tadil"_s,
        u"r_last_tadil"_s,
        u"r_last_nazer_arz"_s,
        u"r_last_residegi_arz"_s,
        u"r_last_arz"_s,
        u"r_last_nazer_tafavot"_s,
        u"r_last_residegi_tafavot"_s,
        u"r_last_tafavot"_s,
        u"r_last_nazer_hadaf"_s,
        u"r_last_residegi_hadaf"_s,
        u"r_last_hadaf"_s,
        u"r_karkard_peymankar"_s,
        u"r_bedehi_pish_pardakht"_s,
        u"r_hazine_ghati"_s,
        u"r_jam_pardakhti"_s,
        u"r_atbar"_s,
        u"r_takhsis"_s,
        u"r_daryafti"_s,
    };
    QStringList names = stored;
    // These three names must stay in the order in which the values are appended below, since
    // values are matched to names by position.
    names << u"jam_peyman"_s << u"bedehi_residegi"_s << u"mande_atbar"_s;
    report::ReportDataset dataset(names);
    for (const QVariantMap &row : rows) {
        QVariantList values;
        values.reserve(names.size());
        for (const QString &n : stored) values << row.value(n);
        // The run refused rows whose figures do not fit; any other row prints them empty rather than cut.
        const ReviewPrintedFigures figures = reviewPrintedFigures(row);
        if (figures.ok())
            values << plainAmount(figures.contractSum) << plainAmount(figures.debt)
                   << plainAmount(figures.remainingCredit);
        else
            values << QVariant() << QVariant() << QVariant();
        // Both branches above append exactly three values, so each row has as many values as there
        // are names.
        dataset.addRow(values);
    }
    return dataset;
}

QString reviewTemplatePath(const QString &name) {
    // The static initialiser runs the registration once, on the first call, and C++ makes that
    // hold across threads too. The comma expression only supplies a value to store.
    static const bool registered = (registerReviewTemplates(), true);
    Q_UNUSED(registered);
    return u":/contracts/templates/"_s + name + u".json"_s;
}

// Both layouts are resolved through reviewTemplatePath, so the resources are registered before the
// path is used.
QString consolidatedReviewTemplate(bool spreadsheet) {
    return reviewTemplatePath(spreadsheet ? u"consolidated_review_excel"_s : u"consolidated_review"_s);
}

} // namespace vartash::contracts
