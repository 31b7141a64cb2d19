/*
 * Builds the input panel of the county balance window and turns its choices into one of two
 * prints. The constructor creates and wires the widgets, and the widgets hold the whole state:
 * base() and source() read them afresh at each call. acceptChoices() can refuse a source code, and
 * compute() then runs BalanceByChapterRules in the mode chosen and pairs the rows with a template.
 * A failed run shows its message and yields no print.
 */
#include "reports/counties/balance_by_chapter_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/counties/county_templates.h"
#include "reports/county_texts.h"
#include "reports/typed_key.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/report_window_texts.h"
#include "ui/window_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports {

namespace {

// The parent decides more than ownership: Qt makes radio buttons exclusive among siblings, so
// buttons that form one choice must be given the same parent.
template <class Widget> Widget *named(QWidget *parent, QLayout *layout, const char *name, const QString &text) {
    auto *widget = new Widget(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    layout->addWidget(widget);
    return widget;
}

// The 50-character limit also cuts text set by the program, so a longer picked title is shortened
// here and in the source phrase of the print.
QLineEdit *box(QWidget *parent, QLayout *layout, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(50);
    layout->addWidget(edit);
    return edit;
}

// Starts from the box's own palette so that only the background changes: white when on, grey when
// off.
void paint(QLineEdit *edit, bool on) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(0xc0, 0xc0, 0xc0));
    edit->setPalette(palette);
}

} // namespace

BalanceByChapterWindow::BalanceByChapterWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kCountyBalanceWindow, county_texts::kCountyBalanceCaption, std::move(context), parent) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    auto *prompt = named<QLabel>(inputs, layout, "Label1", county_texts::kBalancePrompt);
    Q_UNUSED(prompt);

    // The modes, the bases and the source groups each get a container of their own. Under one
    // shared parent, choosing a base would uncheck the mode.
    auto *modes = new QWidget(inputs);
    auto *modesLayout = new QHBoxLayout(modes);
    m_byChapter = named<QRadioButton>(modes, modesLayout, "RadioButton4", county_texts::kByChapter);
    m_overall = named<QRadioButton>(modes, modesLayout, "RadioButton5", county_texts::kOverall);
    layout->addWidget(modes);

    auto *sourceRow = new QWidget(inputs);
    auto *sourceLayout = new QHBoxLayout(sourceRow);
    m_sourceBox = named<QCheckBox>(sourceRow, sourceLayout, "CheckBox1", county_texts::kSourceBox);
    m_sourceCode = box(sourceRow, sourceLayout, "Edit17");
    m_sourceCode->setLayoutDirection(Qt::LeftToRight);
    m_pick = named<QPushButton>(sourceRow, sourceLayout, "BitBtn1", ui::texts::kReportPick);
    // Keeps Enter from pressing the pick button when the window is a dialog.
    m_pick->setAutoDefault(false);
    m_sourceTitle = box(sourceRow, sourceLayout, "Edit18");
    layout->addWidget(sourceRow);

    // None of the three bases is checked at the start, so base() gives None until the user chooses
    // one.
    auto *bases = new QWidget(inputs);
    auto *basesLayout = new QVBoxLayout(bases);
    m_ofCredit = named<QRadioButton>(bases, basesLayout, "RadioButton1", county_texts::kRemainderOfCredit);
    m_ofAllocation = named<QRadioButton>(bases, basesLayout, "RadioButton2", county_texts::kRemainderOfAllocation);
    m_ofReceived = named<QRadioButton>(bases, basesLayout, "RadioButton3", county_texts::kRemainderOfReceived);
    layout->addWidget(bases);

    // The source-group choice of the overall mode is never shown: the provincial group is always in force.
    m_groupPanel = new QWidget(inputs);
    m_groupPanel->setObjectName(QStringLiteral("Panel2"));
    auto *groupLayout = new QHBoxLayout(m_groupPanel);
    named<QRadioButton>(m_groupPanel, groupLayout, "RadioButton6", county_texts::kProvincialGroup)->setChecked(true);
    named<QRadioButton>(m_groupPanel, groupLayout, "RadioButton7", county_texts::kOtherGroup);
    named<QRadioButton>(m_groupPanel, groupLayout, "RadioButton8", county_texts::kNationalGroup);
    m_groupPanel->hide();
    layout->addWidget(m_groupPanel);

    m_byChapter->setChecked(true);
    connect(m_byChapter, &QRadioButton::clicked, m_groupPanel, &QWidget::hide);
    // clicked comes from the user's action and not from setChecked(), so code that changes the box
    // must call tickSource() itself.
    connect(m_sourceBox, &QCheckBox::clicked, this, &BalanceByChapterWindow::tickSource);
    connect(m_pick, &QPushButton::clicked, this, &BalanceByChapterWindow::pickSource);
    auto *f1 = new QAction(this);
    f1->setShortcut(Qt::Key_F1);
    addAction(f1);
    // The shortcut belongs to the window, not to the button, so it must ask whether picking is
    // enabled; with the source box unticked F1 does nothing.
    connect(f1, &QAction::triggered, this, [this] {
        if (m_pick->isEnabled()) pickSource();
    });
    // Brings the source fields in line with the unticked box, since no click has happened yet. It
    // must come after both edits and the pick button exist, because it uses all three pointers.
    tickSource(false);

    buildInputPanel(inputs, ui::texts::kReportKeyAccept, ui::texts::kReportKeyCancel);
}

