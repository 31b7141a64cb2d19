#pragma once
// The party options the two statement windows share: company or contractor, each with its name box and pick
// button; only the chosen option's box and button are enabled.
#include "contracts/payment_statement/payment_statement_rules.h"

#include <QObject>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::contracts {

struct PartyControlNames {
    QString companyBox;                              // Edit1
    QString contractorBox;                           // Edit3 or Edit8
    QString companyMode;                             // the pick list's mode that writes into this window for a company
    QString contractorMode;                          // same for a contractor
    QList<QPair<QString, QString>> filterTexts = {}; // search boxes of the lists, cleared before they show
};

class PartyChoice : public QObject {
    Q_OBJECT
public:
    // Adds the rows to `grid` from `row` on; the pick buttons ask their lists through the registry.
    PartyChoice(QWidget *window, QGridLayout *grid, int row, PartyControlNames names, ui::WindowRegistry *registry);

    StatementParty party() const;
    // The name typed or picked for the chosen option.
    QString name() const;
    // The company's name box, where Enter walks on from.
    QLineEdit *companyBox() const { return m_companyBox; }

private:
    void choose(StatementParty party);
    void pick(const QString &mode);

    QWidget *m_window;
    PartyControlNames m_names;
    ui::WindowRegistry *m_registry;
    QRadioButton *m_company;
    QRadioButton *m_contractor;
    QLineEdit *m_companyBox;
    QLineEdit *m_contractorBox;
    QPushButton *m_companyPick;
    QPushButton *m_contractorPick;
};

} // namespace vartash::contracts
