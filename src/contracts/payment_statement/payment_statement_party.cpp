/*
 * Builds two option rows in a window's grid, each with a radio button, a name box and a pick
 * button, and keeps just the checked row usable. A toggle leads to choose, which switches both
 * rows together; a pick click opens a list that fills the window's boxes. The checked button is
 * the only record of the choice, so party and name read it afresh on each call.
 */
#include "contracts/payment_statement/payment_statement_party.h"

#include "contracts/payment_statement/payment_statement_texts.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Base is set by hand because the palette colour is what shows the state: white when usable, the
// button colour when not.
void paint(QLineEdit *box, bool enabled) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    box->setPalette(palette);
    box->setEnabled(enabled);
}

} // namespace

// Fills grid rows `row` and `row + 1`, columns 0 to 2: with row 3 it takes 3 and 4, so the
// caller's next free row is 5.
PartyChoice::PartyChoice(QWidget *window, QGridLayout *grid, int row, PartyControlNames names,
                         ui::WindowRegistry *registry)
    : QObject(window), m_window(window), m_names(std::move(names)), m_registry(registry) {
    // Auto-default is off so that Enter in a dialog does not press a pick button.
    auto makeRow = [&](int at, const QString &radioName, const QString &caption, const QString &boxName,
                       const QString &pickName, QRadioButton **radio, QLineEdit **box, QPushButton **pickButton) {
        *radio = new QRadioButton(caption, window);
        (*radio)->setObjectName(radioName);
        *box = new QLineEdit(window);
        (*box)->setObjectName(boxName);
        (*box)->setMaxLength(50);
        *pickButton = new QPushButton(statement_texts::kPick, window);
        (*pickButton)->setObjectName(pickName);
        (*pickButton)->setAutoDefault(false);
        grid->addWidget(*radio, at, 0);
        grid->addWidget(*box, at, 1);
        grid->addWidget(*pickButton, at, 2);
    };
    // `names` has been moved from by now, so only m_names may be read here.
    makeRow(row, u"RadioButton1"_s, statement_texts::kCompany, m_names.companyBox, u"BitBtn12"_s, &m_company,
            &m_companyBox, &m_companyPick);
    makeRow(row + 1, u"RadioButton2"_s, statement_texts::kContractor, m_names.contractorBox, u"BitBtn1"_s,
            &m_contractor, &m_contractorBox, &m_contractorPick);
    auto *group = new QButtonGroup(this);
    group->addButton(m_company);
    group->addButton(m_contractor);
    // Switching options toggles both buttons; the one going off is ignored, so choose runs for the
    // new option alone.
    connect(m_company, &QRadioButton::toggled, this, [this](bool on) {
        if (on) choose(StatementParty::Company);
    });
    connect(m_contractor, &QRadioButton::toggled, this, [this](bool on) {
        if (on) choose(StatementParty::Contractor);
    });
    connect(m_companyPick, &QPushButton::clicked, this, [this] { pick(m_names.companyMode); });
    connect(m_contractorPick, &QPushButton::clicked, this, [this] { pick(m_names.contractorMode); });
    m_company->setChecked(true);
    choose(StatementParty::Company);
}

StatementParty PartyChoice::party() const {
    return m_contractor->isChecked() ? StatementParty::Contractor : StatementParty::Company;
}

// Text left in the other option's disabled box is kept but not returned.
QString PartyChoice::name() const {
    return (party() == StatementParty::Company ? m_companyBox : m_contractorBox)->text();
}

void PartyChoice::choose(StatementParty party) {
    const bool company = party == StatementParty::Company;
    paint(m_companyBox, company);
    paint(m_contractorBox, !company);
    m_companyPick->setEnabled(company);
    m_contractorPick->setEnabled(!company);
}

void PartyChoice::pick(const QString &mode) {
    if (!m_registry) return;
    // The list writes the chosen name (and code or contract number) into this window's boxes, as its mode says.
    ui::WidgetPickTarget target(m_window->window());
    // The target lives on the stack, so its pointer must not be used after this function returns.
    ui::askPickList(*m_registry, {.mode = mode, .target = &target, .filterTexts = m_names.filterTexts});
}

} // namespace vartash::contracts

#include "moc_payment_statement_party.cpp"
