/*
 * Turns one stored cover row into everything a deduction letter template needs. prepare() finds
 * the cover by ID, looks up the contract it names, picks the paying account or retention, and lays
 * all of it out as a single flat row with the same keys for each kind of letter.
 * trustParticulars() runs the same two lookups earlier, to give the trust dialog its starting
 * texts. The functions keep no state between calls: fixed texts arrive in LetterSettings and typed
 * ones in the request. Missing columns or a missing contract become blank texts, while a failed
 * query ends the print with its error.
 */
#include "covers/deduction_letters/deduction_letter_print.h"

#include "common/amount.h"
#include "covers/contractual_cover_print.h"
#include "db/condition.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Contractual is reached through the default branch, so a kind added to CoverKind reads the
// contractual table until it gets its own case.
QString tableOf(CoverKind kind) {
    switch (kind) {
    case CoverKind::Trust:
        return u"rokesh_amani"_s;
    case CoverKind::Temporary:
        return u"rokesh_movaghat"_s;
    default:
        return u"rokesh_peymani"_s;
    }
}

// One row as column -> value; empty when the select finds none.
std::optional<QVariantMap> firstSelectedRow(const QSqlDatabase &db, const db::Select &select, QString *error) {
    QSqlQuery q(db);
    // No value means the query failed, while an empty map means it ran and found nothing. Callers
    // turn the first into an error and the second into "not found", so the two must stay distinct.
    if (!select.exec(db, q, error)) return std::nullopt;
    QVariantMap row;
    if (q.next()) {
        const QSqlRecord r = q.record();
        // Values are keyed by the field names the driver reports, so later code does not depend on
        // the order of the columns.
        for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), q.value(i));
    }
    return row;
}

// An absent column and a stored NULL both come out as empty text. This is what lets one list of
// names be read from three differently shaped cover tables.
QString letterText(const QVariantMap &row, const QString &column) {
    const QVariant v = row.value(column);
    return v.isNull() ? u""_s : v.toString();
}

// Every contract column read later must be listed here: one that is left out shows no error,
// because letterText gives blank text for it.
const QStringList kContractColumns = {u"garardad"_s,      u"t_garardad"_s,      u"onvan_shahrestan"_s,
                                      u"onvan_sharkat"_s, u"onvan_paymankar"_s, u"onvan_proje"_s};

// The contract a cover names: a contractual cover by project, number and code; a trust cover by the first contract
// of its project; a temporary cover by the first contract of its number.
std::optional<QVariantMap> contractOf(const QSqlDatabase &contracts, CoverKind kind, const QVariantMap &cover,
                                      QString *error) {
    // A contracts database that is not open counts as "no contract found", not as a failure, so
    // the letter still prints with its contract fields blank.
    if (!contracts.isValid() || !contracts.isOpen()) return QVariantMap();
    db::Condition where;
    if (kind == CoverKind::Contractual)
        where = db::Condition::equals(u"proje"_s, letterText(cover, u"proje"_s)) &&
                db::Condition::equals(u"garardad"_s, letterText(cover, u"garardad"_s)) &&
                db::Condition::equals(u"k_g"_s, letterText(cover, u"k_g"_s));
    else if (kind == CoverKind::Trust)
        where = db::Condition::equals(u"proje"_s, letterText(cover, u"proje"_s));
    else
        where = db::Condition::equals(u"garardad"_s, letterText(cover, u"garardad"_s));
    // Ordering by ID before taking one row makes the choice repeatable when several contracts
    // match, as can happen when only the project is compared.
    return firstSelectedRow(contracts, db::Select{u"gharardadha"_s, kContractColumns, where, {u"ID"_s}, 1}, error);
}

bool isTaxLetter(LetterKind letter) {
    return letter == LetterKind::Tax;
}

