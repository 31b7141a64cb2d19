/*
 * Hands an expense entry over to its tracking row and approves the row's credits. handOff() checks
 * the input, then in one transaction reads the row, lets approveCreditsFromEntry() decide, takes
 * the next row number of the remittance and writes everything in a single update. The outcome's
 * kind and messages tell the caller how it ended. trackingRowsOfRemittance() is a separate lookup
 * of the rows that belong to a remittance.
 */
#include "expenses/tracking/tracking_hand_off.h"

#include "common/persian_date.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "expenses/expense_entry_texts.h"
#include "expenses/tracking/tracking_states.h"

namespace vartash::expenses {

// The year only helps to choose between several rows. A single row is returned whatever its year;
// of three rows with two in the fiscal year, those two are returned; if none is in that year, all
// three are. An empty optional means that a query failed, while an empty list means that the
// remittance has no row.
std::optional<QList<QSqlRecord>> trackingRowsOfRemittance(const QSqlDatabase &tracking, const QString &remittance,
                                                          const QString &fiscalYear, QString *error) {
    const db::Condition ofRemittance = db::Condition::equals(QStringLiteral("havale"), remittance);
    const QStringList order{QStringLiteral("id")};
    std::optional<QList<QSqlRecord>> rows =
        db::Select{kTrackingTable, {}, ofRemittance, order}.records(tracking, error);
    if (!rows || rows->size() <= 1) return rows;
    std::optional<QList<QSqlRecord>> ofYear =
        db::Select{kTrackingTable, {}, ofRemittance && db::Condition::equals(QStringLiteral("sal"), fiscalYear), order}
            .records(tracking, error);
    if (!ofYear) return ofYear;
    return ofYear->isEmpty() ? rows : ofYear;
}

// Collects every missing item, so the user sees them all at once. The remark and the source title
// may be empty and are not tested.
QStringList missingHandOffItems(const HandOffInput &input) {
    QStringList messages;
    if (input.payee.isEmpty()) messages << entry_texts::kMissingPayee;
    if (input.contract.isEmpty()) messages << entry_texts::kMissingContract;
    if (input.documentType.isEmpty()) messages << entry_texts::kMissingDocumentType;
    if (input.year.isEmpty()) messages << entry_texts::kMissingYear;
    // A QVariant can be valid and still hold a null, as a database NULL does, so both are tested.
    if (input.remittance.isEmpty() || !input.rowId.isValid() || input.rowId.isNull())
        messages << entry_texts::kMissingTrackingRow;
    return messages;
}

// Only the Approved outcome follows a commit; each return before it leaves the transaction
// uncommitted. Missing input, or a row that is gone, returns with the default kind and only the
// messages set.
HandOffOutcome handOff(const QSqlDatabase &tracking, const HandOffInput &input) {
    HandOffOutcome outcome;
    outcome.messages = missingHandOffItems(input);
    if (!outcome.messages.isEmpty()) return outcome;

    // Replaces the messages with the one error and returns a copy of the outcome, so a failing
    // step can end the method in one statement.
    const auto fail = [&outcome](const QString &error) {
        outcome.kind = HandOffOutcome::Kind::Failed;
        outcome.messages = {error};
        return outcome;
    };
    db::Transaction transaction(tracking);
    if (!transaction.isActive()) return fail(transaction.error());
    QString error;
    const db::Condition thisRow = db::Condition::equals(QStringLiteral("id"), input.rowId);
    // The row is read again by its id inside the transaction, so the decision rests on its present
    // state and not on what the caller saw earlier.
    const std::optional<QList<QSqlRecord>> rows = db::Select{kTrackingTable, {}, thisRow, {}}.records(tracking, &error);
    if (!rows) return fail(error);
    if (rows->isEmpty()) {
        outcome.messages = {entry_texts::kMissingTrackingRow};
        return outcome;
    }
    const QSqlRecord &row = rows->first();
    const TrackingOutcome approval =
        approveCreditsFromEntry(TrackingRowState::fromRecord(row), AuditStamp{input.user, input.today, input.time});
    if (approval.refused()) {
        outcome.kind = HandOffOutcome::Kind::Refused;
        outcome.messages = {approval.message};
        return outcome;
    }
    if (approval.kind == TrackingOutcome::Kind::Nothing) {
        outcome.kind = HandOffOutcome::Kind::AlreadyApproved;
        return outcome;
    }
    // Read in the write's transaction, so that two approvals of one remittance do not share a number.
    const std::optional<qint64> largest =
        db::largestNumber(tracking, kTrackingTable, QStringLiteral("radif"),
                          db::Condition::equals(QStringLiteral("havale"), input.remittance), &error);
    // An empty result can also mean that the remittance has no numbered row yet, so failure is
    // told by the error text. That works because the text is still empty after the successful read
    // above.
    if (!error.isEmpty()) return fail(error);
    // If the largest number is 4 this row gets 5; with none yet it gets 1. The number stays in the
    // outcome even if the update fails, so it counts only with the Approved kind.
    outcome.rowNumber = static_cast<int>(largest.value_or(0) + 1);
    // Only the value "1" drops the contract, which is then written as empty text; a null reads as
    // empty text and keeps it.
    const bool contractKept = row.value(QStringLiteral("vaziyat_gh")).toString() != QStringLiteral("1");
    QList<QPair<QString, QVariant>> values{{QStringLiteral("radif"), outcome.rowNumber},
                                           {QStringLiteral("sherkat"), input.payee},
                                           {QStringLiteral("havale"), input.remittance},
                                           {QStringLiteral("tozihat"), input.remark},
                                           {QStringLiteral("t2"), input.sourceTitle},
                                           {QStringLiteral("gharardad"), contractKept ? input.contract : QString()},
                                           {QStringLiteral("noe_sanad"), input.documentType},
                                           {QStringLiteral("sal"), input.year},
                                           {QStringLiteral("t"), 0},
                                           {QStringLiteral("date_sabt"), input.today}};
    // The approval's own columns join the same update, so the row's details and its approval are
    // written together or not at all.
    for (const TrackingWrite &write : approval.writes) values << qMakePair(write.column, write.value);
    if (db::updateWhere(tracking, kTrackingTable, values, thisRow, &error) < 0) return fail(error);
    if (!transaction.commit()) return fail(transaction.error());
    outcome.kind = HandOffOutcome::Kind::Approved;
    return outcome;
}

} // namespace vartash::expenses
