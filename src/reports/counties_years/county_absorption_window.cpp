/*
 * Builds the window's controls, turns their state into a CountyChoices value and hands that to
 * CountyAbsorptionRules, which does the calculation and supplies the rows to print. The checked
 * mode button decides which panel is visible, whether the filters are validated and which database
 * is read. The two project modes go through compute alone, while the representatives branch off to
 * computeRepresentatives and may read another year's database. Both paths end in a print object
 * and record the printed member number, which stays 0 when a run yields no print.
 */
#include "reports/counties_years/county_absorption_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/counties_years/counties_years_templates.h"
#include "reports/county_texts.h"
#include "reports/typed_key.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/report_window_texts.h"
#include "ui/code_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QVBoxLayout>

namespace vartash::reports {

namespace {

using namespace county_texts;

// Returns the pointer with its concrete type, so a control can be created, named and assigned to
// its member in one expression.
template <class W> W *named(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A filter box enables its fields; turning it off keeps their texts.
void bindBox(QCheckBox *box, const QList<QWidget *> &fields) {
    // The list is captured by value because the handler outlives this call. The first field
    // receives the focus on ticking, so callers put the field to be typed in first.
    auto apply = [fields](bool on) {
        for (QWidget *w : fields) w->setEnabled(on);
        if (on && !fields.isEmpty()) fields.first()->setFocus();
    };
    // The box is also the context object, so the connection ends with it.
    QObject::connect(box, &QCheckBox::toggled, box, apply);
    // A new check box is already unticked and emits no signal for that state, so the fields must
    // be disabled here once by hand.
    apply(false);
}

} // namespace

CountyAbsorptionWindow::CountyAbsorptionWindow(ui::WindowContext context, CountyYearDatabases years, QWidget *parent)
    : ui::ReportWindow(kCountyAbsorptionWindow, kCountyCaption, std::move(context), parent), m_years(std::move(years)) {
    auto *choicesWidget = new QWidget;
    auto *layout = new QVBoxLayout(choicesWidget);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *basisRow = new QHBoxLayout;
    m_credit = named(new QRadioButton(kRemainderCredit), "RadioButton2");
    m_allocation = named(new QRadioButton(kRemainderAllocation), "RadioButton3");
    m_received = named(new QRadioButton(kRemainderReceived), "RadioButton1");
    m_spreadsheet = named(new QCheckBox(QStringLiteral("Excell")), "CheckBox5");
    for (QWidget *w : {static_cast<QWidget *>(m_credit), static_cast<QWidget *>(m_allocation),
                       static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_spreadsheet)})
        basisRow->addWidget(w);
    m_received->setChecked(true);
    layout->addLayout(basisRow);

    // Radio buttons exclude each other within one parent widget. The mode buttons get a parent of
    // their own, otherwise choosing a mode would clear the remainder basis chosen above.
    auto *modeBox = new QWidget;
    auto *modeRow = new QHBoxLayout(modeBox);
    modeRow->setContentsMargins(0, 0, 0, 0);
    m_byProject = named(new QRadioButton(kByProject), "RadioButton4");
    m_representatives = named(new QRadioButton(kRepresentatives), "RadioButton5");
    m_ungrouped = named(new QRadioButton(kUngrouped), "RadioButton8");
    for (QRadioButton *b : {m_byProject, m_representatives, m_ungrouped}) {
        modeRow->addWidget(b);
        connect(b, &QRadioButton::toggled, this, &CountyAbsorptionWindow::showPanels);
    }
    // This fires toggled, and so showPanels, while both panel pointers are still null. The
    // handlers are connected before this point, which is why showPanels has to tolerate missing
    // panels.
    m_byProject->setChecked(true);
    layout->addWidget(modeBox);

    m_filterPanel = named(new QWidget, "Panel1");
    auto *filters = new QGridLayout(m_filterPanel);
    filters->setContentsMargins(0, 0, 0, 0);
    m_chapterBox = named(new QCheckBox(kChapterLabel), "CheckBox4");
    m_chapter = named(new QComboBox, "ComboBox1");
    // The list is only a set of suggestions: other chapter codes can be typed, so later code
    // cannot assume one of these seven.
    m_chapter->setEditable(true);
    m_chapter->addItems({QStringLiteral("10200"), QStringLiteral("10300"), QStringLiteral("20100"),
                         QStringLiteral("30100"), QStringLiteral("60100"), QStringLiteral("70100"),
                         QStringLiteral("70200")});
    m_chapter->setCurrentText(QStringLiteral("10200"));
    filters->addWidget(m_chapterBox, 0, 0);
    filters->addWidget(m_chapter, 0, 1);
    bindBox(m_chapterBox, {m_chapter});

