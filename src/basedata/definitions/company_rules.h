// Rules of the company editors that need no window: the next company code, the random portal codes, the checks
// of the portal credentials, the filter boxes and which companies get a login sheet.
#pragma once

#include "db/condition.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vartash::basedata::definitions {

// Length of a portal user name and password.
constexpr int kPortalCodeLength = 8;

// A fresh user name or password for the public services: kPortalCodeLength characters, each drawn uniformly from
// "0"-"9" and "A"-"Z" by the system's cryptographic generator.
QString randomPortalCode();
// The characters a random portal code is drawn from.
QString portalCodeAlphabet();

// The code of a new company: the largest `Cod` of the table + 1 (1 for an empty table). Call it inside the
// insert's transaction. nullopt with *error on a database error.
std::optional<qint64> nextCompanyCode(const QSqlDatabase &db, QString *error = nullptr);

// Whether the company code `code` (a whole number as typed) is held by a row other than `exceptId` now; a code
// that is no number is held by nobody. nullopt with *error on a database error.
std::optional<bool> companyCodeTaken(const QSqlDatabase &db, const QVariant &code, const QVariant &exceptId,
                                     QString *error = nullptr);

// The portal credentials of a row about to be written.
struct PortalCredentials {
    QVariant rowId;     // the row's `ID`; null for a row not yet written
    QString portalCode; // `code_company` as typed; empty for none
    QString userName;   // `user_company`
    QString password;   // `pas`
};

// What the save of the credentials must do.
struct CredentialsVerdict {
    // A message that stops the save: nothing is written (a user name or password of a wrong length, a company
    // code that is no number).
    QString refusal;
    // Messages of values another company already holds; those values are emptied and the rest is written.
    QStringList messages;
    bool clearPortalCode = false;
    bool clearUserName = false;
};

// Checks the credentials against the rows saved by every workstation now, excluding the row itself: lengths
// first (a refusal), then a company code or user name another company holds (emptied). nullopt with *error on a
// database error.
std::optional<CredentialsVerdict> checkCredentials(const QSqlDatabase &db, const PortalCredentials &credentials,
                                                   QString *error = nullptr);

// Whether a company code typed in the credentials panel is held by another company (Enter in its box).
std::optional<bool> portalCodeTaken(const QSqlDatabase &db, const QString &portalCode, const QVariant &exceptId,
                                    QString *error = nullptr);

// The filter boxes of the company editors. Code and company code compare whole numbers (a text that is no number
// finds nothing and is reported unreadable); name and status find the text anywhere; the user name compares exactly.
struct CompanyFilterTexts {
    QString code = {};
    QString name = {};
    QString status = {};
    QString portalCode = {};
    QString userName = {};
};
struct CompanyFilter {
    db::Condition condition;
    bool codeReadable = true;
    bool portalCodeReadable = true;
};
CompanyFilter companyFilter(const CompanyFilterTexts &texts);

// Whether a company row gets a login sheet among "every company" of the credentials editor: its company code is
// neither empty nor 0.
bool hasPortalCode(const QSqlRecord &company);

// Whether the signed-in user may set a company's status: the built-in administrator, or the one user the
// installation names (an empty name names nobody).
bool maySetCompanyStatus(bool administrator, const QString &userName, const QString &statusUserSetting);

} // namespace vartash::basedata::definitions
