/*
 * Decides what a department's action does to a tracking document, working on texts alone and
 * leaving the database to the callers. A row's states come in as a TrackingRowState,
 * applyTrackingAction passes them to the rules of the credits or the PMS department, and the
 * answer is a TrackingOutcome: a refusal with its message, or the columns to write. The rules only
 * choose; refuse, move, clear and warned build the answer. Beside them stand the fixed lists of
 * departments, types, comments and years, and the formats of the stamps.
 */
#include "expenses/tracking/tracking_states.h"

#include "common/fixed_title.h"
#include "common/persian_date.h"
#include "expenses/tracking/tracking_texts.h"

#include <QSqlRecord>

namespace vartash::expenses {

namespace tt = tracking_texts;

// The entries must stand in the order of the TrackingDepartment enumerators, because
// trackingColumns uses the enumerator as an index. The names are spelled out since they follow no
// common pattern: the incoming secretariat has `user_dabirkhane_1` beside `date_dabirkhane1`.
const QList<TrackingDepartmentColumns> &trackingDepartments() {
    using D = TrackingDepartment;
    static const QList<TrackingDepartmentColumns> all = {
        {D::SecretariatIn, tt::kDeptSecretariat, QStringLiteral("dabirkhane1"), QStringLiteral("user_dabirkhane_1"),
         QStringLiteral("date_dabirkhane1"), QStringLiteral("time_dabirkhane1")},
        {D::Review, tt::kDeptReview, QStringLiteral("residgi"), QStringLiteral("user_residegi"),
         QStringLiteral("date_residgi"), QStringLiteral("time_residgi")},
        {D::Credits, tt::kDeptCredits, QStringLiteral("etebarat"), QStringLiteral("user_etebarat"),
         QStringLiteral("date_etebarat"), QStringLiteral("time_etebarat")},
        {D::Accounts, tt::kDeptAccounts, QStringLiteral("tanzim_hesab"), QStringLiteral("user_tanzim"),
         QStringLiteral("date_tanzim"), QStringLiteral("time_tanzim")},
        {D::ChequeIssue, tt::kDeptChequeIssue, QStringLiteral("sodor_chek"), QStringLiteral("user_sodor"),
         QStringLiteral("date_chek"), QStringLiteral("time_chek")},
        {D::Pms, tt::kDeptPms, QStringLiteral("pms"), QStringLiteral("user_pms"), QStringLiteral("date_pms"),
         QStringLiteral("time_pms")},
        {D::SecretariatOut, tt::kDeptSecretariat, QStringLiteral("dabirkhane"), QStringLiteral("user_dabir2"),
         QStringLiteral("date_dabirkhane2"), QStringLiteral("time_dabirkhane2")},
        {D::Comptroller, tt::kDeptComptroller, QStringLiteral("zihesab"), QStringLiteral("user_zihesab"),
         QStringLiteral("date_zihesab"), QStringLiteral("time_zihesab")},
        {D::Archive, tt::kDeptArchive, QStringLiteral("baygani"), QStringLiteral("user_baygani"),
         QStringLiteral("date_baygani"), QStringLiteral("time_baygani")},
    };
    return all;
}

const TrackingDepartmentColumns &trackingColumns(TrackingDepartment department) {
    // Pms has the value 5 and so picks the sixth entry. A value outside the enumerators would
    // break the precondition of at().
    return trackingDepartments().at(static_cast<int>(department));
}

// Six types come before the ministry's own and six after it. With an empty setting the list has
// twelve entries, and the reduction of the prepayment guarantee moves up to seventh place.
QStringList trackingDocumentTypes(const QString &ministryType) {
    QStringList types = {tt::kTypeStatement, tt::kTypeFinal,   tt::kTypePrepayment,
                         tt::kTypeOnAccount, tt::kTypeDeposit, tt::kTypePettyCash};
    // An office that has not named its ministry's type yet gets no blank entry.
    if (!ministryType.isEmpty()) types << ministryType;
    types << tt::kTypeReducePrepaymentGuarantee << tt::kTypeSettlePrepaymentGuarantee
          << tt::kTypeReduceRetentionGuarantee << tt::kTypeSettleRetentionGuarantee << tt::kTypeEnforcement
          << tt::kTypeTender;
    return types;
}

QStringList trackingStockComments() {
    return {tt::kComment1, tt::kComment2, tt::kComment3, tt::kComment4, tt::kComment5,
            tt::kComment6, tt::kComment7, tt::kComment8, tt::kComment9, tt::kComment10};
}

// The short prepayment title and the contract title are accepted here although
// trackingDocumentTypes does not add them. The statement, final and petty cash titles are not
// listed, so such documents go through the ordering checks.
bool isExemptTrackingType(const QString &documentType) {
    static const QStringList exempt = {tt::kTypePrepayment,
                                       tt::kTypeOnAccount,
                                       tt::kTypeDeposit,
                                       tt::kTypePrepaymentShort,
                                       tt::kTypeReducePrepaymentGuarantee,
                                       tt::kTypeSettlePrepaymentGuarantee,
                                       tt::kTypeReduceRetentionGuarantee,
                                       tt::kTypeSettleRetentionGuarantee,
                                       tt::kTypeEnforcement,
                                       tt::kTypeTender,
                                       tt::kTypeContract};
    // The type can be typed into the raw editor's grid: matched as a title.
    return isOneOfTitles(documentType, exempt);
}

// The texts fill the struct by position, so their order must follow its members; two swapped
// columns would still compile. A column absent from the record also reads as empty, without an
// error, so a query must select all seven.
TrackingRowState TrackingRowState::fromRecord(const QSqlRecord &record) {
    const auto text = [&record](const char *column) { return record.value(QLatin1String(column)).toString(); };
    return {text("noe_sanad"),  text("t2"),  text("residgi"),   text("etebarat"),
            text("sodor_chek"), text("pms"), text("dabirkhane")};
}

// A column written as null gives a valid but null QVariant, so isValid() or writesColumn tells it
// from a column that is not written; isNull() does not.
QVariant TrackingOutcome::valueOf(const QString &column) const {
    for (const TrackingWrite &w : writes)
        if (w.column == column) return w.value;
    return {};
}

bool TrackingOutcome::writesColumn(const QString &column) const {
    for (const TrackingWrite &w : writes)
        if (w.column == column) return true;
    return false;
}

QString trackingStampDate(const QString &dateOfDay) {
    const QString century = fourDigitYear(QStringView(dateOfDay).left(2));
    // The size test keeps at(2) in range. A date that already has four digits, such as
    // "1405/09/23", has "0" in third place instead of a slash and comes back unchanged, so a
    // second call does no harm.
    if (century.isEmpty() || dateOfDay.size() < 3 || dateOfDay.at(2) != QLatin1Char('/')) return dateOfDay;
    return century + dateOfDay.mid(2);
}

// An invalid time gives an empty text.
QString trackingStampTime(const QTime &time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// Typed as a string so that it stays a valid QVariant while being null.
const QVariant nullValue = QVariant(QMetaType(QMetaType::QString));

TrackingOutcome refuse(const QString &message) {
    TrackingOutcome out;
    out.kind = TrackingOutcome::Kind::Refused;
    out.message = message;
    return out;
}

// The state change with its stamps. withUser = false leaves the user column as it is (the credits return).
TrackingOutcome move(const TrackingDepartmentColumns &d, const QString &state, const AuditStamp &stamp,
                     bool withUser = true) {
    TrackingOutcome out;
    out.kind = TrackingOutcome::Kind::Write;
    // Each state change also empties `chek`; clear() leaves that column alone.
    out.writes << TrackingWrite{QStringLiteral("chek"), nullValue} << TrackingWrite{d.state, state};
    if (withUser) out.writes << TrackingWrite{d.user, stamp.user};
    out.writes << TrackingWrite{d.date, trackingStampDate(stamp.date)}
               << TrackingWrite{d.time, trackingStampTime(stamp.time)};
    return out;
}

// Empties the state and its three stamps together, so no user or time is left beside an empty
// state.
TrackingOutcome clear(const TrackingDepartmentColumns &d) {
    TrackingOutcome out;
    out.kind = TrackingOutcome::Kind::Write;
    for (const QString &column : {d.state, d.user, d.date, d.time}) out.writes << TrackingWrite{column, nullValue};
    return out;
}

TrackingOutcome warned(const TrackingDepartmentColumns &d, const AuditStamp &stamp) {
    TrackingOutcome out = move(d, tracking_state::warned, stamp);
    out.asksReason = true;
    out.postsAtOnce = true;
    return out;
}

// Asked of the next department's state: empty or "3" lets a warning pass, while "1", "2" and "4"
// stop it.
bool emptyOrWarned(const QString &state) {
    return state.isEmpty() || state == tracking_state::warned;
}

// Entering needs the review at "2", approving needs the credits state at "1". Exempt types skip
// these tests: with the review still at "1", a prepayment can be entered while a statement is
// refused.
TrackingOutcome credits(TrackingAction action, const TrackingRowState &row, const AuditStamp &stamp) {
    const TrackingDepartmentColumns &d = trackingColumns(TrackingDepartment::Credits);
    const bool exempt = isExemptTrackingType(row.documentType);
    switch (action) {
    case TrackingAction::Enter:
        if (!exempt && row.review != tracking_state::approved) return refuse(tt::kEnterBeforeReview);
        return move(d, tracking_state::entered, stamp);
    case TrackingAction::Approve:
        if (!exempt && row.credits != tracking_state::entered) return refuse(tt::kApproveBeforeEnter);
        return move(d, tracking_state::approved, stamp);
    case TrackingAction::Warning:
        // The order of the tests decides which message the user sees, from the previous department
        // to this one to the next. With review "2", credits "1" and cheque issue "2", the first
        // two pass and the third refuses.
        if (!exempt) {
            if (row.review != tracking_state::approved) return refuse(tt::kWarningPreviousNotApproved);
            if (row.credits != tracking_state::entered) return refuse(tt::kWarningBeforeEnter);
            if (!emptyOrWarned(row.chequeIssue)) return refuse(tt::kWarningNextApproved);
        }
        return warned(d, stamp);
    case TrackingAction::Return: {
        // The return holds for every document type: a document the next department holds stays there.
        const QString &next = row.chequeIssue;
        // An empty state or "4" in the cheque issue column lets the return go ahead. The credits
        // department's own state is not tested.
        if (next == tracking_state::entered || next == tracking_state::approved || next == tracking_state::warned)
            return refuse(tt::kReturnRefused);
        // The date and time become those of the return, while the name beside them is still the
        // one from the earlier change.
        TrackingOutcome out = move(d, tracking_state::returned, stamp, false);
        out.postsAtOnce = true;
        return out;
    }
    // Clearing has no precondition and works from any state.
    case TrackingAction::Clear:
        return clear(d);
    }
    return refuse({});
}

// The document type plays no part here, unlike in credits(). The previous step is the cheque
// issue, and the next one, asked before a warning, is the outgoing secretariat.
TrackingOutcome pms(TrackingAction action, const TrackingRowState &row, const AuditStamp &stamp) {
    const TrackingDepartmentColumns &d = trackingColumns(TrackingDepartment::Pms);
    switch (action) {
    case TrackingAction::Enter:
        // A document paid from treasury bonds may be entered whatever its cheque issue state; any
        // other source title needs "2" there.
        if (!isTitle(row.sourceTitle, tt::kTreasuryBonds) && row.chequeIssue != tracking_state::approved)
            return refuse(tt::kPmsEnterBeforeCheque);
        return move(d, tracking_state::entered, stamp);
    case TrackingAction::Approve:
        if (row.pms != tracking_state::entered) return refuse(tt::kApproveBeforeEnter);
        return move(d, tracking_state::approved, stamp);
    case TrackingAction::Warning:
        if (row.review != tracking_state::approved) return refuse(tt::kWarningPreviousNotApproved);
        if (row.pms != tracking_state::entered) return refuse(tt::kWarningBeforeEnter);
        if (!emptyOrWarned(row.secretariatOut)) return refuse(tt::kWarningNextApproved);
        return warned(d, stamp);
    case TrackingAction::Clear:
        return clear(d);
    case TrackingAction::Return:
        break;
    }
    return refuse({});
}

} // namespace

// A refusal can carry an empty message, so callers must test refused() and not the message.
TrackingOutcome applyTrackingAction(TrackingDepartment department, TrackingAction action, const TrackingRowState &row,
                                    const AuditStamp &stamp) {
    switch (department) {
    case TrackingDepartment::Credits:
        return credits(action, row, stamp);
    case TrackingDepartment::Pms:
        return pms(action, row, stamp);
    default:
        return refuse({});
    }
}

TrackingOutcome approveCreditsFromEntry(const TrackingRowState &row, const AuditStamp &stamp) {
    // A default outcome has the kind Nothing, so a payment handed on twice is neither refused nor
    // stamped again.
    if (row.credits == tracking_state::approved) return {};
    // Exempt types get no relief here: even a prepayment must stand at "1" before the entry can
    // approve it.
    if (row.credits != tracking_state::entered) return refuse(tt::kHandOffNotEntered);
    return move(trackingColumns(TrackingDepartment::Credits), tracking_state::approved, stamp);
}

QStringList trackingYearList(const QString &fiscalYear) {
    const int last = fourDigitYear(QStringView(fiscalYear)).toInt();
    QStringList years;
    // The test for an empty list forces one pass when the year is unreadable and `last` is 0. For
    // 1405 the loop gives eighteen entries, "88" to "99" and then "00" to "05"; the padding keeps
    // 1400 from becoming "0".
    for (int y = 1388; y <= last || years.isEmpty(); ++y)
        years << QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0'));
    return years;
}

} // namespace vartash::expenses
