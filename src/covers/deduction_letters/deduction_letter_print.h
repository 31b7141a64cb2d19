#pragma once
// What a deduction letter prints: the cover row of its kind found by `ID`, the contract it names, the paying
// account and retention chosen for it, and the organisation's fixed texts. The figures that change per print reach
// the template as values of the print alone, so two users printing at once each see their own.
#include "covers/deduction_letters/deduction_letters.h"
#include "report/report_data.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace vartash::covers {

enum class LetterBank { Melli, Mellat };

// The organisation's fixed texts of the letters (keys "DeductionLetters/..." of the installation).
struct LetterSettings {
    QString organisationName, organisationShortName, capitalName;
    QString melliName, melliBranch, mellatName, mellatBranch;
    QString payingAccount1, payingAccount2;
    QString countyInsuranceAccount; // the first of the cover windows' county insurance accounts
    QString depositAccount;
    QString salaryBranch, salaryAccount, salarySubject;
    QString socialSecurityBank; // names the social-security organisation's bank on the temporary transfer letter
    QImage letterhead, letterfoot;

    static LetterSettings fromLookup(const std::function<QStringList(const QString &key)> &lookup,
                                     const QString &baseDir = {});
};

// The contract particulars typed in the trust letters' dialog, in place of the contract row's and the cover's.
struct TrustLetterParticulars {
    QString county, contract, contractDate, company, contractor, projectTitle;
};

struct LetterRequest {
    CoverKind cover = CoverKind::Contractual;
    LetterKind letter = LetterKind::Insurance;
    qint64 coverId = 0;
    LetterBank bank = LetterBank::Mellat;
    std::optional<TrustLetterParticulars> particulars; // trust transfer and tax letters
};

struct LetterPrint {
    enum class Outcome { Ready, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    QString templatePath;
    report::ReportData data;  // without the organisation row, which the caller adds with `organisation`
    QVariantMap organisation; // `t`, `t2` as this print fills them
    QString error;
};

class DeductionLetterPrint {
public:
    // "چنين ركوردي وجود ندارد"
    static QString notFoundMessage();
    static QString templateFor(CoverKind cover, LetterKind letter);
    // The cover's row and its contract row: reads nothing more than a letter needs.
    static LetterPrint prepare(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const LetterRequest &request,
                               const LetterSettings &settings);
    // What the trust dialog starts with: the first contract of the cover's project and the cover's project title.
    static std::optional<TrustLetterParticulars>
    trustParticulars(const QSqlDatabase &perYear, const QSqlDatabase &contracts, qint64 coverId, QString *error);
};

} // namespace vartash::covers
