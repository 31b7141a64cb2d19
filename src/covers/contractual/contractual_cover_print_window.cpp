#include "covers/contractual/contractual_cover_print_window.h"

#include "covers/contractual_cover_print.h"
#include "report/report_preview.h"
#include "ui/message_box.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {
const QString kCaption = u"روكش پيماني"_s;
const QString kPrompt = u"لطفا شماره حواله و تاريخ را وارد كنيد ؟"_s;
const QString kRemittanceLabel = u"شماره حواله :"_s;
const QString kDateLabel = u"در تاريخ :"_s;
const QString kShow = u"نمايش"_s;
const QString kExit = u"خروج Esc"_s;
const QString kNotFound = u"چنين ركوردي وجود ندارد"_s;
} // namespace

ContractualCoverPrintWindow::ContractualCoverPrintWindow(std::function<QSqlDatabase()> perYear,
                                                         std::function<QSqlDatabase()> contracts, QWidget *parent)
    : QDialog(parent), m_perYear(std::move(perYear)), m_contracts(std::move(contracts)) {
    setObjectName(ui::windowName(ui::WindowId::ContractualCoverPrint));
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);
    // A fixed dialog without title-bar buttons: the exit command is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(kPrompt), 0, 0, 1, 2);
    m_remittance = new QLineEdit;
    m_remittance->setObjectName(u"Edit1"_s);
    m_date = new QLineEdit;
    m_date->setObjectName(u"Edit2"_s);
    grid->addWidget(new QLabel(kRemittanceLabel), 1, 0);
    grid->addWidget(m_remittance, 1, 1);
    grid->addWidget(new QLabel(kDateLabel), 2, 0);
    grid->addWidget(m_date, 2, 1);
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    grid->addWidget(m_progress, 3, 0, 1, 2);
    auto *show = new QPushButton(kShow);
    show->setObjectName(u"showButton"_s);
    show->setAutoDefault(false);
    auto *exit = new QPushButton(kExit);
    exit->setObjectName(u"exitButton"_s);
    exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(m_remittance, &QLineEdit::returnPressed, m_date, [this] { m_date->setFocus(); });
    connect(m_date, &QLineEdit::returnPressed, this, &ContractualCoverPrintWindow::showCover);
    connect(show, &QPushButton::clicked, this, &ContractualCoverPrintWindow::showCover);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    m_remittance->setFocus();
}

void ContractualCoverPrintWindow::setCover(const QString &remittance, const QString &date) {
    m_remittance->setText(remittance);
    m_date->setText(date);
}

void ContractualCoverPrintWindow::showCover() {
    const QSqlDatabase perYear = m_perYear();
    ContractualCoverPrintResult found = ContractualCoverPrint::load(
        perYear, m_contracts ? m_contracts() : QSqlDatabase(), m_remittance->text(), m_date->text());
    const QVariant sheetId = m_sheet.value(u"ID"_s);
    if (found.outcome == ContractualCoverPrintResult::Outcome::Found && !sheetId.isNull() &&
        found.data.cover.value(u"ID"_s).toLongLong() == sheetId.toLongLong()) {
        for (const QString &column : {u"jam_kosorat"_s, u"mablag_gabel_pardakht"_s})
            found.data.cover.insert(column, m_sheet.value(column));
    }
    if (found.outcome == ContractualCoverPrintResult::Outcome::NotFound) {
        ui::showWarning(this, kNotFound);
        return;
    }
    if (found.outcome == ContractualCoverPrintResult::Outcome::Failed) {
        ui::showWarning(this, found.error);
        return;
    }
    m_progress->setValue(100);
    // The cover has room for three sources; the others are named rather than dropped silently.
    if (const QString warning = ContractualCoverPrint::sourcesLeftOutWarning(found.data.status); !warning.isEmpty())
        ui::showWarning(this, warning);
    QString error;
    const auto organisation = ui::organisationDataset(perYear, ContractualCoverPrint::figures(found.data), &error);
    if (!organisation) {
        m_progress->setValue(0);
        ui::showWarning(this, error);
        return;
    }
    for (const QString &path : ContractualCoverPrint::templatesFor(found.data)) {
        report::ReportData data;
        ContractualCoverPrint::addDatasets(data, found.data);
        data.setDataset(u"masolin"_s, *organisation);
        const report::ReportTemplate reportTemplate = ui::loadReportTemplate(path);
        if (previewReport)
            previewReport(reportTemplate, data, this);
        else
            report::ReportPreview::preview(reportTemplate, data, this);
    }
    m_progress->setValue(0);
}

} // namespace vartash::covers
