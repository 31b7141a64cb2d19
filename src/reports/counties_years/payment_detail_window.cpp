/*
 * Builds the criteria panel and turns its state into a print. Nothing typed is cached: `criteria`
 * and `sourceKey` read the widgets on each call, so a change made to a box during `compute`
 * affects the query that follows. `compute` looks up the project, fills the status strip, runs the
 * rules and hands lines and parameters to the template. `acceptChoices` holds the check that a
 * ticked source is a whole number.
 */
#include "reports/counties_years/payment_detail_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/counties_years/counties_years_templates.h"
#include "reports/county_texts.h"
#include "reports/typed_key.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/report_window_texts.h"
#include "ui/code_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vartash::reports {

namespace {

using namespace county_texts;

// Serves both as the keys looked up in the status map and as the parameter names of the print, so
// a rename must suit both sides.
const QStringList kStatusColumns = {QStringLiteral("atbar"),     QStringLiteral("takhsis"), QStringLiteral("daryafti"),
                                    QStringLiteral("pardakhti"), QStringLiteral("mande"),   QStringLiteral("tankha"),
                                    QStringLiteral("shahrstan")};

template <class W> W *namedControl(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PaymentDetailWindow::PaymentDetailWindow(ui::WindowContext context, ProjectStatusSource status, QWidget *parent)
    : ui::ReportWindow(kPaymentDetailWindow, kPaymentDetailCaption, std::move(context), parent),
      m_status(std::move(status)) {
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_project = namedControl(new QLineEdit, "Edit2");
    ui::readCodeDigits(m_project);
    auto *projectPick = namedControl(new QPushButton(ui::texts::kReportPick), "BitBtn12");
    grid->addWidget(new QLabel(kProjectLabel), 0, 0);
    grid->addWidget(m_project, 0, 1);
    grid->addWidget(projectPick, 0, 2);

    // The double pointers let the loop fill the window's own members. A null `pickName` means no
    // pick button, and the loop also takes it as the mark of the payee row, so another row without
    // a button would switch the keyboard layout too.
    struct Row {
        QCheckBox **box;
        QLineEdit **edit;
        const char *boxName;
        const char *editName;
        const char *pickName;
        QString label;
        QString mode;
    };
    const QList<Row> rows = {
        {&m_sourceBox, &m_source, "CheckBox2", "Edit10", "BitBtn2", kSourceLabelPayment,
         QStringLiteral("TForm10.Button7")},
        {&m_chapterBox, &m_chapter, "CheckBox3", "Edit13", "BitBtn5", kChapterLabelPayment,
         QStringLiteral("TForm15.Button1")},
        {&m_payeeBox, &m_payee, "CheckBox4", "Edit14", nullptr, kPayeeLabel, {}},
    };
    int line = 1;
    for (const Row &r : rows) {
        QCheckBox *box = *r.box = namedControl(new QCheckBox(r.label), r.boxName);
        QLineEdit *edit = *r.edit = namedControl(new QLineEdit, r.editName);
        // This compares the address of the member, not the widget, to single out the chapter row.
        if (r.edit == &m_chapter) ui::readCodeDigits(edit);
        grid->addWidget(box, line, 0);
        grid->addWidget(edit, line, 1);
        QPushButton *pick = nullptr;
        if (r.pickName) {
            pick = namedControl(new QPushButton(ui::texts::kReportPick), r.pickName);
            grid->addWidget(pick, line, 2);
            // The click handler outlives `rows`, so it needs its own copy of the mode.
            const QString mode = r.mode;
            connect(pick, &QPushButton::clicked, this, [this, mode] { pickWhileIdle({.mode = mode}); });
        }
        const bool payee = !r.pickName;
        // Unticking clears the text, so a criterion ticked again starts empty. The field is
        // enabled before it gets the focus, because a disabled widget cannot take it.
        connect(box, &QCheckBox::toggled, this, [edit, pick, payee](bool on) {
            edit->setEnabled(on);
            if (pick) pick->setEnabled(on);
            if (on) {
                edit->setFocus();
                if (payee) ui::keyboard::activate(ui::keyboard::kPersianLayout);
            } else {
                edit->clear();
            }
        });
        edit->setEnabled(false);
        if (pick) pick->setEnabled(false);
        ++line;
    }
    // The source criterion starts ticked with its box open; its pick button waits for the box to be switched.
    m_sourceBox->blockSignals(true);
    m_sourceBox->setChecked(true);
    m_sourceBox->blockSignals(false);
    // With its signals blocked the box did not run the toggle handler, so the field has to be
    // enabled by hand.
    m_source->setEnabled(true);

    auto *sortRow = new QHBoxLayout;
    m_byDate = namedControl(new QRadioButton(kSortByDate), "RadioButton1");
    m_byOrder = namedControl(new QRadioButton(kSortByOrder), "RadioButton2");
    m_byOrder->setChecked(true);
    sortRow->addWidget(new QLabel(kSortLabel));
    sortRow->addWidget(m_byDate);
    sortRow->addWidget(m_byOrder);
    // The loop leaves `line` at 4, just below the three criteria rows.
    grid->addLayout(sortRow, line, 0, 1, 3);

    connect(projectPick, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm13.Button2")}); });

    buildWalkAllPanel(panel, MissingBound::CountAllLines);
    // No date window and no "new": those controls of the common panel stay out of sight.
    setDateControlsVisible(false);
    newButton()->hide();
    promptLabel()->setText(kPaymentDetailPrompt);
    // Set while the window is not yet shown, as changing a window flag hides a visible window.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Ticking emits a signal only on a change: if the user had unticked the source, the handler
// enables its field again; if it is still ticked, only the texts change.
void PaymentDetailWindow::setProjectAndSource(const QString &project, const QString &source) {
    m_project->setText(project);
    m_sourceBox->setChecked(true);
    m_source->setText(source);
}

void PaymentDetailWindow::setStatusSource(ProjectStatusSource status) {
    m_status = std::move(status);
}

// The criteria and the status request both take the source from here, so the lines and the strip
// refer to the same code.
QString PaymentDetailWindow::sourceKey() const {
    return typedCodeKey(m_source->text()).value_or(m_source->text());
}

bool PaymentDetailWindow::acceptChoices() {
    // The source chooses the lines: a code that is no whole number names no source.
    if (m_sourceBox->isChecked() && !typedCodeKey(m_source->text())) {
        ui::showWarning(this, reports::texts::kUnknownSource);
        m_source->setFocus();
        return false;
    }
    return true;
}

// Filled by position, so the order must follow the members of `PaymentCriteria`; swapping two
// texts or two flags would still compile.
PaymentCriteria PaymentDetailWindow::criteria() const {
    return {m_project->text(),         sourceKey(),     m_sourceBox->isChecked(), m_chapter->text(),
            m_chapterBox->isChecked(), m_payee->text(), m_payeeBox->isChecked(),  m_byOrder->isChecked()};
}

std::optional<ui::ReportPrint> PaymentDetailWindow::compute(const ui::ReportProgress &) {
    const QSqlDatabase db = context().perYear();
    QString error;
    const auto exists = PaymentDetailRules::projectExists(db, m_project->text(), &error);
    if (!exists) {
        showDatabaseError(error);
        return std::nullopt;
    }
    QVariantMap parameters;
    // Every strip name gets an empty text first, so the parameters are complete even when no
    // status is fetched.
    for (const QString &column : kStatusColumns) parameters.insert(column, QString());
    if (!*exists) {
        ui::showWarning(this, kNoSuchProject);
        // The criteria are read only after this, so the run goes on without a project condition
        // and lists the lines of every project that meet the other criteria.
        m_project->clear();
    } else if (m_status) {
        const ProjectStatus status = m_status(m_project->text(), m_sourceBox->isChecked() ? sourceKey() : QString());
        // A name absent from the status yields an invalid variant, which becomes an empty text.
        for (const QString &column : kStatusColumns) parameters.insert(column, status.value(column).toString());
    }
    const auto detail = PaymentDetailRules::run(db, criteria(), &error);
    if (!detail) {
        showDatabaseError(error);
        return std::nullopt;
    }
    parameters.insert(QStringLiteral("t"), QString::number(detail->netPaid));
    return makePrint(countiesYearsTemplate(QStringLiteral("payment_detail")), detail->lines, parameters);
}

} // namespace vartash::reports

#include "moc_payment_detail_window.cpp"
