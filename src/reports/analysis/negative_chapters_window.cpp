#include "reports/analysis/negative_chapters_window.h"

#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "ui/message_box.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::reports::analysis {

NegativeChaptersWindow::NegativeChaptersWindow(ui::WindowContext context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)), m_gauge(new QProgressBar(this)) {
    setObjectName(kNegativeChaptersWindow);
    setWindowTitle(texts::kNegativeCaption);
    auto *layout = new QVBoxLayout(this);
    auto *wait = new QLabel(texts::kPleaseWait, this);
    wait->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(wait);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    // The accept and cancel buttons are driven by the data checks, never by the user.
    for (const char *name : {"BitBtn3", "BitBtn4"}) {
        auto *hidden = new QPushButton(this);
        hidden->setObjectName(QString::fromLatin1(name));
        hidden->hide();
    }
    connect(findChild<QPushButton *>(QStringLiteral("BitBtn3")), &QPushButton::clicked, this, [this] { run(); });
    connect(findChild<QPushButton *>(QStringLiteral("BitBtn4")), &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(QSize(280, sizeHint().height()));
}

bool NegativeChaptersWindow::runCommand(const QString &command) {
    if (command != kNegativeChaptersRun) return false;
    show();
    run();
    hide();
    return true;
}

bool NegativeChaptersWindow::run() {
    QString error;
    const QSqlDatabase db = m_context.perYear();
    const auto rows = NegativeChaptersRules::run(
        db,
        [this](qint64 done, qint64 total) {
            m_gauge->setRange(0, int(std::max<qint64>(total, 1)));
            m_gauge->setValue(int(done));
            m_gauge->repaint();
        },
        &error);
    std::optional<ui::ReportPrint> print;
    if (rows) print = buildPrint(db, QStringLiteral("negative_chapters"), *rows, {}, &error);
    if (!print) {
        ui::showWarning(this, error);
        m_gauge->setValue(0);
        return false;
    }
    showPrint(m_context, *print, this);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    return true;
}

} // namespace vartash::reports::analysis
