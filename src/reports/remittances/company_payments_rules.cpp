#include "reports/remittances/company_payments_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/persian_date.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"
#include "common/refusal_text.h"
#include "reports/remittances/remittance_texts.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <future>

namespace vartash::reports::remittances {

namespace {

const QStringList kEdgeColumns = {QStringLiteral("sherkat"), QStringLiteral("gharardad"), QStringLiteral("onvan_proje"),
                                  QStringLiteral("proje")};

// Dates in century order, then remittances in text order, unit by unit as they are stored; a null sorts with the
// empty text. Neighbours mostly share their date, which then needs no century key.
bool dateThenRemittance(const CompanyPaymentRow &a, const CompanyPaymentRow &b) {
    const int byDate = a.tarikh == b.tarikh ? 0 : compareDates(a.tarikh, b.tarikh);
    return byDate != 0 ? byDate < 0 : QString::compare(a.havala, b.havala) < 0;
}

// What every project's lines of the year paid, whatever their date, by the project's text; a null project apart.
// A project whose sum passes the 64-bit range has none: it is refused only when a row of the period needs it.
struct ProjectTotals {
    QHash<QString, qint64> byProject;
    qint64 nullProject = 0;
    QSet<QString> unfit; // projects whose sum passed the 64-bit range
    bool nullUnfit = false;

    std::optional<qint64> of(const QString &project, bool isNull) const {
        if (isNull) return nullUnfit ? std::nullopt : std::optional<qint64>(nullProject);
        if (unfit.contains(project)) return std::nullopt;
        return byProject.value(project);
    }
};

std::optional<ProjectTotals> projectTotals(const QSqlDatabase &db, QString *error) {
    absorption::AbsorptionRequest byProject;
    byProject.keyColumns = {QStringLiteral("proje")};
    byProject.measures = {absorption::Measure::paid()};
    byProject.sumInDatabase = true; // only the total is used
    byProject.lineIdentities = false;
    const absorption::AbsorptionResult projects = absorption::computeAbsorption(db, byProject);
    if (!projects.ok() && projects.overflowedKeys().isEmpty()) {
        if (error) *error = projects.error();
        return std::nullopt;
    }
    ProjectTotals totals;
    for (auto it = projects.byKey().cbegin(); it != projects.byKey().cend(); ++it) {
        if (it.key().isNull(0))
            totals.nullProject = it->measures.at(0).total;
        else
            totals.byProject.insert(it.key().text(0), it->measures.at(0).total);
    }
    for (const absorption::Key &key : projects.overflowedKeys()) {
        if (key.isNull(0))
            totals.nullUnfit = true;
        else
            totals.unfit.insert(key.text(0));
    }
    return totals;
}

// The period's sums per date and remittance, handed to `each`. They come streamed; should the stream fail (the
// database refuses a plain sum past its range even where the key's figure fits), the whole computation gives the
// figures summed apart, or names the key whose figure does not fit.
QString remittanceDays(const QSqlDatabase &db, const absorption::AbsorptionRequest &request,
                       const std::function<void()> &restart, const absorption::KeyVisitor &each) {
    const QString failed = absorption::streamAbsorption(db, request, each);
    if (failed.isEmpty()) return failed;
    restart();
    absorption::AbsorptionRequest whole = request;
    whole.lineIdentities = true; // the first line's columns are read apart from the sums only with the lines' IDs
    const absorption::AbsorptionResult days = absorption::computeAbsorption(db, whole);
    if (!days.overflowedKeys().isEmpty()) {
        // Every date and remittance past the range, in the print's order of dates and remittances.
        QList<absorption::Key> keys = days.overflowedKeys();
        std::sort(keys.begin(), keys.end(), [](const absorption::Key &a, const absorption::Key &b) {
            CompanyPaymentRow first, second;
            first.tarikh = a.text(0);
            first.havala = a.text(1);
            second.tarikh = b.text(0);
            second.havala = b.text(1);
            return dateThenRemittance(first, second);
        });
        QList<RefusedKey> refused;
        for (const absorption::Key &key : std::as_const(keys))
            refused << RefusedKey{{{texts::kCompanyPaymentDate, key.text(0)}, {texts::kCompanyRemittance, key.text(1)}},
                                  {texts::kCompanyDocumentAmount}};
        return refusalText(RefusedBecause::Past64Bits, refused);
    }
    if (!days.ok()) return days.error();
    for (auto it = days.byKey().cbegin(); it != days.byKey().cend(); ++it) each(it.key(), it.value());
    return QString();
}

// One copy of each text the rows repeat: a year's rows name a few thousand companies, contracts and projects, and a
// row then holds a share of the table's text instead of a text read for it alone, which is freed at once.
class SharedTexts {
public:
    QString shared(const QString &text) {
        if (text.isEmpty()) return text; // a null stays null, apart from the empty text
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend()) return *found;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

// A second connection sees what this one sees when this one holds its read of a file in rollback-journal mode:
// no other workstation can write the file until this read ends. So this connection reads first.
bool besideAllowed(const QSqlDatabase &db) {
    if (db::dialectOf(db) != db::Dialect::Sqlite) return false;
    const QString file = db.databaseName();
    if (file.isEmpty() || file.startsWith(u':') || file.contains(QStringLiteral("mode=memory"))) return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next() ||
        q.value(0).toString().compare(u"wal", Qt::CaseInsensitive) == 0)
        return false;
    return q.exec(QStringLiteral("SELECT 1 FROM zir_form_sabt_hazina LIMIT 1"));
}

// The totals on a connection of their own, made in this thread; nullopt when it cannot be had.
std::optional<ProjectTotals> projectTotalsBeside(const QString &connection) {
    const QString own = connection + QStringLiteral("/projects/") +
                        QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    std::optional<ProjectTotals> totals;
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(connection, own);
        if (other.open()) totals = projectTotals(other, nullptr);
        other.close();
    }
    QSqlDatabase::removeDatabase(own);
    return totals;
}

} // namespace

