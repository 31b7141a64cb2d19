/*
 * Answers questions about company rows in one table: whether a code or user name is held by
 * another row, which rows match the filter boxes, and who may change a status. Nothing here
 * writes; the database functions only count or look up rows on the connection they are given, and
 * a database error comes back as nullopt, distinct from a plain no. The uniqueness checks meet in
 * one counting helper that leaves out the row being edited. An answer holds only for the moment of
 * the query, so a check and the write that relies on it belong in the same transaction.
 */
#include "basedata/definitions/company_rules.h"

#include "basedata/definitions/definitions_texts.h"

#include "basedata/lookup/lookup_rules.h"
#include "common/amount.h"

#include <QRandomGenerator>

namespace vartash::basedata::definitions {

namespace {

const QString kTable = QStringLiteral("sharkat");
const QString kCompanyIdentity = QStringLiteral("ID");
const QString kCode = QStringLiteral("Cod");
const QString kPortalCode = QStringLiteral("code_company");
const QString kUserName = QStringLiteral("user_company");

// Held by a row other than `exceptId`.
std::optional<bool> heldElsewhere(const QSqlDatabase &db, db::Condition where, const QVariant &exceptId,
                                  QString *error) {
    // Saving row 7 with its own unchanged code must not count as a clash, so that row is left out.
    // With a null id there is no row to leave out and every match counts.
    if (!exceptId.isNull()) where &= db::Condition::notEquals(kCompanyIdentity, exceptId);
    const qint64 count = db::countRows(db, kTable, where, error);
    // A negative count signals a failed query; returning it as false would pass a value off as
    // free.
    if (count < 0) return std::nullopt;
    return count > 0;
}

// A whole-number filter part, read as a typed code; unreadable text matches no row.
db::Condition numberEquals(const QString &column, const QString &typed, bool *readable) {
    const std::optional<qint64> number = readTypedCode(typed);
    *readable = number.has_value();
    return number ? db::Condition::equals(column, *number) : db::Condition::in(column, {});
}

} // namespace

QString portalCodeAlphabet() {
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QString randomPortalCode() {
    const QString alphabet = portalCodeAlphabet();
    QString code;
    // The bound is exclusive: with 36 characters the index runs from 0 to 35, so it stays inside
    // the alphabet.
    for (int i = 0; i < kPortalCodeLength; ++i)
        code += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return code;
}

std::optional<qint64> nextCompanyCode(const QSqlDatabase &db, QString *error) {
    return nextCode(db, kTable, kCode, error);
}

std::optional<bool> companyCodeTaken(const QSqlDatabase &db, const QVariant &code, const QVariant &exceptId,
                                     QString *error) {
    const std::optional<qint64> number = tryParseAmount(code.toString().trimmed());
    if (!number) return false;
    return heldElsewhere(db, db::Condition::equals(kCode, *number), exceptId, error);
}

std::optional<bool> portalCodeTaken(const QSqlDatabase &db, const QString &portalCode, const QVariant &exceptId,
                                    QString *error) {
    const std::optional<qint64> number = tryParseAmount(portalCode.trimmed());
    if (!number) return false;
    return heldElsewhere(db, db::Condition::equals(kPortalCode, *number), exceptId, error);
}

std::optional<CredentialsVerdict> checkCredentials(const QSqlDatabase &db, const PortalCredentials &credentials,
                                                   QString *error) {
    CredentialsVerdict verdict;
    const QString portalCode = credentials.portalCode.trimmed();
    // The refusals come before any query, so refused input returns without touching the database
    // and with both clear flags still false.
    if (!portalCode.isEmpty() && !readTypedCode(portalCode)) {
        verdict.refusal = texts::kNotANumber.arg(portalCode);
        return verdict;
    }
    if (!credentials.userName.isEmpty()) {
        // Lengths are taken from the text as given, spaces included: "ABC 1234" has 8 characters
        // and passes, "ABC1234" has 7 and is refused.
        if (credentials.userName.size() != kPortalCodeLength) {
            verdict.refusal = texts::kPortalUserLength;
            return verdict;
        }
        // An empty password is accepted beside a user name; a filled one must have the full
        // length.
        if (!credentials.password.isEmpty() && credentials.password.size() != kPortalCodeLength) {
            verdict.refusal = texts::kPortalPasswordLength;
            return verdict;
        }
    }
    if (!portalCode.isEmpty()) {
        const std::optional<bool> taken = portalCodeTaken(db, portalCode, credentials.rowId, error);
        if (!taken) return std::nullopt;
        // A taken code does not end the check. If the user name is taken too, the caller gets two
        // messages and both flags, and can empty both values in one save.
        if (*taken) {
            verdict.messages << texts::kPortalCodeTaken;
            verdict.clearPortalCode = true;
        }
    }
    if (!credentials.userName.isEmpty()) {
        const std::optional<bool> taken =
            heldElsewhere(db, db::Condition::equals(kUserName, credentials.userName), credentials.rowId, error);
        if (!taken) return std::nullopt;
        if (*taken) {
            verdict.messages << texts::kPortalUserTaken;
            verdict.clearUserName = true;
        }
    }
    return verdict;
}

CompanyFilter companyFilter(const CompanyFilterTexts &texts) {
    CompanyFilter filter;
    // Each filled box narrows the condition further and an empty one adds nothing. An unreadable
    // code therefore makes the whole filter find no row, whatever the other boxes hold.
    if (!texts.code.isEmpty()) filter.condition &= numberEquals(kCode, texts.code, &filter.codeReadable);
    if (!texts.name.isEmpty())
        filter.condition &=
            db::Condition::typedContains(QStringLiteral("sharkat"), QStringLiteral("sharkat"), texts.name);
    if (!texts.status.isEmpty()) filter.condition &= db::Condition::contains(QStringLiteral("vaziyat"), texts.status);
    if (!texts.portalCode.isEmpty())
        filter.condition &= numberEquals(kPortalCode, texts.portalCode, &filter.portalCodeReadable);
    if (!texts.userName.isEmpty()) filter.condition &= db::Condition::equals(kUserName, texts.userName);
    return filter;
}

bool hasPortalCode(const QSqlRecord &company) {
    const QVariant code = company.value(kPortalCode);
    if (code.isNull()) return false;
    const std::optional<qint64> number = tryParseAmount(code.toString().trimmed());
    // Text that does not parse as a number counts as no code, just like 0.
    return number && *number != 0;
}

bool maySetCompanyStatus(bool administrator, const QString &userName, const QString &statusUserSetting) {
    if (administrator) return true;
    // Without the test for an empty setting, an empty user name would equal it and be allowed. The
    // comparison is case-sensitive.
    return !statusUserSetting.isEmpty() && userName == statusUserSetting;
}

} // namespace vartash::basedata::definitions
