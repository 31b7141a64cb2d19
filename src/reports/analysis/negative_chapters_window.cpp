/*
 * Runs the negative chapter report on a command instead of user input: the command clicks a hidden
 * accept button, the rules compute and store the flags, and the flagged rows become the print.
 */
#include "reports/analysis/negative_chapters_window.h"

#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "ui/message_box.h"

#include <QLabel>
#include <QPushButton>

namespace vartash::reports::analysis {

NegativeChaptersWindow::NegativeChaptersWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kNegativeChaptersWindow, texts::kNegativeCaption, std::move(context), parent) {
    auto *wait = new QLabel(texts::kPleaseWait);
    wait->setObjectName(QStringLiteral("Label1"));
    buildInputPanel(wait, QString(), QString());
    // The accept and cancel buttons are driven by the data checks, never by the user.
    acceptButton()->hide();
    cancelButton()->hide();
    // Measured after both buttons are hidden, since a Qt layout leaves hidden widgets out of its
    // size hint.
    setFixedSize(QSize(280, sizeHint().height()));
}

bool NegativeChaptersWindow::runCommand(const QString &command) {
    if (command != kNegativeChaptersRun) return false;
    show();
    // A hidden button still emits its click, but a disabled one would not.
    acceptButton()->click();
    hide();
    return true;
}

std::optional<ui::ReportPrint> NegativeChaptersWindow::compute(const ui::ReportProgress &progress) {
    QString error;
    const QSqlDatabase db = context().perYear();
    const auto rows = NegativeChaptersRules::run(db, progress, &error);
    std::optional<ui::ReportPrint> print;
    // The rules have already written their flags here, so a failed print does not undo them.
    if (rows) print = buildPrint(db, QStringLiteral("negative_chapters"), *rows, {}, &error);
    if (!print) showDatabaseError(error);
    return print;
}

} // namespace vartash::reports::analysis

#include "moc_negative_chapters_window.cpp"
