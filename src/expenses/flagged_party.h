#pragma once
// The flagged-party check of a contract: its company and contractor are looked up by code, and a party whose
// status is not empty is flagged. The warning window shows one flagged party.
#include "expenses/expense_line.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QLabel;

namespace vartash::expenses {

inline const QString kFlaggedPartyWarningName = ui::windowName(ui::WindowId::FlaggedPartyWarning);

struct PartyWarning {
    QString kind;   // "company" or "contractor" in the warning's words
    QString name;   // the party's name
    QString status; // its status, shown unchanged
};

struct FlaggedPartyResult {
    QList<PartyWarning> warnings; // the company's first
    QString error;                // the driver's message
    bool ok() const { return error.isEmpty(); }
};

// Reads the first contract row of the project, source and contract number and checks its company and contractor.
FlaggedPartyResult checkFlaggedParties(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const QString &project, const QString &source, const QString &contract);

// The warning: the party kind, the project number and title, the party's name and status.
class FlaggedPartyWarning : public ui::Notice, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    // Keys of the values the warning is opened with.
    static inline const QString kKind = QStringLiteral("kind");
    static inline const QString kProject = QStringLiteral("project");
    static inline const QString kProjectTitle = QStringLiteral("projectTitle");
    static inline const QString kName = QStringLiteral("name");
    static inline const QString kStatus = QStringLiteral("status");

    explicit FlaggedPartyWarning(QWidget *parent = nullptr);
    void applyOpenOptions(const ui::OpenOptions &options) override;

private:
    QLabel *m_kind;
    QLabel *m_project;
    QLabel *m_projectTitle;
    QLabel *m_name;
    QLabel *m_status;
};

// Beeps and shows one warning after another, modally, through the registry's warning window, above `opener` (the
// window whose write found the parties).
void showPartyWarnings(ui::WindowRegistry *registry, QWidget *opener, const ExpenseLine &line,
                       const QList<PartyWarning> &warnings);

} // namespace vartash::expenses