// Unticking leaves the typed code and title in place; source() ignores them while the box is off,
// and they count again once it is ticked.
void BalanceByChapterWindow::tickSource(bool ticked) {
    for (QWidget *w : std::initializer_list<QWidget *>{m_sourceCode, m_sourceTitle, m_pick}) w->setEnabled(ticked);
    paint(m_sourceCode, ticked);
    paint(m_sourceTitle, ticked);
    if (ticked) m_sourceCode->setFocus();
}

void BalanceByChapterWindow::pickSource() {
    // The list writes the chosen code and title into Edit17 and Edit18.
    pickWhileIdle({.mode = QStringLiteral("TForm10.Button26")});
}

BalanceBase BalanceByChapterWindow::base() const {
    if (m_ofCredit->isChecked()) return BalanceBase::Credit;
    if (m_ofAllocation->isChecked()) return BalanceBase::Allocation;
    if (m_ofReceived->isChecked()) return BalanceBase::Received;
    return BalanceBase::None;
}

// Three cases give no source, which the rules take as every source: the box unticked, a code that
// is no whole number, and an empty key. acceptChoices() stops the second in chapter mode, so an
// empty key is what still gets through with the box ticked.
std::optional<QString> BalanceByChapterWindow::source() const {
    if (!m_sourceBox->isChecked()) return std::nullopt;
    const std::optional<QString> key = typedCodeKey(m_sourceCode->text());
    if (!key || key->isEmpty()) return std::nullopt;
    return key;
}

// The overall mode lets any code pass, because there the code only selects a template and does not
// restrict the rows.
bool BalanceByChapterWindow::acceptChoices() {
    // In the chapter mode the source chooses the rows: a code that is no whole number names no source.
    if (m_byChapter->isChecked() && m_sourceBox->isChecked() && !typedCodeKey(m_sourceCode->text())) {
        ui::showWarning(this, texts::kUnknownSource);
        m_sourceCode->setFocus();
        return false;
    }
    return true;
}

// Each failure is shown before the empty result is returned, so the caller gets nullopt without
// the reason. The notice about counties taken as one waits until the figures are known to be good.
std::optional<ui::ReportPrint> BalanceByChapterWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    QString error, notice;
    if (m_overall->isChecked()) {
        const auto counties = BalanceByChapterRules::runOverall(db, progress, &error, &notice);
        if (!counties) {
            showDatabaseError(error);
            return std::nullopt;
        }
        const OverallPrint print = BalanceByChapterRules::overallPrint(*counties);
        if (!print.error.isEmpty()) {
            showDatabaseError(print.error);
            return std::nullopt;
        }
        if (!notice.isEmpty()) ui::showInformation(this, notice);
        // Code 2 changes only the template; the rows and parameters are the same either way. A
        // code that is no whole number gives an empty optional, which compares unequal and leads
        // to the ordinary template.
        const bool national = m_sourceBox->isChecked() && typedCodeKey(m_sourceCode->text()) == QLatin1String("2");
        return makePrint(
            countyTemplate(national ? QStringLiteral("county_overall_national") : QStringLiteral("county_overall")),
            print.rows, print.parameters);
    }
    const auto counties = BalanceByChapterRules::runChapters(db, base(), source(), progress, &error, &notice);
    if (!counties) {
        showDatabaseError(error);
        return std::nullopt;
    }
    if (!notice.isEmpty()) ui::showInformation(this, notice);
    QString baseWord;
    // With no base chosen the word stays empty and the print is still made.
    switch (base()) {
    case BalanceBase::Credit:
        baseWord = county_texts::kWordCredit;
        break;
    case BalanceBase::Allocation:
        baseWord = county_texts::kWordAllocation;
        break;
    case BalanceBase::Received:
        baseWord = county_texts::kWordReceived;
        break;
    case BalanceBase::None:
        break;
    }
    // Asks source() and not the check box, so the phrase agrees with the filter given to
    // runChapters(): a ticked box with an empty code prints the phrase for all sources.
    const QString sourcePhrase =
        source() ? county_texts::kInSource + m_sourceTitle->text() : county_texts::kInAllSources;
    return makePrint(countyTemplate(QStringLiteral("county_balance_by_chapter")),
                     BalanceByChapterRules::chapterRows(*counties),
                     {{QStringLiteral("base_word"), baseWord}, {QStringLiteral("source_phrase"), sourcePhrase}});
}

} // namespace vartash::reports

#include "moc_balance_by_chapter_window.cpp"
