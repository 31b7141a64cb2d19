/*
 * Runs the balance for a window that starts itself. Each run reads the programme settings, has the
 * rules compute the balances and passes them to the print as numbered parameters; a failure shows
 * a warning and yields no print.
 */
#include "reports/chapters/two_programmes_window.h"
#include "db/transaction.h"

#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/chapters_texts.h"
#include "ui/message_box.h"

namespace vartash::reports::chapters {

TwoProgrammesWindow::TwoProgrammesWindow(ui::WindowContext context, SettingReader settings, QWidget *parent)
    : ui::SelfRunningReport(kTwoProgrammesWindow, std::move(context), kStartDelayMs, texts::kTwoProgrammesCaption,
                            parent),
      m_settings(std::move(settings)) {}

std::optional<ui::ReportPrint> TwoProgrammesWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    // Read at each run and kept, since the titles printed below come from this list and not from
    // the balances.
    const QList<Programme> programmes = twoProgrammes(m_settings);
    QString error;
    const auto balances = TwoProgrammesRules::compute(db, programmes, &error);
    if (!balances) {
        ui::showWarning(this, db::reportFailureText(error));
        return std::nullopt;
    }
    progress(1, 1);
    QVariantMap parameters;
    // The balances come in the order of the programmes, so one index pairs a title with its
    // figures; the first programme fills title1, credit1 and so on.
    for (int i = 0; i < programmes.size() && i < balances->size(); ++i) {
        const ProgrammeBalance &b = balances->at(i);
        const QString row = QString::number(i + 1);
        parameters.insert(QStringLiteral("title") + row, programmes.at(i).title);
        parameters.insert(QStringLiteral("credit") + row, b.credit);
        parameters.insert(QStringLiteral("allocation") + row, b.allocation);
        parameters.insert(QStringLiteral("paid") + row, b.paid);
        parameters.insert(QStringLiteral("credit_remainder") + row, b.creditRemainder());
        parameters.insert(QStringLiteral("allocation_remainder") + row, b.allocationRemainder());
    }
    // The dataset stays empty because the figures all travel as parameters.
    return makePrint(chapterTemplate(QStringLiteral("two_programmes")), report::ReportDataset(), parameters);
}

} // namespace vartash::reports::chapters

#include "moc_two_programmes_window.cpp"