// Everything that is not the Tax letter takes the insurance amount, the transfer and payment
// identifier letters included. For example Trust with Transfer gives "bime", and Contractual with
// SalaryInsurance gives "6beme". The spellings are column names of the cover tables and differ
// between them.
QString coverAmountColumn(CoverKind kind, LetterKind letter) {
    if (kind == CoverKind::Temporary) return u"maliat"_s; // the temporary cover's one deduction serves every letter
    if (kind == CoverKind::Trust) return isTaxLetter(letter) ? u"maliat"_s : u"bime"_s;
    return isTaxLetter(letter) ? u"5malyat"_s : u"6beme"_s;
}

} // namespace

LetterSettings LetterSettings::fromLookup(const std::function<QStringList(const QString &key)> &lookup,
                                          const QString &baseDir) {
    // The lookup answers with a list, so a text that arrives as the items "a" and "b" is joined
    // back into "a,b". Without a lookup each text is empty.
    auto value = [&lookup](const QString &key) {
        return lookup ? lookup(u"DeductionLetters/"_s + key).join(u","_s) : QString();
    };
    LetterSettings s;
    s.organisationName = value(u"organisation_name"_s);
    s.organisationShortName = value(u"organisation_short_name"_s);
    s.capitalName = value(u"capital"_s);
    s.melliName = value(u"melli_name"_s);
    s.melliBranch = value(u"melli_branch"_s);
    s.mellatName = value(u"mellat_name"_s);
    s.mellatBranch = value(u"mellat_branch"_s);
    s.payingAccount1 = value(u"paying_account_1"_s);
    s.payingAccount2 = value(u"paying_account_2"_s);
    s.depositAccount = value(u"deposit_account"_s);
    s.salaryBranch = value(u"salary_branch"_s);
    s.salaryAccount = value(u"salary_account"_s);
    s.salarySubject = value(u"salary_subject"_s);
    s.socialSecurityBank = value(u"social_security_bank"_s);
    // This key belongs to the cover windows, so it bypasses the "DeductionLetters/" prefix. Only
    // the first item is taken, and an empty list gives an empty text.
    s.countyInsuranceAccount = lookup ? lookup(u"Covers/insurance_accounts"_s).value(0) : QString();
    // An empty base directory means the working directory, and an absolute image path is used as
    // it stands.
    const QDir base(baseDir);
    const QString head = value(u"letterhead"_s), foot = value(u"letterfoot"_s);
    // Without a configured name the image stays null, as it also does when QImage cannot load the
    // file.
    if (!head.isEmpty()) s.letterhead = QImage(base.filePath(head));
    if (!foot.isEmpty()) s.letterfoot = QImage(base.filePath(foot));
    return s;
}

QString DeductionLetterPrint::notFoundMessage() {
    return u"چنين ركوردي وجود ندارد"_s;
}

// The first four letters have one template whatever the cover. The rest build the name from both
// choices: Trust with Tax gives "letter_trust_tax". Insurance is the fallback of the second part,
// so a new LetterKind needs its own branch.
QString DeductionLetterPrint::templateFor(CoverKind cover, LetterKind letter) {
    switch (letter) {
    case LetterKind::PaymentId:
        return coverTemplate(u"letter_payment_id"_s);
    case LetterKind::SalaryInsurance:
        return coverTemplate(u"letter_salary_insurance"_s);
    case LetterKind::SalaryPaymentId:
        return coverTemplate(u"letter_salary_payment_id"_s);
    case LetterKind::Deposit:
        return coverTemplate(u"letter_contractual_deposit"_s);
    default:
        break;
    }
    const QString kind = cover == CoverKind::Trust       ? u"trust"_s
                         : cover == CoverKind::Temporary ? u"temporary"_s
                                                         : u"contractual"_s;
    const QString what = letter == LetterKind::Transfer ? u"transfer"_s
                         : letter == LetterKind::Tax    ? u"tax"_s
                                                        : u"insurance"_s;
    return coverTemplate(u"letter_%1_%2"_s.arg(kind, what));
}

