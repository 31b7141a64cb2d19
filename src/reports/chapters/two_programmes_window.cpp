#include "reports/chapters/two_programmes_window.h"

#include "common/amount.h"
#include "report/report_preview.h"
#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/chapters_texts.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::reports::chapters {

TwoProgrammesWindow::TwoProgrammesWindow(ui::ReportWindowContext context, SettingReader settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)), m_settings(std::move(settings)), m_gauge(new QProgressBar(this)),
      m_timer(new QTimer(this)) {
    setObjectName(kTwoProgrammesWindow);
    setWindowTitle(texts::kTwoProgrammesCaption);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kStartDelayMs);
    connect(m_timer, &QTimer::timeout, this, &TwoProgrammesWindow::run);
    setFixedSize(QSize(260, sizeHint().height()));
}

void TwoProgrammesWindow::showEvent(QShowEvent *event) {
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_timer->start();
    QDialog::showEvent(event);
}

void TwoProgrammesWindow::run() {
    m_timer->stop();
    const QSqlDatabase db = m_context.perYear();
    const QList<Programme> programmes = twoProgrammes(m_settings);
    QString error;
    const auto balances = TwoProgrammesRules::compute(db, programmes, &error);
    if (!balances) {
        // The window stays open with its gauge, as the user left it.
        ui::showWarning(this, error);
        return;
    }
    m_gauge->setRange(0, 1);
    m_gauge->setValue(1);
    QVariantMap parameters;
    for (int i = 0; i < programmes.size() && i < balances->size(); ++i) {
        const ProgrammeBalance &b = balances->at(i);
        const QString row = QString::number(i + 1);
        parameters.insert(QStringLiteral("title") + row, programmes.at(i).title);
        parameters.insert(QStringLiteral("credit") + row, b.credit());
        parameters.insert(QStringLiteral("allocation") + row, b.allocation());
        parameters.insert(QStringLiteral("paid") + row, b.paid);
        parameters.insert(QStringLiteral("credit_remainder") + row, b.creditRemainder());
        parameters.insert(QStringLiteral("allocation_remainder") + row, b.allocationRemainder());
    }
    const auto organisation = ui::organisationDataset(db, {}, &error);
    if (!organisation) {
        ui::showWarning(this, error);
        return;
    }
    const report::ReportTemplate reportTemplate =
        ui::loadReportTemplate(chapterTemplate(QStringLiteral("two_programmes")));
    report::ReportData data;
    data.setDataset(QStringLiteral("masolin"), *organisation);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) data.setParameter(it.key(), it.value());
    if (m_context.preview)
        m_context.preview(reportTemplate, data, this);
    else
        report::ReportPreview::preview(reportTemplate, data, this);
    m_gauge->setValue(0);
    accept();
}

} // namespace vartash::reports::chapters