std::optional<QList<CompanyPaymentRow>> CompanyPaymentsRules::compute(const QSqlDatabase &db, const QString &from,
                                                                      const QString &to, QString *error) {
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        if (error) *error = snapshot.error();
        return std::nullopt;
    }
    // The project totals are summed beside the period's lines, on a connection of their own, where the file allows
    // it; otherwise, or when that connection fails, after them on this one.
    std::future<std::optional<ProjectTotals>> beside;
    if (besideAllowed(db))
        beside = std::async(std::launch::async, [name = db.connectionName()] { return projectTotalsBeside(name); });

    // The period's lines per date and remittance, with the first line's texts of each; a year holds hundreds of
    // thousands of them, so they come straight into the rows, one per date and remittance.
    absorption::AbsorptionRequest byDay;
    byDay.keyColumns = {QStringLiteral("tarikh"), QStringLiteral("havala")};
    byDay.lines = db::Condition::dateBetween(QStringLiteral("tarikh"), from, to);
    byDay.measures = {absorption::Measure::paid()};
    byDay.edgeColumns = kEdgeColumns;
    byDay.sumInDatabase = true;   // a remittance holds a few lines: one row per remittance and day comes back
    byDay.lineIdentities = false; // only the first line's columns
    QList<CompanyPaymentRow> rows;
    QList<bool> nullProject; // per row: its first line has no project
    SharedTexts texts;
    QString date; // the lines come date by date: the rows of one date share its text
    const auto restart = [&] {
        rows.clear();
        nullProject.clear();
    };
    const QString failed =
        remittanceDays(db, byDay, restart, [&](const absorption::Key &key, const absorption::KeyFigures &f) {
            const QString &lineDate = key.texts().at(0);
            if (lineDate != date || lineDate.isNull() != date.isNull()) date = lineDate;
            CompanyPaymentRow &row = rows.emplace_back();
            row.tarikh = date;
            row.havala = key.texts().at(1);
            row.sherkat = texts.shared(f.firstLine.at(0).toString());
            row.gharardad = texts.shared(f.firstLine.at(1).toString());
            row.onvan_proje = texts.shared(f.firstLine.at(2).toString());
            row.proje = texts.shared(f.firstLine.at(3).toString());
            row.mablagh_sanad = f.measures.at(0).total;
            nullProject << f.firstLine.at(3).isNull();
        });
    std::optional<ProjectTotals> projects = beside.valid() ? beside.get() : std::nullopt;
    if (!failed.isEmpty()) {
        if (error) *error = failed;
        return std::nullopt;
    }
    if (!projects) projects = projectTotals(db, error);
    if (!projects) return std::nullopt;
    // Every figure is checked against the column it goes into: one that does not fit refuses the whole run by name,
    // before anything is written. A row that joins a run writes neither figure of its own.
    QSet<QPair<QString, QString>> unfitProject; // rows by date and remittance whose project's figure does not fit
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const std::optional<qint64> paid = projects->of(rows[i].proje, nullProject[i]);
        if (paid && fitsAmountColumn(*paid))
            rows[i].mablagh_proje = *paid;
        else
            unfitProject.insert({rows[i].tarikh, rows[i].havala});
    }
    // SQLite hands them in this order already within one century; the check costs one comparison a row.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), dateThenRemittance))
        std::sort(rows.begin(), rows.end(), dateThenRemittance);
    // The same remittance on the next date in the order continues the run: its amount joins the run's first row.
    // Every run whose figures do not fit is named, in the order of the print, by its dates and remittance.
    QList<RefusedKey> refused;
    const auto runKey = [](const CompanyPaymentRow &run, const QString &lastDate) {
        QList<QPair<QString, QString>> parts{{texts::kCompanyPaymentDate, run.tarikh}};
        if (lastDate != run.tarikh) parts.append({texts::kCompanyUntilDate, lastDate});
        parts.append({texts::kCompanyRemittance, run.havala});
        return parts;
    };
    qsizetype kept = 0;
    QString lastDate; // of the run being kept
    // The run's amount is checked once the run is complete, so that the order of its dates never decides it.
    AmountSum runAmount;
    for (qsizetype i = 0; i <= rows.size(); ++i) {
        if (i < rows.size() && kept > 0 && rows[kept - 1].havala == rows[i].havala) {
            runAmount.add(rows[i].mablagh_sanad);
            lastDate = rows[i].tarikh;
            continue;
        }
        // The run before this row is complete.
        if (kept > 0) {
            CompanyPaymentRow &run = rows[kept - 1];
            RefusedKey key{runKey(run, lastDate), {}};
            if (runAmount.fitsColumn())
                run.mablagh_sanad = qint64(runAmount.wide());
            else
                key.figures << figureAt(texts::kCompanyDocumentAmount, runAmount.wide());
            if (unfitProject.contains({run.tarikh, run.havala})) {
                // The project's figure over the year, told whole when it fits 64 bits.
                const std::optional<qint64> paid = projects->of(run.proje, run.proje.isNull());
                key.parts.append({texts::kCompanyProjectCode, run.proje});
                key.figures << (paid ? figureAt(texts::kCompanyProjectPaid, *paid) : texts::kCompanyProjectPaid);
            }
            if (!key.figures.isEmpty()) refused << key;
        }
        if (i == rows.size()) break;
        lastDate = rows[i].tarikh;
        runAmount = AmountSum(rows[i].mablagh_sanad);
        if (kept != i) rows[kept] = std::move(rows[i]);
        ++kept;
    }
    if (!refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, refused);
        return std::nullopt;
    }
    rows.resize(kept);
    // The print's totals line over the rows it lists, before the run stores any.
    AmountSum documents, projectsPaid;
    for (const CompanyPaymentRow &row : std::as_const(rows))
        if (row.mablagh_sanad > 0) {
            documents.add(row.mablagh_sanad);
            projectsPaid.add(row.mablagh_proje);
        }
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    if (!documents.fits()) totals.figures << figureAt(texts::kCompanyDocumentAmount, documents.wide());
    if (!projectsPaid.fits()) totals.figures << figureAt(texts::kCompanyProjectPaid, projectsPaid.wide());
    if (!totals.figures.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, {totals});
        return std::nullopt;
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
    // A year's rows through one prepared statement, copied as the rows they stand for store them.
    db::RepeatedStatement insert(db, db::WriteValues::AsStored);
    for (const CompanyPaymentRow &row : rows) {
        const bool inserted =
            insert.insert(QStringLiteral("havale"),
                          {{QStringLiteral("havala"), row.havala},
                           {QStringLiteral("tarikh"), row.tarikh},
                           {QStringLiteral("sherkat"), row.sherkat},
                           {QStringLiteral("gharardad"), row.gharardad},
                           {QStringLiteral("onvan_proje"), row.onvan_proje},
                           {QStringLiteral("mablagh_sanad"), absorption::storedAmount(row.mablagh_sanad)},
                           {QStringLiteral("mablagh_proje"), absorption::storedAmount(row.mablagh_proje)},
                           {QStringLiteral("proje"), row.proje}},
                          error);
        if (!inserted) return false;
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