    m_sourceBox = named(new QCheckBox(kSourceLabel), "CheckBox2");
    m_sourceCode = named(new QLineEdit, "Edit10");
    m_sourceTitle = named(new QLineEdit, "Edit11");
    auto *sourcePick = named(new QPushButton(ui::texts::kReportPick), "BitBtn12");
    filters->addWidget(m_sourceBox, 1, 0);
    filters->addWidget(m_sourceCode, 1, 1);
    filters->addWidget(sourcePick, 1, 2);
    filters->addWidget(m_sourceTitle, 1, 3);
    bindBox(m_sourceBox, {m_sourceCode, m_sourceTitle, sourcePick});
    connect(sourcePick, &QPushButton::clicked, this, &CountyAbsorptionWindow::pickSource);

    m_countyBox = named(new QCheckBox(kCountyLabel), "CheckBox3");
    m_county = named(new QLineEdit, "Edit2");
    ui::readAsColumn(m_county, QStringLiteral("atbar_ablagi"), QStringLiteral("shahrstan"));
    auto *countyPick = named(new QPushButton(ui::texts::kReportPick), "BitBtn2");
    filters->addWidget(m_countyBox, 2, 0);
    filters->addWidget(m_county, 2, 1);
    filters->addWidget(countyPick, 2, 2);
    bindBox(m_countyBox, {m_county, countyPick});
    connect(countyPick, &QPushButton::clicked, this, &CountyAbsorptionWindow::pickCounty);
    layout->addWidget(m_filterPanel);

    // This panel is also the parent that keeps its two source buttons exclusive between
    // themselves, apart from the mode and basis groups.
    m_yearPanel = named(new QWidget, "Panel2");
    auto *yearRow = new QHBoxLayout(m_yearPanel);
    yearRow->setContentsMargins(0, 0, 0, 0);
    m_allSources = named(new QRadioButton(kAllSourcesTogether), "RadioButton6");
    m_bySource = named(new QRadioButton(kSourcesApart), "RadioButton7");
    m_allSources->setChecked(true);
    m_year = named(new QComboBox, "ComboBox2");
    m_year->setEditable(true);
    // An empty std::function throws when called, so it is tested first. With no years the list is
    // empty, and value(0) below then gives an empty text instead of reading out of range.
    const QStringList items = m_years.years ? m_years.years() : QStringList();
    m_year->addItems(items);
    m_year->setCurrentText(items.value(0));
    yearRow->addWidget(m_allSources);
    yearRow->addWidget(m_bySource);
    yearRow->addWidget(new QLabel(kYearLabel));
    yearRow->addWidget(m_year);
    layout->addWidget(m_yearPanel);

