#include "reports/chapters/two_programmes_rules.h"

#include "absorption/absorption.h"
#include "reports/absorption/line_figures.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/checked_figure.h"

namespace vartash::reports::chapters {

QList<Programme> twoProgrammes(const SettingReader &setting) {
    const QList<Programme> defaults = {
        {texts::kDemolitionProgramme, QStringLiteral("30146306100"), QStringLiteral("2"), QStringLiteral("22")},
        {texts::kRetrofitProgramme, QStringLiteral("301976"), QStringLiteral("2"), QStringLiteral("26")}};
    QList<Programme> programmes;
    for (int i = 0; i < defaults.size(); ++i) {
        const Programme &d = defaults.at(i);
        const auto read = [&setting, i](const char *name, const QString &value) {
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
    credit.selection = db::Condition::in(QStringLiteral("proje"), projects);
    const auto credits = creditByKey(db, credit, error);
    if (!credits) return std::nullopt;

    absorption::AbsorptionRequest lines;
    lines.keyColumns = {QStringLiteral("cod_hazine")};
    lines.lines = db::Condition::in(QStringLiteral("cod_hazine"), codings);
    lines.measures = {absorption::Measure::paid(PaidVariant::B | PaidVariant::D)};
    const absorption::AbsorptionResult paid = absorption::computeAbsorption(db, lines);
    if (!paid.ok()) {
        if (error) *error = paid.error();
        return std::nullopt;
    }

    QList<ProgrammeBalance> balances;
    for (const Programme &p : programmes) {
        ProgrammeBalance b;
        const QVector<qint64> sums = credits->value({p.project, p.source});
        b.storedCredit = sums.value(0);
        b.storedAllocation = sums.value(1);
        b.paid = paid.at(absorption::Key{p.coding}).measures.value(0).paid().jam_pardakht();
        const QString source = QStringLiteral("برنامه %1").arg(p.title);
        const auto credit = checkedFigure(AmountSum(b.storedCredit).add(b.paid), u"اعتبار", source, error);
        const auto allocation =
            credit ? checkedFigure(AmountSum(b.storedAllocation).add(b.paid), u"تخصیص", source, error) : std::nullopt;
        if (!allocation) return std::nullopt;
        b.credit = *credit;
        b.allocation = *allocation;
        balances.append(b);
    }
    return balances;
}

} // namespace vartash::reports::chapters
