/*
 * Rebuilds the full credit and allocation of each programme by adding its payments back to the
 * stored remainders. The definitions come from settings; credit rows are then summed per project
 * and source, and payment lines per coding, inside one read snapshot. The result is all or
 * nothing: a figure past 64 bits makes the call return nullopt, but only after each programme has
 * been checked, so the message can name them together.
 */
#include "reports/chapters/two_programmes_rules.h"

#include "absorption/absorption.h"
#include "reports/absorption/line_figures.h"
#include "reports/chapters/chapters_texts.h"
#include "common/refusal_text.h"

namespace vartash::reports::chapters {

QList<Programme> twoProgrammes(const SettingReader &setting) {
    const QList<Programme> defaults = {
        {texts::kDemolitionProgramme, QStringLiteral("30146306100"), QStringLiteral("2"), QStringLiteral("22")},
        {texts::kRetrofitProgramme, QStringLiteral("301976"), QStringLiteral("2"), QStringLiteral("26")}};
    QList<Programme> programmes;
    for (int i = 0; i < defaults.size(); ++i) {
        const Programme &d = defaults.at(i);
        const auto read = [&setting, i](const char *name, const QString &value) {
            // Keys count from 1 while the list counts from 0: the first programme's title is read
            // from "TwoProgrammes/programme1_title".
            const QString key = QStringLiteral("TwoProgrammes/programme%1_%2").arg(i + 1).arg(QLatin1String(name));
            return setting ? setting(key, value).toString() : value;
        };
        programmes.append(
            {read("title", d.title), read("project", d.project), read("source", d.source), read("coding", d.coding)});
    }
    return programmes;
}

std::optional<QList<ProgrammeBalance>> TwoProgrammesRules::compute(const QSqlDatabase &db,
                                                                   const QList<Programme> &programmes, QString *error) {
    // Opened before both reads and kept until the return, so credit and payments describe the same
    // state of the data.
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    QVariantList projects, codings;
    for (const Programme &p : programmes) {
        projects << p.project;
        codings << p.coding;
    }
    CreditRequest credit;
    credit.table = QStringLiteral("atbar_ablagi");
    credit.keyColumns = {QStringLiteral("proje"), QStringLiteral("cod_manb")};
    credit.amountColumns = {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis")};
    // Selects by project alone, so rows of the project's other sources come back too; the lookup
    // by project and source below ignores them.
    credit.selection = db::Condition::in(QStringLiteral("proje"), projects);
    QList<absorption::Key> creditPast;
    const auto credits = creditByKey(db, credit, error, &creditPast);
    if (!credits) return std::nullopt;

    absorption::AbsorptionRequest lines;
    lines.keyColumns = {QStringLiteral("cod_hazine")};
    lines.lines = db::Condition::in(QStringLiteral("cod_hazine"), codings);
    lines.measures = {absorption::Measure::paid(PaidVariant::B | PaidVariant::D)};
    const absorption::AbsorptionResult paid = absorption::computeAbsorption(db, lines);
    // An overflow also makes the result not ok, but it is no database error: it passes here and is
    // reported below under the programme's title.
    if (!paid.ok() && paid.overflowedKeys().isEmpty()) {
        if (error) *error = paid.error();
        return std::nullopt;
    }

    // Each programme as its line names it (its title under "عنوان فصل"), in print order; every figure that cannot
    // be kept is named before the print stops.
    QList<RefusedKey> past64;
    QList<ProgrammeBalance> balances;
    for (const Programme &p : programmes) {
        RefusedKey named{{{QStringLiteral("عنوان فصل"), p.title}}, {}};
        if (creditPast.contains(absorption::Key{p.project, p.source}))
            named.figures << QStringLiteral("اعتبار يا تخصیص");
        if (paid.overflowedKeys().contains(absorption::Key{p.coding})) named.figures << QStringLiteral("پرداختی");
        ProgrammeBalance b;
        // A programme without credit rows gets an empty list here, and value() then reads each
        // missing sum as 0.
        const QVector<qint64> sums = credits->value({p.project, p.source});
        b.storedCredit = sums.value(0);
        b.storedAllocation = sums.value(1);
        b.paid = paid.at(absorption::Key{p.coding}).measures.value(0).paid().jam_pardakht();
        // With 700 stored and 300 paid, the printed credit is 1000 and its remainder stays 700.
        const AmountSum credit = AmountSum(b.storedCredit).add(b.paid);
        const AmountSum allocation = AmountSum(b.storedAllocation).add(b.paid);
        // Sums built on a figure already refused would mean nothing, so they are checked only when
        // the stored and paid figures held.
        if (named.figures.isEmpty()) {
            if (!credit.fits()) named.figures << figureAt(QStringLiteral("اعتبار"), credit.wide());
            if (!allocation.fits()) named.figures << figureAt(QStringLiteral("تخصیص"), allocation.wide());
        }
        if (!named.figures.isEmpty()) {
            addRefused(past64, named);
            continue;
        }
        // Both values exist here, because an empty figure list means both sums fit.
        b.credit = *credit.value();
        b.allocation = *allocation.value();
        balances.append(b);
    }
    if (!past64.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, past64);
        return std::nullopt;
    }
    return balances;
}

} // namespace vartash::reports::chapters
