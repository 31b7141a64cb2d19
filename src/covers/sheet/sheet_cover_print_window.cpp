#include "covers/sheet/sheet_cover_print_window.h"

#include "covers/contractual_cover_print.h"
#include "ui/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::covers {

SheetCoverPrintWindow::SheetCoverPrintWindow(SheetKind kind, std::function<QSqlDatabase()> perYear, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_perYear(std::move(perYear)), m_remittance(new QLineEdit(this)),
      m_date(new QLineEdit(this)), m_progress(new QProgressBar(this)) {
    const bool trust = kind == SheetKind::Trust;
    setObjectName(trust ? kTrustCoverPrintWindow : kTemporaryCoverPrintWindow);
    setWindowTitle(trust ? u"روكش اماني"_s : u"روكش موقت"_s);
    setLayoutDirection(Qt::RightToLeft);
    // A fixed dialog without title-bar buttons, above the other windows: the exit command is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(293, 199);
    m_remittance->setObjectName(u"Edit1"_s);
    m_date->setObjectName(u"Edit3"_s);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setValue(0);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"لطفا شماره حواله و تاريخ را وارد كنيد ؟"_s, this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(u"شماره حواله :"_s, this), 1, 0);
    grid->addWidget(m_remittance, 1, 1);
    grid->addWidget(new QLabel(u"در تاريخ :"_s, this), 2, 0);
    grid->addWidget(m_date, 2, 1);
    grid->addWidget(m_progress, 3, 0, 1, 2);
    auto *show = new QPushButton(u"نمايش"_s, this);
    show->setObjectName(u"showButton"_s);
    show->setAutoDefault(false);
    auto *exit = new QPushButton(u"خروج Esc"_s, this);
    exit->setObjectName(u"exitButton"_s);
    exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(m_remittance, &QLineEdit::returnPressed, m_date, [this] { m_date->setFocus(); });
    connect(m_date, &QLineEdit::returnPressed, this, &SheetCoverPrintWindow::showCover);
    connect(show, &QPushButton::clicked, this, &SheetCoverPrintWindow::showCover);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

void SheetCoverPrintWindow::setCover(const QString &remittance, const QString &date) {
    m_remittance->setText(remittance);
    m_date->setText(date);
}

void SheetCoverPrintWindow::applyOpenOptions(const ui::OpenOptions &options) {
    if (options.values.contains(u"havala"_s))
        setCover(options.values.value(u"havala"_s).toString(), options.values.value(u"t_havala"_s).toString());
    m_progress->setValue(0);
    m_remittance->setFocus();
}

void SheetCoverPrintWindow::showCover() {
    const QSqlDatabase perYear = m_perYear();
    const SheetCoverPrintResult found = SheetCoverPrint::load(perYear, m_kind, m_remittance->text(), m_date->text());
    if (found.outcome != SheetCoverPrintResult::Outcome::Found) {
        ui::showWarning(this, found.outcome == SheetCoverPrintResult::Outcome::Failed ? found.error
                                                                                      : u"چنين ركوردي وجود ندارد"_s);
        return;
    }
    // The covers have room for three sources; the others are named rather than dropped silently.
    if (const QString warning = ContractualCoverPrint::sourcesLeftOutWarning(found.data.status); !warning.isEmpty())
        ui::showWarning(this, warning);
    const QVariantMap figures = SheetCoverPrint::figures(m_kind, found.data);
    for (const QString &path : SheetCoverPrint::templatesFor(m_kind)) {
        report::ReportData data;
        SheetCoverPrint::addDatasets(data, m_kind, found.data);
        if (!previewWithOrganisation(perYear, figures, data, path, previewReport, this)) break;
    }
    m_progress->setValue(0);
}

void registerSheetCoverPrints(ui::WindowRegistry &registry, std::function<QSqlDatabase()> perYear) {
    for (SheetKind kind : {SheetKind::Trust, SheetKind::Temporary})
        registry.registerWindow(
            kind == SheetKind::Trust ? kTrustCoverPrintWindow : kTemporaryCoverPrintWindow,
            [kind, perYear](ui::WindowRegistry &) -> QWidget * { return new SheetCoverPrintWindow(kind, perYear); });
}

} // namespace vartash::covers
