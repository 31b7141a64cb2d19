#pragma once
// The choices the deduction letters make themselves: the organisation account a cheque is drawn on, the retention
// percentage of the deposit letter, and how many copies each letter prints by default. Everything else on a letter
// comes from the cover sheet as stored.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace vartash::covers {

enum class CoverKind { Contractual, Trust, Temporary };

enum class LetterKind {
    Insurance,       // A: to the social-security branch
    Transfer,        // B: to the bank, transfer to the county social-security account
    Tax,             // C: to the tax office
    Deposit,         // D: the retention deposit (contractual only)
    PaymentId,       // E: introduces the contractor for an insurance payment identifier
    SalaryInsurance, // A for the organisation's own salaries
    SalaryPaymentId, // E for the organisation's own salaries
};

class DeductionLetters {
public:
    // 1 (the first paying account) for a source code of exactly "38", "52", "46" or "57", else 2.
    static int payingAccountFor(const QString &sourceCode);

    // The source code that chooses the account: a contractual cover's `cod_tamin_atbar`; for trust and temporary
    // covers, `cod_manb` of the first credit row by `ID` of the cover's project. Empty when there is none.
    struct SourceCode {
        QString code;
        QString error; // the driver's message
    };
    static SourceCode projectSourceCode(const QSqlDatabase &perYear, const QString &project);

    // The deposit letter's retention: the 10 % one when it is above 0, else the 5 % one, else nothing.
    struct Retention {
        QString percent; // "10", "5" or empty
        QString amount;  // plain digits or empty
    };
    static Retention retention(const QVariant &tenPercent, const QVariant &fivePercent);

    // Copies a letter's preview proposes.
    static int defaultCopies(CoverKind cover, LetterKind letter);
};

} // namespace vartash::covers