LetterPrint DeductionLetterPrint::prepare(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                          const LetterRequest &request, const LetterSettings &settings) {
    // The outcome starts as NotFound, so each plain "return out" below reports a missing record
    // without setting anything.
    LetterPrint out;
    // Letter E and the salary letters always speak of a contractual cover.
    const bool contractualOnly = request.letter == LetterKind::PaymentId || request.letter == LetterKind::Deposit ||
                                 request.letter == LetterKind::SalaryInsurance ||
                                 request.letter == LetterKind::SalaryPaymentId;
    const CoverKind kind = contractualOnly ? CoverKind::Contractual : request.cover;
    if (request.coverId <= 0) return out; // an unsaved cover has nothing stored to print
    // Starting from a fresh LetterPrint keeps half-filled values out of a failed result.
    const auto fail = [&out](const QString &error) {
        out = LetterPrint{};
        out.outcome = LetterPrint::Outcome::Failed;
        out.error = error;
        return out;
    };
    QString error;
    const std::optional<QVariantMap> found = firstSelectedRow(
        perYear, db::Select{tableOf(kind), {}, db::Condition::equals(u"ID"_s, request.coverId), {}, 1}, &error);
    if (!found) return fail(error);
    if (found->isEmpty()) return out;
    const QVariantMap &cover = *found;
    const std::optional<QVariantMap> contractRow = contractOf(contracts, kind, cover, &error);
    // Only a failed query stops here. An empty contract row goes on and leaves its fields blank.
    if (!contractRow) return fail(error);
    const QVariantMap &contract = *contractRow;

    // The paying account: the contractual cover's funding source, else the source of the cover project's credit.
    QString sourceCode;
    if (kind == CoverKind::Contractual) {
        sourceCode = letterText(cover, u"cod_tamin_atbar"_s);
    } else {
        const DeductionLetters::SourceCode source =
            DeductionLetters::projectSourceCode(perYear, letterText(cover, u"proje"_s));
        if (!source.error.isEmpty()) return fail(source.error);
        sourceCode = source.code;
    }
    // An empty source code, as for a project without a credit row, leads to the second account.
    const QString account =
        DeductionLetters::payingAccountFor(sourceCode) == 1 ? settings.payingAccount1 : settings.payingAccount2;
    // The key `t` changes meaning with the letter: the retention percentage on the deposit letter,
    // the paying account on the others that fill it. With "10vaj_zaman" at 0 and "5vaj_zaman" at
    // 2500, `t` is "5" and `t2` is "2500". The two payment identifier letters fill neither.
    if (request.letter == LetterKind::Deposit) {
        const DeductionLetters::Retention r =
            DeductionLetters::retention(cover.value(u"10vaj_zaman"_s), cover.value(u"5vaj_zaman"_s));
        out.organisation = {{u"t"_s, r.percent}, {u"t2"_s, r.amount}};
    } else if (request.letter != LetterKind::PaymentId && request.letter != LetterKind::SalaryPaymentId) {
        out.organisation = {{u"t"_s, account}};
    }

    const bool melli = request.bank == LetterBank::Melli;
    QVariantMap row;
    for (const QString &c :
         {u"sanad"_s, u"shobe"_s, u"chek_bime"_s, u"t_chek_bime"_s, u"chek_maliat"_s, u"t_chek_maliat"_s,
          u"onvan_proje"_s, u"sharh_pardakht"_s, u"bime_shahrstan"_s, u"shomare_sorat_vazyat"_s, u"chek_seporde"_s})
        row.insert(c, letterText(cover, c));
    // The column is spelt `havale` in the contractual table and `havala` in the other two, but the
    // template sees one name.
    row[u"havale"_s] = letterText(cover, kind == CoverKind::Contractual ? u"havale"_s : u"havala"_s);
    // The deposit letter carries its amount in `t2`, so this field is left empty for it.
    row[u"mablagh"_s] = request.letter == LetterKind::Deposit
                            ? QVariant()
                            : QVariant(amountFromVariant(cover.value(coverAmountColumn(kind, request.letter))));
    row[u"garardad"_s] = kind == CoverKind::Trust || request.letter == LetterKind::Deposit
                             ? letterText(contract, u"garardad"_s)
                             : letterText(cover, u"garardad"_s);
    for (const QString &c : {u"t_garardad"_s, u"onvan_shahrestan"_s, u"onvan_sharkat"_s, u"onvan_paymankar"_s})
        row.insert(c, letterText(contract, c));
    // This replaces the cover's project title that the first loop stored, so it has to come after
    // that loop.
    if (request.letter == LetterKind::Deposit) row[u"onvan_proje"_s] = letterText(contract, u"onvan_proje"_s);
    row[u"place"_s] =
        kind == CoverKind::Temporary ? letterText(contract, u"onvan_shahrestan"_s) : letterText(cover, u"shobe"_s);
    // Typed particulars overwrite what the rows supplied and must therefore be applied after them.
    // An emptied box counts too: it blanks the stored text.
    if (kind == CoverKind::Trust && request.particulars &&
        (request.letter == LetterKind::Transfer || request.letter == LetterKind::Tax)) {
        const TrustLetterParticulars &p = *request.particulars;
        // The tax page of the dialog has no boxes for county, company and contractor, so copying
        // them for a tax letter would erase the contract's values.
        if (request.letter == LetterKind::Transfer) {
            row[u"onvan_shahrestan"_s] = p.county;
            row[u"place"_s] = p.county;
            row[u"onvan_sharkat"_s] = p.company;
            row[u"onvan_paymankar"_s] = p.contractor;
        }
        row[u"garardad"_s] = p.contract;
        row[u"t_garardad"_s] = p.contractDate;
        row[u"onvan_proje"_s] = p.projectTitle;
    }
    row[u"bank_name"_s] = melli ? settings.melliName : settings.mellatName;
    row[u"bank_branch"_s] = melli ? settings.melliBranch : settings.mellatBranch;
    row[u"organisation"_s] = settings.organisationName;
    row[u"short_name"_s] = settings.organisationShortName;
    row[u"capital"_s] = settings.capitalName;
    row[u"county_ss_account"_s] = settings.countyInsuranceAccount;
    row[u"deposit_account"_s] = settings.depositAccount;
    row[u"salary_branch"_s] = settings.salaryBranch;
    row[u"salary_account"_s] = settings.salaryAccount;
    row[u"salary_subject"_s] = settings.salarySubject;
    row[u"ss_bank"_s] = settings.socialSecurityBank;

    // The dataset's columns are the keys present at this moment, so a new field must be put in the
    // row above this line to reach the template.
    report::ReportDataset letter(row.keys());
    letter.addRow(row);
    out.data.setDataset(u"letter"_s, letter);
    out.data.setParameter(u"letterhead"_s, settings.letterhead);
    out.data.setParameter(u"letterfoot"_s, settings.letterfoot);
    // The resolved kind is passed, not request.cover, so the template agrees with the table that
    // was read.
    out.templatePath = templateFor(kind, request.letter);
    out.outcome = LetterPrint::Outcome::Ready;
    return out;
}

