/*
 * Answers the number questions of the two master lists and carries a project's title and county
 * into the tables that repeat them. The functions are told which list they work on by a
 * NumberedTable and hold no state. The two push functions open a transaction and leave the writing
 * to writeProjectCopies, which neither begins nor commits one. Database failures travel back as
 * nullopt or a negative count, with the text in the caller's optional error string.
 */
#include "basedata/definitions/plan_project_rules.h"

#include "db/transaction.h"

#include <QSqlQuery>

namespace vartash::basedata::definitions {

namespace {

const QString kIdentity = QStringLiteral("ID");
const QString kCreditRows = QStringLiteral("atbar_ablagi");
const QString kExpenseLines = QStringLiteral("zir_form_sabt_hazina");
const QString kProjectKey = QStringLiteral("proje");

void setError(QString *error, const QString &text) {
    if (error) *error = text;
}

} // namespace

const NumberedTable &planTable() {
    static const NumberedTable table{QStringLiteral("Tarh"), QStringLiteral("tarh"), QStringLiteral("Nam")};
    return table;
}

const NumberedTable &projectTable() {
    static const NumberedTable table{QStringLiteral("list_proje"), QStringLiteral("cod_proje"),
                                     QStringLiteral("onvan_proje")};
    return table;
}

// Three outcomes must be kept apart: nullopt is a failed query, a null value means the number is
// free, and any other value is the ID of the holder. Testing the optional alone would take a free
// number for a taken one.
std::optional<QVariant> rowHoldingNumber(const QSqlDatabase &db, const NumberedTable &table, const QString &number,
                                         const QVariant &exceptId, QString *error) {
    db::Condition where = db::Condition::equals(table.numberColumn, number);
    // Without this exception a stored row would find itself and its own number would count as
    // taken.
    if (!exceptId.isNull()) where &= db::Condition::notEquals(kIdentity, exceptId);
    QSqlQuery query(db);
    const db::Select select{
        .table = table.table, .columns = {kIdentity}, .where = where, .orderBy = {kIdentity}, .limit = 1};
    if (!select.exec(db, query, error)) return std::nullopt;
    // With several holders the order by ID makes this the lowest one.
    return query.next() ? query.value(0) : QVariant();
}

int purgeBlankNumbers(const QSqlDatabase &db, const NumberedTable &table, QString *error) {
    return db::deleteWhere(db, table.table, db::Condition::isNullOrEmpty(table.numberColumn), error);
}

db::Condition projectTitleFilter(const QString &typed) {
    return typed.isEmpty() ? db::Condition()
                           : db::Condition::typedContains(projectTable().table, projectTable().titleColumn, typed);
}

QString projectTitleFilterText(const QString &typed) {
    if (typed.isEmpty()) return QString();
    QString quoted = typed;
    // Quotes are doubled as in an SQL literal: a typed a'b is shown as '*a''b*'. The text is for
    // display; the query uses the condition from projectTitleFilter.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("onvan_proje  Like  '*") + quoted + QStringLiteral("*'");
}

// A failure of the second update leaves the first one done, so the caller must not commit after
// nullopt.
std::optional<CopiesPushed> writeProjectCopies(const QSqlDatabase &db, const QString &projectNumber,
                                               const QVariant &title, const QVariant &county, QString *error) {
    const db::Condition ofProject = db::Condition::equals(kProjectKey, projectNumber);
    CopiesPushed pushed;
    pushed.creditRows = db::updateWhere(db, kCreditRows,
                                        {{QStringLiteral("onvan_proje"), title}, {QStringLiteral("shahrstan"), county}},
                                        ofProject, error);
    // A negative count is an error; zero just means the project has no such rows.
    if (pushed.creditRows < 0) return std::nullopt;
    // The expense lines keep the county in giranda, not in shahrstan as the credit rows do.
    pushed.expenseLines = db::updateWhere(db, kExpenseLines,
                                          {{QStringLiteral("onvan_proje"), title}, {QStringLiteral("giranda"), county}},
                                          ofProject, error);
    if (pushed.expenseLines < 0) return std::nullopt;
    return pushed;
}

std::optional<CopiesPushed> pushProjectCopies(const QSqlDatabase &db, const QString &projectNumber,
                                              const QVariant &title, const QVariant &county, QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        setError(error, transaction.error());
        return std::nullopt;
    }
    const std::optional<CopiesPushed> pushed = writeProjectCopies(db, projectNumber, title, county, error);
    // Leaves before the commit, so an update that did succeed is not made permanent.
    if (!pushed) return std::nullopt;
    if (!transaction.commit()) {
        setError(error, transaction.error());
        return std::nullopt;
    }
    return pushed;
}

std::optional<CopiesPushed> pushAllProjectCopies(const QSqlDatabase &db, QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        setError(error, transaction.error());
        return std::nullopt;
    }
    const NumberedTable &projects = projectTable();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Ascending ID decides between projects sharing a number: with IDs 3 and 8 the copies are
    // written from 3 first and then overwritten from 8. Projects without a number are left out, as
    // they would match copies with an empty key.
    const db::Select select{.table = projects.table,
                            .columns = {projects.numberColumn, projects.titleColumn, QStringLiteral("shahrstan")},
                            .where = !db::Condition::isNullOrEmpty(projects.numberColumn),
                            .orderBy = {kIdentity}};
    if (!select.exec(db, query, error)) return std::nullopt;
    // Read first: the writes below must not run while the query still walks its rows.
    struct Project {
        QString number;
        QVariant title;
        QVariant county;
    };
    QList<Project> rows;
    while (query.next()) rows.append({query.value(0).toString(), query.value(1), query.value(2)});
    // Releases the finished query before the updates start on the same connection.
    query.finish();
    CopiesPushed total;
    for (const Project &project : std::as_const(rows)) {
        const std::optional<CopiesPushed> pushed =
            writeProjectCopies(db, project.number, project.title, project.county, error);
        // One failed project ends the whole run without a commit, including the projects already
        // written.
        if (!pushed) return std::nullopt;
        // The totals add up updates, so copies of a number held by two projects can count twice.
        total.creditRows += pushed->creditRows;
        total.expenseLines += pushed->expenseLines;
    }
    if (!transaction.commit()) {
        setError(error, transaction.error());
        return std::nullopt;
    }
    return total;
}

} // namespace vartash::basedata::definitions