    buildWalkAllPanel(choicesWidget, MissingBound::CountAllLines);
    promptLabel()->setText(kCountyPrompt);
    // The call triggered by the default mode returned early because the panels did not exist yet,
    // so this one sets the initial visibility.
    showPanels();
}

// Shows the year panel for the representatives and the filters with the date controls for the
// other two modes. Hiding changes no values: a box ticked before switching to the representatives
// is still ticked, and choices() still reports it.
void CountyAbsorptionWindow::showPanels() {
    if (!m_filterPanel || !m_yearPanel) return;
    const bool years = m_representatives->isChecked();
    m_filterPanel->setVisible(!years);
    m_yearPanel->setVisible(years);
    setDateControlsVisible(!years);
}

// The target is a local object, valid only while the pick list call runs. Without a registry the
// button does nothing.
void CountyAbsorptionWindow::pickSource() {
    if (!context().registry) return;
    ui::WidgetPickTarget target(this);
    ui::askPickList(*context().registry, {.mode = QStringLiteral("TForm10.Button13"), .target = &target});
}

void CountyAbsorptionWindow::pickCounty() {
    if (!context().registry) return;
    ui::WidgetPickTarget target(this);
    ui::askPickList(*context().registry, {.mode = QStringLiteral("TForm11.Button10"), .target = &target});
}

// Takes a snapshot of the controls without validating them. Ticks and texts are copied separately,
// so an unticked filter may still carry text and users of the result must check both, as
// countyChosen() and sourceChosen() do.
CountyChoices CountyAbsorptionWindow::choices() const {
    CountyChoices c;
    // By-project is the fallback when neither of the other buttons is checked; the basis below
    // falls back to Received in the same way.
    c.mode = m_representatives->isChecked() ? CountyMode::Representatives
             : m_ungrouped->isChecked()     ? CountyMode::Ungrouped
                                            : CountyMode::ByProject;
    c.basis = m_credit->isChecked()       ? RemainderBasis::Credit
              : m_allocation->isChecked() ? RemainderBasis::Allocation
                                          : RemainderBasis::Received;
    c.spreadsheet = m_spreadsheet->isChecked();
    c.chapterTicked = m_chapterBox->isChecked();
    c.chapter = typedCodeText(m_chapter->currentText()); // held as text, looked for in Latin digits
    c.sourceTicked = m_sourceBox->isChecked();
    // A text that gives no key is kept as typed. For a ticked source in the project modes
    // acceptChoices refuses such a text, so there the raw form does not pass that check.
    c.sourceCode = typedCodeKey(m_sourceCode->text()).value_or(m_sourceCode->text());
    c.countyTicked = m_countyBox->isChecked();
    c.county = m_county->text();
    c.dates = dates();
    c.representativesBySource = m_bySource->isChecked();
    return c;
}

// Each refusal warns, moves the focus to the field concerned and returns false. The
// representatives skip both checks, since their mode hides these fields and the user could not
// correct them.
bool CountyAbsorptionWindow::acceptChoices() {
    // Outside the representatives the source chooses the rows: a code that is no whole number names no source.
    if (!m_representatives->isChecked() && m_sourceBox->isChecked() && !typedCodeKey(m_sourceCode->text())) {
        ui::showWarning(this, texts::kUnknownSource);
        m_sourceCode->setFocus();
        return false;
    }
    // An empty to-date counts every line; a to-date without its from-date is refused.
    const ui::ReportDates typed = dates();
    // With the date box ticked, an empty from-date and a filled to-date are refused, while a
    // from-date alone or two empty dates pass this test.
    if (!m_representatives->isChecked() && typed.ticked && typed.from.isEmpty() && !typed.to.isEmpty()) {
        ui::showWarning(this, ui::texts::kReportDatePrompt);
        fromBox()->setFocus();
        return false;
    }
    return true;
}

std::optional<ui::ReportPrint> CountyAbsorptionWindow::compute(const ui::ReportProgress &progress) {
    // Cleared before anything can fail, so each early return below leaves 0 rather than the number
    // of the previous print.
    m_lastMember = 0;
    const CountyChoices chosen = choices();
    if (chosen.mode == CountyMode::Representatives) return computeRepresentatives(chosen, progress);
    QString error;
    // The run hands over the print it built and checked before writing.
    const auto run = CountyAbsorptionRules::run(context().perYear(), chosen, progress, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    const auto &choice = run->choice;
    // No template fits the choices, for example a chapter without one. The calculation itself has
    // succeeded by now, so this is not reported as a database error.
    if (!choice) return std::nullopt;
    // The template file depends on the family alone. Chapter and basis need no template of their
    // own, because the rows already carry the chosen amounts under common column names.
    auto print = makePrint(countiesYearsTemplate(countyTemplateName(choice->family)), run->printed,
                           CountyAbsorptionRules::parameters(chosen, *choice));
    if (print && !choice->exportable) print->reportTemplate.preview.buttons.remove(QStringLiteral("export"));
    if (print) m_lastMember = choice->member;
    return print;
}

// Runs the same rules as compute, but on the database of the year box, and that one connection
// serves both the calculation and the organisation record.
std::optional<ui::ReportPrint> CountyAbsorptionWindow::computeRepresentatives(const CountyChoices &chosen,
                                                                              const ui::ReportProgress &progress) {
    // Without a database provider the current per-year connection is used, whatever the year box
    // holds.
    const QSqlDatabase db =
        m_years.database ? m_years.database(typedCodeText(m_year->currentText())) : context().perYear();
    // A connection can be valid yet not open, so both are tested before the rules use it. The
    // driver's message comes from the connection itself, as no query has run yet.
    if (!db.isValid() || !db.isOpen()) {
        showDatabaseError(db.lastError().text());
        return std::nullopt;
    }
    QString error;
    const auto run = CountyAbsorptionRules::run(db, chosen, progress, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The notice names county rows taken as one. It is information only, and the run continues to
    // its print.
    if (!run->notice.isEmpty()) ui::showInformation(this, run->notice);
    // The representatives always print.
    const CountyTemplateChoice choice = *run->choice;
    const report::ReportDataset &printed = run->printed;
    const QVariantMap parameters = CountyAbsorptionRules::parameters(chosen, choice);
    // The year printed is the one stored in the database read, so its own organisation record is used.
    const auto organisation = ui::organisationDataset(db, parameters, &error);
    if (!organisation) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The print is put together by hand so that its "masolin" dataset is the record just read from
    // the chosen database.
    ui::ReportPrint print{ui::loadReportTemplate(countiesYearsTemplate(countyTemplateName(choice.family))), {}};
    print.data.setDataset(QStringLiteral("rows"), printed);
    print.data.setDataset(QStringLiteral("masolin"), *organisation);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) print.data.setParameter(it.key(), it.value());
    // Set only after the last step that can return without a print.
    m_lastMember = choice.member;
    return print;
}

} // namespace vartash::reports

#include "moc_county_absorption_window.cpp"