std::optional<TrustLetterParticulars> DeductionLetterPrint::trustParticulars(const QSqlDatabase &perYear,
                                                                             const QSqlDatabase &contracts,
                                                                             qint64 coverId, QString *error) {
    const std::optional<QVariantMap> cover = firstSelectedRow(
        perYear, db::Select{u"rokesh_amani"_s, {}, db::Condition::equals(u"ID"_s, coverId), {}, 1}, error);
    // Both cases return nothing, and the caller tells them apart by whether the error text was
    // filled.
    if (!cover || cover->isEmpty()) return std::nullopt;
    const std::optional<QVariantMap> contract = contractOf(contracts, CoverKind::Trust, *cover, error);
    if (!contract) return std::nullopt;
    // The values are matched by position to the fields of TrustLetterParticulars, so their order
    // must follow that struct. The project title comes from the cover, the other five from the
    // contract.
    return TrustLetterParticulars{
        letterText(*contract, u"onvan_shahrestan"_s), letterText(*contract, u"garardad"_s),
        letterText(*contract, u"t_garardad"_s),       letterText(*contract, u"onvan_sharkat"_s),
        letterText(*contract, u"onvan_paymankar"_s),  letterText(*cover, u"onvan_proje"_s)};
}

} // namespace vartash::covers
