/*
 * Computes what was paid against each project credit row, stores it in `atbar_ablagi` and lays out
 * the county prints. run() reads the credit rows, links the payment sums to them by project and
 * source, and checks the figures in stages: the sums, the column widths, then the printed lines
 * and their totals. Writing comes last, so a refusal by one of these checks leaves the table as it
 * was. chooseTemplate() decides the family, basis and chapter that printRows() then follows, and
 * both the line merging and the totals check depend on the row order set by masterOrder().
 */
#include "reports/counties_years/county_absorption_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "db/column_contents.h"
#include "db/dialect.h"
#include "db/settings.h"
#include "reports/absorption/line_figures.h"
#include "common/refusal_text.h"
#include "reports/absorption/names_taken_as_one.h"
#include "reports/county_texts.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports {

namespace {

using namespace county_texts;

// The position in this list is the number in the column names: "10300" stands third, so its
// figures are atbar3, takhsis3 and daryafti3. Moving an entry would make the prints read another
// chapter's columns.
const QStringList kChapterCodes = {QStringLiteral("10100"), QStringLiteral("10200"), QStringLiteral("10300"),
                                   QStringLiteral("20100"), QStringLiteral("30100"), QStringLiteral("40100"),
                                   QStringLiteral("50100"), QStringLiteral("60100"), QStringLiteral("70100"),
                                   QStringLiteral("70200")};

QString text(const QSqlQuery &query, int column) {
    return query.value(column).isNull() ? QString() : query.value(column).toString();
}

// The place of execution of every project, from its first row in the project list.
std::optional<QHash<QString, QString>> placesOfProjects(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The order by `ID` is what gives "first row" a fixed meaning when a project is listed more
    // than once.
    if (!query.exec(QStringLiteral("SELECT cod_proje, shahrstan FROM list_proje ORDER BY ID"))) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    // The first row wins even when its place is NULL: the project is then kept with an empty
    // place, and later rows do not fill it.
    QHash<QString, QString> places;
    while (query.next())
        if (!query.value(0).isNull() && !places.contains(query.value(0).toString()))
            places.insert(query.value(0).toString(), text(query, 1));
    return places;
}

// Reads the credit rows that meet the condition, sorted by the given columns; nullopt with *error
// when the query fails.
std::optional<QVector<CountyCreditRow>> readMaster(const QSqlDatabase &db, const db::Condition &where,
                                                   const QStringList &order, QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    QStringList columns = {
        QStringLiteral("ID"),          QStringLiteral("barname"),     QStringLiteral("onvan_barname"),
        QStringLiteral("proje"),       QStringLiteral("onvan_proje"), QStringLiteral("shahrstan"),
        QStringLiteral("cod_manb"),    QStringLiteral("onvan_manb"),  QStringLiteral("jam_atabr"),
        QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")};
    // The values are read back by position below, so this order is fixed: after the eleven columns
    // above, atbar1 is at 11, takhsis1 at 21 and daryafti1 at 31.
    for (const char *prefix : {"atbar", "takhsis", "daryafti"})
        for (int n = 1; n <= 10; ++n) columns << QString::fromLatin1(prefix) + QString::number(n);
    QStringList quoted;
    for (const QString &c : columns) quoted << db::quoteIdentifier(dialect, c);
    // A name orders by its matched form, so that the rows of one county come together whatever letters each holds.
    QStringList orderBy;
    for (const QString &c : order)
        orderBy << (db::columnContents(QStringLiteral("atbar_ablagi"), c) == db::ColumnContents::Name
                        ? db::nameAsMatchedSql(dialect, db::quoteIdentifier(dialect, c))
                        : db::quoteIdentifier(dialect, c));
    // Settles ties, so rows with equal sort columns come in the same order on each run.
    orderBy << QStringLiteral("ID");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // This form of arg() fills its markers in one pass, so a percent sign inside an inserted part
    // is not taken for a marker. The values are bound after prepare(), as QSqlQuery needs.
    query.prepare(QStringLiteral("SELECT %1 FROM atbar_ablagi%2 ORDER BY %3")
                      .arg(quoted.join(QLatin1Char(',')), where.whereClause(dialect), orderBy.join(QLatin1Char(','))));
    where.bind(query);
    if (!query.exec()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QVector<CountyCreditRow> rows;
    while (query.next()) {
        CountyCreditRow r;
        r.id = query.value(0).toLongLong();
        r.barname = text(query, 1);
        r.onvan_barname = text(query, 2);
        r.proje = text(query, 3);
        r.onvan_proje = text(query, 4);
        r.shahrstan = text(query, 5);
        r.cod_manb = text(query, 6);
        r.onvan_manb = text(query, 7);
        r.jam_atabr = amountFromVariant(query.value(8));
        r.jam_tajhsis = amountFromVariant(query.value(9));
        r.jam_daryafti = amountFromVariant(query.value(10));
        for (int n = 0; n < 10; ++n) {
            // The array counts from 0 and the columns from 1: atbar[0] holds atbar1.
            r.atbar[size_t(n)] = amountFromVariant(query.value(11 + n));
            r.takhsis[size_t(n)] = amountFromVariant(query.value(21 + n));
            r.daryafti[size_t(n)] = amountFromVariant(query.value(31 + n));
        }
        rows.append(r);
    }
    return rows;
}

// Each row's county as the prints name it: the title of the county row standing for its name (OneRowPerName, the
// smallest `ID`), else the first row's spelling of that name. `notice` names the county rows taken as one.
bool nameCounties(const QSqlDatabase &db, QVector<CountyCreditRow> &rows, QString *notice, QString *error) {
    const auto counties =
        readListRows(db, QStringLiteral("shahr"), QStringLiteral("Cod"), QStringLiteral("Shahr"), error);
    if (!counties) return false;
    QHash<QString, QString> titleOf;
    for (const ListRow &county : *counties) {
        const QString matched = db::nameAsMatched(county.title);
        // The first title met for a matched name stays; a later county row of the same name does
        // not replace it.
        if (!titleOf.contains(matched)) titleOf.insert(matched, county.title);
    }
    for (CountyCreditRow &row : rows) {
        const QString matched = db::nameAsMatched(row.shahrstan);
        const auto it = titleOf.constFind(matched);
        // A name that the county table lacks is added with this row's spelling, so later rows that
        // match it print the same text.
        row.county = it != titleOf.cend() ? *it : titleOf.insert(matched, row.shahrstan).value();
    }
    *notice = namesTakenAsOne(kCountyTable, *counties);
    return true;
}

QString basisWord(RemainderBasis basis) {
    switch (basis) {
    case RemainderBasis::Credit:
        return kCredit;
    case RemainderBasis::Allocation:
        return kAllocation;
    case RemainderBasis::Received:
        break;
    }
    return kReceived;
}

// The place of a basis among the three pairs of a chapter's six members; chooseTemplate() doubles
// it, since each pair is a by-counties member and its single-county twin.
int basisOffset(RemainderBasis basis) {
    switch (basis) {
    case RemainderBasis::Credit:
        return 1;
    case RemainderBasis::Allocation:
        return 2;
    case RemainderBasis::Received:
        break;
    }
    return 0;
}

// The first member of each chapter's six (received, credit, allocation by counties; each followed by its
// single-county twin), and whether the chapter's members print the sub-number.
struct ChapterMembers {
    QString chapter;
    int first;
    bool subNumber;
};
// A chapter code that is not listed here, such as 40100, has no template, and chooseTemplate()
// returns nullopt for it. The rows need no order, as they are searched by code.
const ChapterMembers kChapterMembers[] = {
    {QStringLiteral("10200"), 7, true},   {QStringLiteral("10300"), 13, true}, {QStringLiteral("20100"), 19, true},
    {QStringLiteral("70100"), 31, true},  {QStringLiteral("70200"), 37, true}, {QStringLiteral("30100"), 46, false},
    {QStringLiteral("60100"), 52, false},
};

constexpr int kFlatProjects = 45;

} // namespace

// Limits the payment lines to a chapter in by-project mode alone; nullopt leaves the lines of
// every chapter in.
std::optional<QString> CountyChoices::lineChapter() const {
    if (mode == CountyMode::ByProject && chapterTicked) return chapter;
    return std::nullopt;
}

// Counts from 1, so an unknown code, for which indexOf() gives -1, becomes 0. printRows() reads 0
// as "no chapter" and takes the row totals.
int CountyAbsorptionRules::chapterIndex(const QString &chapter) {
    return int(kChapterCodes.indexOf(chapter)) + 1;
}

// The representatives take every credit row. A ticked chapter does not narrow the rows either: it
// narrows the payment lines and selects the columns to print.
db::Condition CountyAbsorptionRules::masterCondition(const CountyChoices &choices) {
    if (choices.mode == CountyMode::Representatives) return {};
    db::Condition where;
    const QString table = QStringLiteral("atbar_ablagi");
    if (choices.sourceChosen())
        where &= db::Condition::typedEquals(table, QStringLiteral("cod_manb"), choices.sourceCode);
    if (choices.countyChosen()) where &= db::Condition::typedEquals(table, QStringLiteral("shahrstan"), choices.county);
    return where;
}

namespace {

// A credit source as the project prints show it: its title, else its code.
QPair<QString, QString> sourcePart(const CountyCreditRow &row) {
    // A title made of spaces alone counts as missing, so the code is shown instead.
    return {QStringLiteral("منبع"), row.onvan_manb.trimmed().isEmpty() ? row.cod_manb : row.onvan_manb};
}

// A project credit row as the project prints name it: its project number and its source.
RefusedKey projectRowKey(const CountyCreditRow &row) {
    return {{{QStringLiteral("شماره پروژه"), row.proje}, sourcePart(row)}, {}};
}

} // namespace

// Print groups break where the text changes between neighbouring lines, so `cod_manb` leads
// wherever the template groups by source. For the representatives the order decides where each
// merged line first appears. printRows() sorts the ungrouped layouts again.
QStringList CountyAbsorptionRules::masterOrder(const CountyChoices &choices) {
    if (choices.mode == CountyMode::Representatives)
        return choices.representativesBySource ? QStringList{QStringLiteral("cod_manb"), QStringLiteral("shahrstan")}
                                               : QStringList{QStringLiteral("shahrstan")};
    if (choices.countyChosen() || choices.sourceChosen())
        return {QStringLiteral("cod_manb"), QStringLiteral("barname"), QStringLiteral("proje")};
    return {QStringLiteral("cod_manb"), QStringLiteral("shahrstan"), QStringLiteral("proje")};
}

// Returns nullopt with *error on a failed query or a figure that does not fit. The steps before
// writeFigures() change nothing in the table, so new checks belong before that call.
std::optional<CountyRun> CountyAbsorptionRules::run(const QSqlDatabase &db, const CountyChoices &choices,
                                                    const ReportProgress &progress, QString *error) {
    auto rows = readMaster(db, masterCondition(choices), masterOrder(choices), error);
    if (!rows) return std::nullopt;
    const auto places = placesOfProjects(db, error);
    QString notice;
    if (!places || !nameCounties(db, *rows, &notice, error)) return std::nullopt;

    absorption::AbsorptionRequest request;
    // The keys looked up below are built as project, then source; they must keep the order of
    // these columns or no payment would find its row.
    request.keyColumns = {QStringLiteral("proje"), QStringLiteral("manb")};
    // Lines link to their row by project and source only: the plan of a line does not matter here.
    if (choices.mode != CountyMode::Representatives && choices.sourceChosen())
        request.lines &= db::Condition::equals(QStringLiteral("manb"), choices.sourceCode);
    // The chapter and the dates narrow the sums that are later stored, so the paid columns hold
    // the figures of the latest run's choices, not of all payments.
    if (const auto chapter = choices.lineChapter())
        request.lines &= db::Condition::equals(QStringLiteral("riz_fasl"), *chapter);
    request.measures = {absorption::Measure::paid(PaidVariant::A | PaidVariant::B)};
    if (choices.datesApply()) request.dateWindow = absorption::DateWindow{choices.dates.from, choices.dates.to};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    // A failure without overflowed keys has just its own message to pass on; one with such keys is
    // turned into a list of the rows concerned.
    if (!result.ok() && result.overflowedKeys().isEmpty()) {
        if (error) *error = result.error();
        return std::nullopt;
    }
    if (!result.ok()) {
        // Paid sums past 64 bits: every project credit row of those keys, in the order the rows are printed.
        QList<RefusedKey> refused;
        for (const CountyCreditRow &row : std::as_const(*rows))
            if (result.overflowedKeys().contains(absorption::Key{row.proje, row.cod_manb}))
                addRefused(refused, {projectRowKey(row).parts, {QStringLiteral("پرداختي")}});
        // A key may belong to payment lines that none of the rows read here answers to. It is
        // named by its bare project and source, after the rows, so that the refusal leaves out no
        // key.
        for (const absorption::Key &key : result.overflowedKeys())
            if (std::none_of(rows->cbegin(), rows->cend(), [&](const CountyCreditRow &row) {
                    return absorption::Key{row.proje, row.cod_manb} == key;
                }))
                addRefused(refused,
                           {{{QStringLiteral("شماره پروژه"), key.text(0)}, {QStringLiteral("منبع"), key.text(1)}},
                            {QStringLiteral("پرداختي")}});
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QList<FigureWrite> writes;
    writes.reserve(rows->size());
    for (qsizetype i = 0; i < rows->size(); ++i) {
        CountyCreditRow &row = (*rows)[i];
        // A project that is not in the project list gets an empty place.
        row.place = places->value(row.proje);
        // The key holds no plan, so rows that share project and source get the same paid figures.
        row.paid = result.at(absorption::Key{row.proje, row.cod_manb}).measures.value(0).paid();
        // A row without a plan code counts no payment total, though its four part figures are kept
        // and stored. Its printed remainder is thus the full basis amount.
        row.jamPardakht = row.barname.isEmpty() ? 0 : row.paid.jam_pardakht();
        // One write is added per row, in row order; the check below relies on this to find the row
        // of a write by its index.
        writes.append({row.id,
                       {{QStringLiteral("t_p"), plainAmount(row.paid.t_p)},
                        {QStringLiteral("p_p"), plainAmount(row.paid.p_p)},
                        {QStringLiteral("a_h"), plainAmount(row.paid.a_h)},
                        {QStringLiteral("h_g"), plainAmount(row.paid.h_g)},
                        {QStringLiteral("jam_pardakht"), plainAmount(row.jamPardakht)}}});
        if (progress) progress(i + 1, rows->size());
    }
    const QHash<QString, QString> &captions = absorptionColumnCaptions();
    // Looks for figures too large for the column that would store them, and names each by its
    // project row.
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("atbar_ablagi"), writes, captions,
                                                      [&](qsizetype i) { return projectRowKey(rows->at(i)); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // The print of these choices is built before anything is written, so what it adds up is checked too.
    CountyRun built;
    built.choice = chooseTemplate(choices);
    // Without a template for the choices, as with a ticked chapter 40100, no print is built, yet
    // the figures are still written.
    if (built.choice) {
        std::optional<report::ReportDataset> printed = printRows(*rows, *built.choice, error);
        if (!printed) return std::nullopt;
        built.printed = std::move(*printed);
    }
    if (!writeFigures(db, QStringLiteral("atbar_ablagi"), writes, error)) return std::nullopt;
    // Moved out only now, because the checks and the print above read the rows in place.
    built.rows = std::move(*rows);
    built.notice = notice;
    return built;
}

// Turns the choices into a template family, a member number, a remainder basis and a title.
// nullopt has a single cause: a ticked chapter that kChapterMembers does not list.
std::optional<CountyTemplateChoice> CountyAbsorptionRules::chooseTemplate(const CountyChoices &choices) {
    CountyTemplateChoice choice;
    choice.basis = choices.basis;
    if (choices.mode == CountyMode::Representatives) {
        choice.family = choices.representativesBySource ? CountyTemplateFamily::RepresentativesBySource
                                                        : CountyTemplateFamily::Representatives;
        choice.member = choices.representativesBySource ? 43 : 44;
        // The representatives show the remainder from the credit, whatever basis was chosen.
        choice.basis = RemainderBasis::Credit;
        choice.showsSubNumber = true;
        choice.exportable = true;
        choice.title = choices.representativesBySource ? kTitleRepresentativesBySource : kTitleRepresentativesAll;
        return choice;
    }
    // The ungrouped layouts do not look at the chapter tick; the spreadsheet choice alone decides
    // between the two.
    if (choices.mode == CountyMode::Ungrouped) {
        choice.family = choices.spreadsheet ? CountyTemplateFamily::FlatUngrouped : CountyTemplateFamily::Ungrouped;
        choice.member = choices.spreadsheet ? 59 : 58;
        choice.showsSubNumber = !choices.spreadsheet;
        choice.exportable = choices.spreadsheet;
        choice.title = kTitleByCounties;
        return choice;
    }

    const bool county = choices.countyChosen();
    // The flat project layout exists for the credit basis only; with another basis the spreadsheet
    // choice gives a grouped template.
    bool flat = choices.spreadsheet && choices.basis == RemainderBasis::Credit;
    QString chapterText = kAllChapters;
    int first = 1;
    bool subNumber = true;
    if (choices.chapterTicked) {
        const auto it = std::find_if(std::begin(kChapterMembers), std::end(kChapterMembers),
                                     [&](const ChapterMembers &m) { return m.chapter == choices.chapter; });
        if (it == std::end(kChapterMembers)) return std::nullopt;
        // With a chapter ticked, the flat layout serves 10200 alone; the other chapters fall back
        // to their grouped member.
        if (flat && it->chapter != QStringLiteral("10200")) flat = false;
        first = it->first;
        subNumber = it->subNumber;
        chapterText = choices.chapter;
        choice.chapterIndex = chapterIndex(choices.chapter);
    }
    // With 10200 ticked the chapter index is already set to 2, so the flat lines take that
    // chapter's columns rather than the row totals.
    if (flat) {
        choice.family = CountyTemplateFamily::FlatProjects;
        choice.member = kFlatProjects;
        choice.basis = RemainderBasis::Credit;
        choice.exportable = true;
        choice.title = kTitleByCounties;
        return choice;
    }
    choice.family = county ? CountyTemplateFamily::SingleCounty : CountyTemplateFamily::ByCounties;
    // Chapter 10200 starts at 7, so the allocation basis in a single county gives 7 + 2 * 2 + 1 =
    // 12. With no chapter ticked, received by counties gives 1 + 0 + 0 = 1.
    choice.member = first + 2 * basisOffset(choices.basis) + (county ? 1 : 0);
    // Member 5 is the allocation by counties over all chapters (1 + 2 * 2), the one of its six
    // without the sub-number.
    choice.showsSubNumber = subNumber && choice.member != 5;
    // Up to 12 means the six members for all chapters and the six of chapter 10200; the next
    // chapter starts at 13.
    choice.exportable = choice.member <= 12;
    if (county) {
        choice.title = kTitleInCounty + choices.county;
        if (choices.chapterTicked) choice.title += kTitleInChapter + chapterText;
    } else {
        // Members 3 and 5 are credit and allocation by counties over all chapters. Their title
        // names no chapter, while member 1, for received, says "all chapters".
        const bool withoutChapter = choice.member == 3 || choice.member == 5;
        choice.title = withoutChapter ? kTitleByCounties : kTitleByCountiesInChapter + chapterText;
    }
    return choice;
}

namespace {

// The figures a line of the county prints carries, as the templates head them, in the order printRows() adds them.
const std::array<QString, 12> &lineFigureCaptions() {
    // The index is shared with the figure arrays of printRows() and the list of summed figures: 0
    // to 7 are the amounts, 8 the remainder from the chosen basis, 9 to 11 the remainders from
    // credit, allocation and received. Reordering one means reordering all.
    static const std::array<QString, 12> captions = {
        QStringLiteral("اعتبار"),          QStringLiteral("تخصيص"),          QStringLiteral("دريافتي"),
        QStringLiteral("تنخواه گردان"),    QStringLiteral("پيش پرداخت"),     QStringLiteral("علي الحساب"),
        QStringLiteral("هزينه قطعي"),      QStringLiteral("جمع پرداختي"),    QStringLiteral("مانده"),
        QStringLiteral("مانده از اعتبار"), QStringLiteral("مانده از تخصيص"), QStringLiteral("مانده از دريافتي")};
    return captions;
}

// What the group footers and the totals line of the family's template add up over the printed lines, past 64 bits:
// every group (by source, county and plan, as the template nests them) in print order, then the totals line.
template <class Line>
QList<RefusedKey> groupsPastRange(const QVector<Line> &lines, const QVector<std::array<WideAmount, 12>> &printed,
                                  CountyTemplateFamily family) {
    // The figures each template sums: the flat layouts their own remainders, every other the chosen remainder.
    QList<size_t> summed = {0, 1, 2, 3, 4, 5, 6, 7};
    if (family == CountyTemplateFamily::FlatProjects)
        summed << 9;
    else if (family == CountyTemplateFamily::FlatUngrouped)
        summed << 9 << 10 << 11;
    else
        summed << 8;
    // The groups as the template nests them, each by the text column it breaks on.
    enum Part { Source, County, Plan };
    // Stays empty for the families not named below, so that for them the totals line alone is
    // checked.
    QList<Part> levels;
    if (family == CountyTemplateFamily::ByCounties) levels = {Source, County, Plan};
    if (family == CountyTemplateFamily::SingleCounty) levels = {Source, Plan};
    if (family == CountyTemplateFamily::RepresentativesBySource) levels = {Source};
    const auto keyText = [](const Line &line, Part part) {
        // Positions in the text columns as printRows() fills them: 5 is the source code, 4 the
        // printed county, 0 the plan code.
        return line.keys.at(part == Source ? 5 : part == County ? 4 : 0).toString();
    };
    // Names a group by its own key and those of the groups around it, as a plan may recur under
    // several counties. A source adds two parts: its code, and its title without a caption.
    const auto groupKey = [&](const Line &line, qsizetype level) {
        RefusedKey key;
        for (qsizetype l = 0; l <= level; ++l) {
            const Part part = levels.at(l);
            if (part == Source)
                key.parts << QPair<QString, QString>{QStringLiteral("كد منبع"), keyText(line, Source)}
                          << QPair<QString, QString>{QString(), line.keys.at(6).toString()};
            else
                key.parts << QPair<QString, QString>{part == County ? QStringLiteral("شهرستان") : QStringLiteral("طرح"),
                                                     keyText(line, part)};
        }
        return key;
    };
    // Adds an entry just when some summed figure is past 64 bits, and lists those figures alone.
    const auto past = [&](const std::array<AmountSum, 12> &sums, RefusedKey key, QList<RefusedKey> &into) {
        for (const size_t i : summed)
            if (!sums[i].fits()) key.figures << figureAt(lineFigureCaptions()[i], sums[i].wide());
        if (!key.figures.isEmpty()) into << key;
    };
    QList<RefusedKey> refused;
    // One set of running sums per level, outermost first, next to the totals that are never reset.
    QVector<std::array<AmountSum, 12>> open(levels.size());
    std::array<AmountSum, 12> totals;
    // A group closes when its key or an outer one changes, inner groups first; the footers come in that order.
    // A group's key is written out only for a footer that cannot be shown: most groups fit.
    const auto allFit = [&](const std::array<AmountSum, 12> &sums) {
        return std::all_of(summed.cbegin(), summed.cend(), [&](size_t i) { return sums[i].fits(); });
    };
    const auto closeFrom = [&](qsizetype level, qsizetype lastLine) {
        // Runs from the innermost level out to `level`. `lastLine` is the last line inside the
        // closing groups, whose texts name them; the next line already belongs to another group.
        for (qsizetype l = levels.size() - 1; l >= level; --l) {
            if (!allFit(open[l])) past(open[l], groupKey(lines[lastLine], l), refused);
            // Reset whether or not the group fitted, else its sums would run on into the next
            // group.
            open[l] = {};
        }
    };
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Finds the outermost level whose text changed and closes it with everything inside it.
        // When the county changes under the same source, the plan and county groups close and the
        // source sum goes on.
        if (k > 0)
            for (qsizetype l = 0; l < levels.size(); ++l)
                if (keyText(lines[k], levels[l]) != keyText(lines[k - 1], levels[l])) {
                    closeFrom(l, k - 1);
                    break;
                }
        // Added after the closing above, so a line that breaks a group counts in the new one.
        for (const size_t i : summed) {
            for (auto &group : open) group[i].add(printed[k][i]);
            totals[i].add(printed[k][i]);
        }
    }
    // No line follows to close the last groups. Without lines there is no last index, and nothing
    // is open.
    if (!lines.isEmpty()) closeFrom(0, lines.size() - 1);
    past(totals, RefusedKey{{{QString(), QStringLiteral("جمع")}}, {}}, refused);
    return refused;
}

} // namespace

// Works on the rows passed in and touches no database, which lets run() call it before writing.
// Figures past 64 bits are gathered over every line, so one message names them together.
std::optional<report::ReportDataset> CountyAbsorptionRules::printRows(const QVector<CountyCreditRow> &rows,
                                                                      const CountyTemplateChoice &choice,
                                                                      QString *error) {
    // Rows are added by position: the first eight names are the texts in Line::keys, the other
    // twelve the figures in the order they are listed below.
    const QStringList columns = {
        QStringLiteral("barname"),       QStringLiteral("onvan_barname"), QStringLiteral("proje"),
        QStringLiteral("onvan_proje"),   QStringLiteral("shahrstan"),     QStringLiteral("cod_manb"),
        QStringLiteral("onvan_manb"),    QStringLiteral("place"),         QStringLiteral("atbar"),
        QStringLiteral("takhsis"),       QStringLiteral("daryafti"),      QStringLiteral("t_p"),
        QStringLiteral("p_p"),           QStringLiteral("a_h"),           QStringLiteral("h_g"),
        QStringLiteral("jam_pardakht"),  QStringLiteral("mande"),         QStringLiteral("mande_atbar"),
        QStringLiteral("mande_takhsis"), QStringLiteral("mande_daryafti")};
    report::ReportDataset out(columns);
    const bool perCounty = choice.family == CountyTemplateFamily::Representatives ||
                           choice.family == CountyTemplateFamily::RepresentativesBySource;
    QVector<const CountyCreditRow *> ordered;
    for (const CountyCreditRow &r : rows) ordered.append(&r);
    // These two layouts print by plan, project and source, unlike the order read from the
    // database. The stable sort keeps rows that agree in all three as they came.
    if (choice.family == CountyTemplateFamily::Ungrouped || choice.family == CountyTemplateFamily::FlatUngrouped)
        std::stable_sort(ordered.begin(), ordered.end(), [](const CountyCreditRow *a, const CountyCreditRow *b) {
            return std::tie(a->barname, a->proje, a->cod_manb) < std::tie(b->barname, b->proje, b->cod_manb);
        });

    // A printed line; a representative's merges its county's rows, each figure added exactly.
    struct Line {
        QVariantList keys; // the eight text columns
        RefusedKey named;  // the county or credit row it stands for, as a refusal names it
        AmountSum atbar, takhsis, daryafti, t_p, p_p, a_h, h_g, jam;
    };
    QVector<Line> lines;
    // Holds an index, not a pointer, because appending to `lines` may move its elements.
    QHash<QStringList, qsizetype> lineOf;
    QList<RefusedKey> refused;
    for (const CountyCreditRow *r : ordered) {
        // Without a chapter this wraps round to a huge number; it must not be used unless
        // chapterIndex has been tested, as the additions below do.
        const size_t n = size_t(choice.chapterIndex - 1);
        // The representatives print one line per county (per source and county when split by source).
        const bool bySource = choice.family == CountyTemplateFamily::RepresentativesBySource;
        // The matched form of the name brings different spellings of one county onto one line. The
        // source is left empty unless the print splits by source.
        const QStringList key = {db::nameAsMatched(r->shahrstan), bySource ? r->cod_manb : QString()};
        // Project prints never merge: each row starts its own line even when its key is already
        // known.
        const bool merged = perCounty && lineOf.contains(key);
        if (!merged) {
            lineOf.insert(key, lines.size());
            Line line;
            // groupsPastRange() reads these texts by position, so the order is fixed. A merged
            // line keeps the texts of the first row it was made from.
            line.keys = {r->barname,         r->onvan_barname, r->proje,      r->onvan_proje,
                         r->printedCounty(), r->cod_manb,      r->onvan_manb, r->place};
            line.named =
                perCounty ? RefusedKey{{{QStringLiteral("شهرستان"), r->printedCounty()}}, {}} : projectRowKey(*r);
            if (perCounty && bySource) line.named.parts << sourcePart(*r);
            lines.append(line);
        }
        // A row that has just started a line has stored that line's index under its key, so this
        // finds the new line as well as an earlier one to merge into.
        Line &line = lines[lineOf.value(key, lines.size() - 1)];
        // With chapter 10300 the index is 3 and n is 2, which is column atbar3; without a chapter
        // the row's overall credit is added.
        line.atbar.add(choice.chapterIndex ? r->atbar[n] : r->jam_atabr);
        line.takhsis.add(choice.chapterIndex ? r->takhsis[n] : r->jam_tajhsis);
        line.daryafti.add(choice.chapterIndex ? r->daryafti[n] : r->jam_daryafti);
        line.t_p.add(r->paid.t_p);
        line.p_p.add(r->paid.p_p);
        line.a_h.add(r->paid.a_h);
        line.h_g.add(r->paid.h_g);
        // Adds the stored total rather than the four parts, which keeps it at 0 for rows without a
        // plan code.
        line.jam.add(r->jamPardakht);
    }
    // Each line's figures as printed, for the sums of the groups and the totals line.
    QVector<std::array<WideAmount, 12>> printed;
    printed.reserve(lines.size());
    for (const Line &l : lines) {
        // The amount that the chosen remainder starts from. With credit 900, allocation 700 and
        // 500 paid, the allocation basis gives a remainder of 200, while the remainder from the
        // credit is still 400.
        const AmountSum &base = choice.basis == RemainderBasis::Credit       ? l.atbar
                                : choice.basis == RemainderBasis::Allocation ? l.takhsis
                                                                             : l.daryafti;
        // Every printed figure as the template heads it; those past 64 bits, of every line, stop the print.
        const std::pair<QString, AmountSum> figures[] = {
            {QStringLiteral("اعتبار"), l.atbar},
            {QStringLiteral("تخصيص"), l.takhsis},
            {QStringLiteral("دريافتي"), l.daryafti},
            {QStringLiteral("تنخواه گردان"), l.t_p},
            {QStringLiteral("پيش پرداخت"), l.p_p},
            {QStringLiteral("علي الحساب"), l.a_h},
            {QStringLiteral("هزينه قطعي"), l.h_g},
            {QStringLiteral("جمع پرداختي"), l.jam},
            {QStringLiteral("مانده"), AmountSum(base).subtract(l.jam.wide())},
            {QStringLiteral("مانده از اعتبار"), AmountSum(l.atbar).subtract(l.jam.wide())},
            {QStringLiteral("مانده از تخصيص"), AmountSum(l.takhsis).subtract(l.jam.wide())},
            {QStringLiteral("مانده از دريافتي"), AmountSum(l.daryafti).subtract(l.jam.wide())}};
        QVariantList values = l.keys;
        RefusedKey named = l.named;
        for (const auto &[figure, sum] : figures) {
            // A figure that does not fit is left out, which makes this row too short; that does no
            // harm, as the refusal below discards the whole dataset.
            if (const std::optional<qint64> value = sum.value())
                values << *value;
            else
                named.figures << figureAt(figure, sum.wide());
        }
        if (!named.figures.isEmpty()) addRefused(refused, named);
        std::array<WideAmount, 12> wide{};
        // The wide values are kept even where a figure fits, since the group sums are formed from
        // them.
        for (size_t i = 0; i < wide.size(); ++i) wide[i] = figures[i].second.wide();
        printed.append(wide);
        out.addRow(values);
    }
    // The sums are checked once every single line fits; otherwise the refusal names the lines
    // alone.
    if (refused.isEmpty()) refused = groupsPastRange(lines, printed, choice.family);
    if (!refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    return out;
}

// The representatives get just the title, the basis word and the sub-number switch, as neither
// dates nor chapter apply to them.
QVariantMap CountyAbsorptionRules::parameters(const CountyChoices &choices, const CountyTemplateChoice &choice) {
    QVariantMap p;
    p.insert(QStringLiteral("title"), choice.title);
    p.insert(QStringLiteral("basis"), basisWord(choice.basis));
    // The switch is a text: "1" turns the sub-number on, and an empty one leaves it off.
    p.insert(QStringLiteral("subNumber"), choice.showsSubNumber ? QStringLiteral("1") : QString());
    if (choices.mode == CountyMode::Representatives) return p;
    // The typed dates print with their own century ("05/01/01" as 1405/01/01) whether or not the date box is on.
    p.insert(QStringLiteral("t"), printedDate(choices.dates.from));
    p.insert(QStringLiteral("t2"), printedDate(choices.dates.to));
    p.insert(QStringLiteral("t3"), choices.chapterTicked ? choices.chapter : kAllChapters);
    return p;
}

QStringList CountyAbsorptionRules::yearItems(const db::InstallationSettings &settings) {
    return settings.stringList(QStringLiteral("Reports/county_years"),
                               {QStringLiteral("93"), QStringLiteral("92"), QStringLiteral("91"), QStringLiteral("90"),
                                QStringLiteral("89"), QStringLiteral("88"), QStringLiteral("87"), QStringLiteral("86"),
                                QStringLiteral("85")});
}

// Returns the year itself when it is listed as an earlier one, else an empty text, which
// countyYearDatabases() takes as the sign to use the per-year database.
QString CountyAbsorptionRules::earlierYearOf(const db::InstallationSettings &settings, const QString &year) {
    const QStringList earlier =
        settings.stringList(QStringLiteral("Reports/county_earlier_years"), settings.earlierYears());
    return earlier.contains(year) ? year : QString();
}

} // namespace vartash::reports
