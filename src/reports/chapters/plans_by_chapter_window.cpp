/*
 * Turns the source picked in the key window into a print: it finds the source, runs the rules in
 * the chosen mode, and fills the template of that mode with the rows. The first choice is the paid
 * run and the second the credit run.
 */
#include "reports/chapters/plans_by_chapter_window.h"

#include "common/amount.h"
#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/plans_by_chapter_rules.h"

#include <QLineEdit>

namespace vartash::reports::chapters {

PlansByChapterWindow::PlansByChapterWindow(ui::WindowContext context, QWidget *parent)
    : SourceKeyWindow(kPlansByChapterWindow, texts::kPlansCaption, std::move(context),
                      QStringLiteral("TForm10.Button20"), texts::kPaidMode, texts::kCreditMode, parent) {}

std::optional<ui::ReportPrint> PlansByChapterWindow::compute(const ui::ReportProgress &progress) {
    // The paid run clears the slots of every source: it never starts without a source of that code.
    const auto source = locateSource();
    if (!source) return std::nullopt;
    const bool paid = !secondChosen();
    QString error;
    const auto rows = PlansByChapterRules::run(
        context().perYear(), plainAmount(source->code),
        paid ? PlansByChapterRules::Mode::Paid : PlansByChapterRules::Mode::Credit, progress, &error);
    if (!rows) {
        // Refusals over figures that are too large arrive here too, as the same kind of text as a
        // failed query.
        showDatabaseError(error);
        return std::nullopt;
    }
    // No rows means that no plan of the source has credit; the title then comes from the source
    // itself.
    const QString sourceTitle = rows->isEmpty() ? source->title : rows->first().onvanManb;
    auto print = makePrint(
        chapterTemplate(paid ? QStringLiteral("plans_by_chapter_paid") : QStringLiteral("plans_by_chapter_credit")),
        planChapterDataset(*rows), {{QStringLiteral("source_title"), sourceTitle}});
    // The key is cleared after a successful paid run; the earlier returns leave it in place.
    if (paid) clearKey();
    return print;
}

} // namespace vartash::reports::chapters

#include "moc_plans_by_chapter_window.cpp"
