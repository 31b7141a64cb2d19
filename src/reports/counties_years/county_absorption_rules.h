// Absorption of the project credit rows county by county: which rows take part and in what order, the payments of
// each row in the four categories, the template that prints a run, and the database a chosen year reads.
#pragma once

#include "common/paid_amount_rule.h"
#include "db/condition.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace vartash::db {
class InstallationSettings;
}

namespace vartash::reports {

enum class CountyMode { ByProject, Ungrouped, Representatives };
enum class RemainderBasis { Received, Credit, Allocation };

// The choices of the window as the user left them.
struct CountyChoices {
    CountyMode mode = CountyMode::ByProject;
    RemainderBasis basis = RemainderBasis::Received;
    bool spreadsheet = false; // "Excell"
    bool chapterTicked = false;
    QString chapter;
    bool sourceTicked = false;
    QString sourceCode;
    bool countyTicked = false;
    QString county;
    ReportDates dates;
    bool representativesBySource = false;

    bool countyChosen() const { return countyTicked && !county.isEmpty(); }
    bool sourceChosen() const { return sourceTicked && !sourceCode.isEmpty(); }
    // The chapter the lines must carry in `riz_fasl`; none outside the by-project mode.
    std::optional<QString> lineChapter() const;
    // Whether the date window limits the lines (by-project mode, date box on, both dates typed).
    bool datesApply() const { return mode == CountyMode::ByProject && dates.inForce(); }
};

// One project credit row with what the run computed for it.
struct CountyCreditRow {
    qint64 id = 0;
    QString barname, onvan_barname, proje, onvan_proje, shahrstan, cod_manb, onvan_manb;
    QString place; // the project's place of execution (`list_proje.shahrstan`)
    // The county as the prints name it and group by: the title the county table holds for the row's `shahrstan`
    // matched as a name, else the spelling the first row of that name holds; empty: `shahrstan` itself.
    QString county;
    const QString &printedCounty() const { return county.isEmpty() ? shahrstan : county; }
    qint64 jam_atabr = 0, jam_tajhsis = 0, jam_daryafti = 0;
    std::array<qint64, 10> atbar{}, takhsis{}, daryafti{}; // per chapter index 1..10
    PaidAmounts paid;
    qint64 jamPardakht = 0; // 0 for a row without plan
};

// The families of templates; each prints the amount columns the choice names.
enum class CountyTemplateFamily {
    ByCounties,
    SingleCounty,
    Representatives,
    RepresentativesBySource,
    Ungrouped,
    FlatUngrouped,
    FlatProjects
};

struct CountyTemplateChoice {
    CountyTemplateFamily family = CountyTemplateFamily::ByCounties;
    int member = 0;       // the number users know the printout by (1 .. 59)
    int chapterIndex = 0; // 0: the totals; 1 .. 10: that chapter's columns
    RemainderBasis basis = RemainderBasis::Received;
    bool showsSubNumber = false; // prints "7/1" beside the report number
    bool exportable = false;     // the preview offers export
    QString title;
};

// A run of the choices: the rows with their payments and, where the choices print, the template and the rows it
// prints, built once: checked before anything is written, then shown.
struct CountyRun {
    QVector<CountyCreditRow> rows;
    std::optional<CountyTemplateChoice> choice; // nullopt: the choices print nothing
    report::ReportDataset printed;
    QString notice; // the county rows taken as one name (countiesTakenAsOne); empty when none
};

class CountyAbsorptionRules {
public:
    // The master rows of the project modes: the condition and order of the choices.
    static db::Condition masterCondition(const CountyChoices &choices);
    static QStringList masterOrder(const CountyChoices &choices);

    // Chapter index of a chapter code (10100 -> 1 ... 70200 -> 10); 0 for any other text.
    static int chapterIndex(const QString &chapter);

    // Computes the payments of every master row of the choices, builds their print (a county printed and counted once,
    // under the title the county table holds, whatever letters its rows' copies of the name hold) and writes `t_p`, `p_p`, `a_h`,
    // `h_g` and `jam_pardakht` into them in one transaction; nullopt with the driver's message, or with the refusal
    // of what the print could not show, before anything is written. Rows come in master order.
    static std::optional<CountyRun> run(const QSqlDatabase &db, const CountyChoices &choices,
                                        const ReportProgress &progress, QString *error);

    // The template of a run; nullopt when the choices print nothing (a chapter without template).
    static std::optional<CountyTemplateChoice> chooseTemplate(const CountyChoices &choices);

    // The rows the template prints: the member's amount columns as `atbar`, `takhsis`, `daryafti`, the remainder
    // of the basis as `mande` and the three remainders as `mande_atbar`, `mande_takhsis`, `mande_daryafti`. nullopt
    // with *error when a figure (a county's rows merged, or a remainder) passes 64 bits.
    static std::optional<report::ReportDataset> printRows(const QVector<CountyCreditRow> &rows,
                                                          const CountyTemplateChoice &choice, QString *error);

    // The template parameters `t`, `t2`, `t3` of the project modes and the printed title.
    static QVariantMap parameters(const CountyChoices &choices, const CountyTemplateChoice &choice);

    // The year box: its items, and for each year the earlier-year database it reads ("" = the per-year database).
    static QStringList yearItems(const db::InstallationSettings &settings);
    static QString earlierYearOf(const db::InstallationSettings &settings, const QString &year);
};

} // namespace vartash::reports
