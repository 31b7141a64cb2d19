/*
 * Collects a source title, a document type and, in project mode, a plan, and prints what was paid
 * for them. The two radio buttons set the mode, which shows or hides the plan box, decides what
 * acceptChoices requires and decides whether the request carries a plan. From there the plan's
 * presence steers the rules and the template. The run stores its totals before the print is made.
 */
#include "reports/chapters/treasury_documents_window.h"

#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/treasury_documents_rules.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/report_window_texts.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "ui/code_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports::chapters {

namespace {

// Auto-default is off so that Enter in a text box of a dialog does not press a pick button.
QPushButton *pickButton(QWidget *parent, const char *name) {
    auto *button = new QPushButton(ui::texts::kReportPick, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TreasuryDocumentsWindow::TreasuryDocumentsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kTreasuryDocumentsWindow, texts::kTreasuryCaption, std::move(context), parent) {
    auto *options = new QWidget;
    auto *layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    m_byPlan = new QRadioButton(texts::kByPlan, options);
    m_byPlan->setObjectName(QStringLiteral("RadioButton1"));
    m_byProject = new QRadioButton(texts::kByProject, options);
    m_byProject->setObjectName(QStringLiteral("RadioButton2"));
    modes->addWidget(m_byPlan);
    modes->addWidget(m_byProject);
    layout->addLayout(modes);

    auto *boxes = new QGridLayout;
    auto *typeLabel = new QLabel(texts::kDocumentTypeLabel, options);
    typeLabel->setObjectName(QStringLiteral("Label2"));
    m_documentType = new QLineEdit(options);
    m_documentType->setObjectName(QStringLiteral("Edit2"));
    m_documentType->setMaxLength(100);
    QPushButton *pickType = pickButton(options, "BitBtn1");
    m_planLabel = new QLabel(texts::kPlanLabel, options);
    m_planLabel->setObjectName(QStringLiteral("Label3"));
    m_plan = new QLineEdit(options);
    ui::readCodeDigits(m_plan);
    m_plan->setObjectName(QStringLiteral("Edit3"));
    m_plan->setMaxLength(50);
    m_pickPlan = pickButton(options, "BitBtn2");
    boxes->addWidget(typeLabel, 0, 0);
    boxes->addWidget(m_documentType, 0, 1);
    boxes->addWidget(pickType, 0, 2);
    boxes->addWidget(m_planLabel, 1, 0);
    boxes->addWidget(m_plan, 1, 1);
    boxes->addWidget(m_pickPlan, 1, 2);
    layout->addLayout(boxes);

    // toggled fires on both changes with the new state, so this one connection shows and hides the
    // plan box.
    connect(m_byProject, &QRadioButton::toggled, this, &TreasuryDocumentsWindow::showPlanBox);
    connect(pickType, &QPushButton::clicked, this, [this] {
        pickWhileIdle({.list = ui::windowName(ui::WindowId::DocumentList), .mode = QStringLiteral("TForm157.Button6")});
    });
    connect(m_pickPlan, &QPushButton::clicked, this, [this] {
        pickWhileIdle({.list = ui::windowName(ui::WindowId::PlanList), .mode = QStringLiteral("TForm9.Button24")});
    });

    KeyPanel panel;
    panel.label = texts::kSourceTitleLabel;
    panel.requiresKey = false; // accept tells the user which input is missing
    panel.keyIsCode = false;
    panel.pickList = ui::windowName(ui::WindowId::SourceList);
    panel.pickMode = QStringLiteral("TForm10.Button33");
    // The hiding and the length limit below need the panel in place, so this call comes first.
    buildKeyPanel(panel, options);
    // The source box holds a title, not a code: there is no prompt and no separate title box.
    promptLabel()->hide();
    titleBox()->hide();
    keyBox()->setMaxLength(50);
    m_byPlan->setChecked(true);
    // Called by hand because checking m_byPlan does not toggle m_byProject, which was unchecked
    // already, and the plan box would stay visible.
    showPlanBox(false);
}

// Hiding keeps the typed plan, so it returns when project mode is chosen again.
void TreasuryDocumentsWindow::showPlanBox(bool byProject) {
    m_planLabel->setVisible(byProject);
    m_plan->setVisible(byProject);
    m_pickPlan->setVisible(byProject);
}

bool TreasuryDocumentsWindow::acceptChoices() {
    // The order sets which missing box is reported first: source, document type, then plan.
    QList<QLineEdit *> required{keyBox(), m_documentType};
    if (m_byProject->isChecked()) required << m_plan;
    for (QLineEdit *box : required) {
        // Just an empty text counts as missing; a text of blanks passes on to the search.
        if (box->text().isEmpty()) {
            ui::showWarning(this, texts::kMissingInput);
            box->setFocus();
            return false;
        }
    }
    return true;
}

std::optional<ui::ReportPrint> TreasuryDocumentsWindow::compute(const ui::ReportProgress &progress) {
    TreasuryDocumentsRequest request;
    request.sourceTitle = keyBox()->text();
    request.documentType = m_documentType->text();
    QString subtitle = texts::kSubtitleSource + request.sourceTitle + QStringLiteral(" - ") + texts::kSubtitleType +
                       request.documentType;
    // Without the plan the request stays in plan mode, whatever text the hidden box still holds.
    if (m_byProject->isChecked()) {
        request.plan = m_plan->text();
        subtitle += texts::kSubtitlePlan + *request.plan;
    }
    QString error, notice;
    const auto rows = TreasuryDocumentsRules::run(context().perYear(), request, progress, &error, &notice);
    // nullopt is a failure and ends without a print; an empty list is a valid result and goes on
    // to makePrint.
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The notice comes after a successful run, when the totals are already stored; it informs and
    // does not ask for consent.
    if (!notice.isEmpty()) ui::showInformation(this, notice);
    return makePrint(chapterTemplate(request.plan ? QStringLiteral("treasury_documents_by_project")
                                                  : QStringLiteral("treasury_documents_by_plan")),
                     treasuryDocumentsDataset(*rows), {{QStringLiteral("subtitle"), subtitle}});
}

} // namespace vartash::reports::chapters

#include "moc_treasury_documents_window.cpp"
