#include "covers/payment_statement/contract_payment_statement_window.h"

#include "covers/payment_statement/contract_payment_statement.h"
#include "covers/cover_preview.h"
#include "ui/date_range.h"
#include "ui/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace vartash::covers {

ContractPaymentStatementWindow::ContractPaymentStatementWindow(CoverContext context, QWidget *parent)
    : QDialog(parent), m_cover(std::move(context)), m_from(new QLineEdit(this)), m_to(new QLineEdit(this)),
      m_progress(new QProgressBar(this)) {
    setObjectName(kContractPaymentStatementWindow);
    setWindowTitle(u"صورت پرداخت قراردادها"_s);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_from->setObjectName(u"Edit1"_s);
    m_to->setObjectName(u"Edit2"_s);
    m_progress->setObjectName(u"ProgressBar1"_s);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"از تاريخ :"_s, this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(u"تا "_s, this), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(m_progress, 1, 0, 1, 4);
    auto *ok = new QPushButton(u"قبول "_s, this);
    ok->setObjectName(u"acceptButton"_s);
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(u"انصراف"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 4);
    connect(m_from, &QLineEdit::returnPressed, m_to, [this] { m_to->setFocus(); });
    connect(m_to, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
    connect(ok, &QPushButton::clicked, this, &ContractPaymentStatementWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ContractPaymentStatementWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        m_progress->setValue(0);
        m_from->setFocus();
    }
}

void ContractPaymentStatementWindow::accept() {
    m_progress->setValue(0);
    if (ui::refuseReversedRange(this, m_from, m_to)) return;
    const QSqlDatabase perYear = m_cover.perYear();
    const StatementResult result =
        ContractPaymentStatement::compute(perYear, m_cover.contracts(), m_from->text(), m_to->text());
    if (!result.ok()) {
        ui::showWarning(this, result.error);
        return;
    }
    m_progress->setRange(0, qMax(1, int(result.sheets.size())));
    // The figures are stored only for a user who may write; the print shows them either way.
    if (!result.sheets.isEmpty() &&
        m_cover.form.rights({ui::Right::Insert, ui::RightsVariant::Silent}) == ui::RightsOutcome::Allowed) {
        if (const QString error = ContractPaymentStatement::store(perYear, result.sheets); !error.isEmpty()) {
            ui::showWarning(this, error);
            return;
        }
    }
    m_progress->setValue(m_progress->maximum());
    previewWithOrganisation(perYear, {}, ContractPaymentStatement::reportData(result.sheets),
                            ContractPaymentStatement::templatePath(), previewReport, this);
}

void registerContractPaymentStatement(ui::WindowRegistry &registry, const CoverContext &context) {
    registry.registerWindow(kContractPaymentStatementWindow, [context](ui::WindowRegistry &) -> QWidget * {
        return new ContractPaymentStatementWindow(context);
    });
}

} // namespace vartash::covers
