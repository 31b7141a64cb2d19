/*
 * Finds out whether a contract's company or contractor carries a status and shows a warning for
 * each one that does. The check goes from the contract row in one database to the party tables in
 * another and returns its findings without showing anything. `showPartyWarnings` then passes each
 * finding, with the expense line's project, to the registry as open options, from which the dialog
 * fills its labels. A caller should look at `ok()` as well, since an empty warning list can also
 * mean a failed query.
 */
#include "expenses/flagged_party.h"

#include "common/amount.h"
#include "db/condition.h"
#include "expenses/expense_texts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

// The party of a code held as text in the contract row: found only when its `Cod`, read as text, is that text.
std::optional<PartyWarning> flaggedParty(const QSqlDatabase &db, const QString &table, const QString &nameColumn,
                                         const QString &codeText, const QString &kind, QString *error) {
    if (codeText.isEmpty()) return std::nullopt;
    const std::optional<qint64> code = tryParseAmount(codeText);
    // Only a code that prints back as the same text counts. If "007" parses as 7 and 7 prints as
    // "7", the texts differ and no party is found.
    if (!code || plainAmount(*code) != codeText) return std::nullopt;
    db::Select select{table, {u"Cod"_s, nameColumn, u"vaziyat"_s}, Condition::equals(u"Cod"_s, *code), {u"ID"_s}, 1};
    QSqlQuery q(db);
    // A failed query and an absent party both return nothing; only `error` tells them apart.
    if (!select.exec(db, q, error) || !q.next()) return std::nullopt;
    const QString status = q.value(2).toString();
    // An empty status means the party isn't flagged. The code is compared again as the row holds
    // it, because the database compared numbers, not texts.
    if (status.isEmpty() || plainAmount(amountFromVariant(q.value(0))) != codeText) return std::nullopt;
    return PartyWarning{kind, q.value(1).toString(), status};
}

} // namespace

FlaggedPartyResult checkFlaggedParties(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const QString &project, const QString &source, const QString &contract) {
    FlaggedPartyResult result;
    db::Select select{u"gharardadha"_s,
                      {u"sharkat"_s, u"paymankar"_s},
                      Condition::equals(u"proje"_s, project) && Condition::equals(u"manb"_s, source) &&
                          Condition::equals(u"garardad"_s, contract),
                      {u"ID"_s},
                      1};
    QSqlQuery q(contracts);
    // When no contract matches, the result has no warnings and no error, so `ok()` is true.
    if (!select.exec(contracts, q, &result.error) || !q.next()) return result;
    const QString company = q.value(0).toString();
    const QString contractor = q.value(1).toString();
    if (auto w = flaggedParty(perYear, u"sharkat"_s, u"sharkat"_s, company, texts::kPartyCompany, &result.error))
        result.warnings << *w;
    // Stops at a failed company lookup, so the contractor query can't run on and blur the error.
    // If the contractor lookup fails instead, a company warning already found stays in the result
    // beside the error.
    if (!result.ok()) return result;
    if (auto w =
            flaggedParty(perYear, u"paymankar"_s, u"paymankar"_s, contractor, texts::kPartyContractor, &result.error))
        result.warnings << *w;
    return result;
}

FlaggedPartyWarning::FlaggedPartyWarning(QWidget *parent)
    : Notice(ui::WindowId::FlaggedPartyWarning, parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_kind(new QLabel(this)), m_project(new QLabel(this)), m_projectTitle(new QLabel(this)), m_name(new QLabel(this)),
      m_status(new QLabel(this)) {
    m_kind->setObjectName(u"Label15"_s);
    m_project->setObjectName(u"Label22"_s);
    m_projectTitle->setObjectName(u"Label1"_s);
    m_name->setObjectName(u"Label30"_s);
    m_status->setObjectName(u"Label16"_s);
    auto *layout = new QGridLayout(this);
    auto *heading = new QLabel(texts::kWarningHeading, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading, 0, 0, 1, 3);
    layout->addWidget(m_kind, 1, 0, 1, 3);
    layout->addWidget(new QLabel(texts::kWarningProject, this), 2, 0);
    layout->addWidget(m_project, 2, 1);
    layout->addWidget(m_projectTitle, 2, 2);
    layout->addWidget(m_name, 3, 0, 1, 3);
    layout->addWidget(m_status, 4, 0, 1, 3);
    m_status->setStyleSheet(u"color: maroon;"_s);
    auto *ok = new QPushButton(texts::kAccept, this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 5, 1);
}

// Sets all five labels on each call, so no text from an earlier opening remains. A value that
// wasn't passed leaves its label empty.
void FlaggedPartyWarning::applyOpenOptions(const ui::OpenOptions &options) {
    m_kind->setText(options.values.value(kKind).toString());
    m_project->setText(options.values.value(kProject).toString());
    m_projectTitle->setText(options.values.value(kProjectTitle).toString());
    m_name->setText(options.values.value(kName).toString());
    m_status->setText(options.values.value(kStatus).toString());
}

void showPartyWarnings(ui::WindowRegistry *registry, QWidget *opener, const ExpenseLine &line,
                       const QList<PartyWarning> &warnings) {
    if (!registry) return;
    for (const PartyWarning &w : warnings) {
        QApplication::beep();
        ui::OpenOptions options;
        options.modal = true;
        options.opener = opener;
        // The project comes from `line` and the rest from the warning. Nothing here checks that
        // they belong together, so pass the line whose contract was checked.
        options.values = {{FlaggedPartyWarning::kKind, w.kind},
                          {FlaggedPartyWarning::kProject, line.project},
                          {FlaggedPartyWarning::kProjectTitle, line.projectTitle},
                          {FlaggedPartyWarning::kName, w.name},
                          {FlaggedPartyWarning::kStatus, w.status}};
        registry->open(kFlaggedPartyWarningName, options);
    }
}

} // namespace vartash::expenses

#include "moc_flagged_party.cpp"
