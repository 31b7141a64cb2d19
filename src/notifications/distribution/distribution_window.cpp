#include "notifications/distribution/distribution_window.h"

#include "common/amount.h"
#include "db/record_cursor.h"
#include "notifications/code_lookups.h"
#include "notifications/distribution_printout.h"
#include "notifications/distribution/distribution_sums.h"
#include "notifications/notification_texts.h"
#include "report/report_preview.h"
#include "ui/caption_keys.h"
#include "ui/amount_edit.h"
#include "ui/cut_figures.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/screen_placement.h"
#include "ui/scroll_body.h"
#include "ui/code_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vartash::notifications {

using namespace Qt::StringLiterals;
using State = db::RecordCursor::State;

namespace {

const QString kFocusedCell = u"QLineEdit { background: rgb(255, 255, 166); color: black; }"_s;
const QString kPlainCell = u"QLineEdit { background: white; color: black; }"_s;
// A cell whose text the amount rule refuses, focused or not (the amount box's own colour, which a style sheet hides).
const QString kRefusedCell = u"QLineEdit { background: rgb(255, 205, 205); color: black; }"_s;
const QString kEntryStyle = u"QLineEdit { background: blue; color: yellow; }"_s;
const QString kConfirmedStyle = u"QLineEdit { background: white; color: green; }"_s;

const QString kPlan = u"barname"_s;
const QString kPlanTitle = u"onvan_barname"_s;
const QString kSource = u"manb"_s;
const QString kSourceTitle = u"onvan_manb"_s;

// The sums show their figures grouped like every amount of the program; an empty sum shows 0.
const QString kSumFormat = u"#,##0"_s;

bool isEnter(QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isF1(QEvent *event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
}

// A typed source as the rows hold it: the number it reads as, or the text as typed when it is no code (it then finds
// no source).
QString typedSource(const QString &typed) {
    return sourceCode(typed).value_or(typed);
}

// Whether a column's value is already the number `amount`, held as a number rather than as text.
bool storedAsNumber(const QVariant &stored, qint64 amount) {
    return !stored.isNull() && stored.typeId() != QMetaType::QString && amountFromVariant(stored) == amount;
}

// The grid's own sideways scroll: as wide as the grid wants where the window has room, narrower where it has not
// (then the grid scrolls, the headline and key fields above it and the chapters beside it stay where they are); always
// as tall as the grid with room for its scroll bar.
class GridScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame, frame + horizontalScrollBar()->sizeHint().height());
    }
    QSize minimumSizeHint() const override { return {kLeastWidth, sizeHint().height()}; }

    // Scrolls the grid as little as it must for `field` to show whole with a little room round it, counting the
    // scroll bar from the grid's start in either direction of reading (the toolkit's own keeps only the text cursor
    // in view, and reads the width left to right).
    void keepInView(const QWidget *field) {
        const QWidget *grid = widget();
        const QRect place(field->mapTo(grid, QPoint(0, 0)), field->size());
        const int view = viewport()->width();
        const int shown = -grid->x();
        const int margin = std::max(0, std::min(kRoom, (view - place.width()) / 2));
        int left = shown;
        if (place.left() - margin < shown)
            left = place.left() - margin;
        else if (place.right() + 1 + margin > shown + view)
            left = place.right() + 1 + margin - view;
        if (left == shown) return;
        horizontalScrollBar()->setValue(isRightToLeft() ? grid->width() - view - left : left);
    }

private:
    static constexpr int kLeastWidth = 200;
    static constexpr int kRoom = 40;
};

// Gives the rows of two grid layouts that stand side by side the same heights: each row as tall as its tallest cell
// in either. Set only where it differs, since each setting lays the grid out again.
void matchRowHeights(QGridLayout *a, QGridLayout *b) {
    const auto tallest = [](QGridLayout *grid, int row) {
        int height = 0;
        for (int column = 0; column < grid->columnCount(); ++column)
            if (QLayoutItem *item = grid->itemAtPosition(row, column); item && !item->isEmpty())
                height = std::max(height, item->sizeHint().height());
        return height;
    };
    for (int row = 0; row < std::max(a->rowCount(), b->rowCount()); ++row) {
        const int height = std::max(tallest(a, row), tallest(b, row));
        for (QGridLayout *grid : {a, b})
            if (grid->rowMinimumHeight(row) != height) grid->setRowMinimumHeight(row, height);
    }
}

} // namespace

DistributionVariant DistributionVariant::credit() {
    return {kCreditDistributionWindow,
            u"tozie_tarh"_s,
            texts::kCreditWindowTitle,
            texts::kCreditHeadline,
            texts::kCreditPrintTitle,
            u"TForm9.Button8"_s,
            u"TForm10.Button9"_s,
            true,
            true};
}

DistributionVariant DistributionVariant::allocation() {
    return {kAllocationDistributionWindow,
            u"tozie_tarh_takhsis"_s,
            QString(),
            texts::kAllocationHeadline,
            texts::kAllocationHeadline,
            u"TForm9.Button9"_s,
            u"TForm10.Button11"_s,
            false,
            false};
}

DistributionWindow::DistributionWindow(DistributionVariant variant, ui::WindowContext context, QWidget *parent)
    : RecordForm(std::move(context), parent), m_variant(std::move(variant)) {
    setObjectName(m_variant.windowName);
    setWindowTitle(m_variant.windowTitle);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (m_variant.stayOnTop) flags |= Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);

    m_rows = new db::RecordCursor(QSqlDatabase(), m_variant.table, this);
    m_rows->setOrderBy({u"ID"_s});
    setRecordCursor(m_rows);
    // The row is never stamped, and closing drops what was not saved without asking.
    setAuditStampEnabled(false);
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setAskBeforeDroppingEdits(false);
    buildLayout();
    buildCommands();
    declareStoredSums();
}

// ---------------------------------------------------------------- layout

QLineEdit *DistributionWindow::makeCell(const QString &name, const QString &column) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    m_cells.insert(column, edit);
    return edit;
}

// A typed amount: read, shown and stored by the kit's amount box; a text it refuses stops the save naming the cell.
// A negative figure is taken, as in the notification register. The grid scrolls sideways: a cell widens with its
// figure rather than cut it.
ui::AmountEdit *DistributionWindow::makeAmountCell(const QString &name, const QString &column, const QString &title) {
    auto *edit = new ui::AmountEdit(this);
    edit->setObjectName(name);
    edit->setFieldTitle(title);
    edit->setNegativeAllowed(true);
    edit->setStyleSheet(kPlainCell);
    ui::widenToFigure(edit);
    m_cells.insert(column, edit);
    return edit;
}

QPushButton *DistributionWindow::makeButton(const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void DistributionWindow::buildLayout() {
    // The body scrolls down only, on a screen too short for it; the grid of fourteen counties, wider than a small
    // screen, scrolls sideways in its own view under the headline and the key fields, beside the chapters column,
    // so that a user typing in a far county still sees which plan, source and chapter it belongs to.
    auto *frame = new QVBoxLayout(this);
    QWidget *body = ui::scrollBody(this, frame);
    auto *layout = new QVBoxLayout(body);
    m_head = new QWidget(body);
    m_head->setObjectName(u"head"_s);
    auto *headLayout = new QVBoxLayout(m_head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_head);
    auto *headline = new QLabel(m_variant.headline, this);
    headline->setObjectName(u"Label1"_s);
    headline->setStyleSheet(u"QLabel { color: red; font-weight: bold; font-size: 16pt; }"_s);
    headline->setAlignment(Qt::AlignCenter);
    headLayout->addWidget(headline);

    // Plan and source with their titles; the entry fields of the find and new-row modes lie over them.
    auto *keys = new QGridLayout;
    m_plan = makeCell(u"DBEdit144"_s, kPlan);
    ui::readCodeDigits(m_plan);
    m_planTitle = makeCell(u"DBEdit147"_s, kPlanTitle);
    m_source = makeCell(u"DBEdit145"_s, kSource);
    m_sourceTitle = makeCell(u"DBEdit146"_s, kSourceTitle);
    for (QLineEdit *title : {m_planTitle, m_sourceTitle}) {
        title->setReadOnly(true);
        title->setFocusPolicy(Qt::NoFocus);
    }
    m_plan->setToolTip(texts::kPlanHint);
    m_planEntry = new QLineEdit(this);
    ui::readCodeDigits(m_planEntry);
    m_planEntry->setObjectName(u"Edit19"_s);
    m_findSource = new QLineEdit(this);
    m_findSource->setObjectName(u"Edit7"_s);
    m_newSource = new QLineEdit(this);
    m_newSource->setObjectName(u"Edit25"_s);
    for (QLineEdit *entry : {m_planEntry, m_findSource, m_newSource}) {
        entry->hide();
        entry->installEventFilter(this);
    }
    QPushButton *planPick = makeButton(u"BitBtn16"_s, u"F1"_s);
    QPushButton *sourcePick = makeButton(u"BitBtn14"_s, u"F1"_s);
    connect(planPick, &QPushButton::clicked, this, &DistributionWindow::pickPlan);
    connect(sourcePick, &QPushButton::clicked, this, &DistributionWindow::pickSource);
    keys->addWidget(new QLabel(texts::kDistPlanLabel, this), 0, 0);
    keys->addWidget(m_plan, 0, 1);
    keys->addWidget(m_planEntry, 0, 1);
    keys->addWidget(planPick, 0, 2);
    keys->addWidget(m_planTitle, 0, 3);
    keys->addWidget(new QLabel(texts::kDistSourceLabel, this), 1, 0);
    keys->addWidget(m_source, 1, 1);
    keys->addWidget(m_findSource, 1, 1);
    keys->addWidget(m_newSource, 1, 1);
    keys->addWidget(sourcePick, 1, 2);
    keys->addWidget(m_sourceTitle, 1, 3);
    headLayout->addLayout(keys);

    // The chapters column stands still; beside it the grid: plan amount, fourteen counties, chapter sum, and the
    // totals row under them. The two keep the same row heights, so each chapter stands level with its amounts.
    m_chapters = new QFrame(body);
    m_chapters->setObjectName(u"chapters"_s);
    auto *chapters = new QGridLayout(m_chapters);
    auto *scroll = new GridScroll(body);
    scroll->setObjectName(u"gridScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_gridView = scroll;
    auto *panel = new QFrame(scroll);
    panel->setObjectName(u"Panel1"_s);
    // Never narrower than its cells: the view scrolls instead.
    panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto *grid = new QGridLayout(panel);
    for (QGridLayout *half : {chapters, grid}) {
        half->setSpacing(1);
        half->setContentsMargins(0, 0, 0, 0);
    }
    chapters->addWidget(new QLabel(texts::kHeadChapter, m_chapters), 0, 0, 1, 2);
    grid->addWidget(new QLabel(texts::kHeadPlanAmount, panel), 0, 0);
    for (int county = 1; county <= kCounties; ++county)
        grid->addWidget(new QLabel(texts::kCountyCaption.arg(county), panel), 0, county);
    grid->addWidget(new QLabel(texts::kHeadProjectsAmount, panel), 0, 1 + kCounties);
    QList<QLineEdit *> sums;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        const int row = 1 + chapter;
        const QString code = distributionChapters().at(chapter);
        auto *ordinal = new QLabel(chapterOrdinal(chapter), m_chapters);
        ordinal->setObjectName(u"chapter%1"_s.arg(chapter));
        chapters->addWidget(ordinal, row, 0);
        chapters->addWidget(new QLabel(code, m_chapters), row, 1);
        ui::AmountEdit *amount = makeAmountCell(planAmountCellName(chapter), planAmountColumn(chapter),
                                                texts::kCellTitle.arg(texts::kHeadPlanAmount, code));
        grid->addWidget(amount, row, 0);
        m_inputs << amount;
        for (int county = 1; county <= kCounties; ++county) {
            ui::AmountEdit *c = makeAmountCell(countyCellName(county, chapter), countyColumn(county, chapter),
                                               texts::kCellTitle.arg(texts::kCountyCaption.arg(county), code));
            grid->addWidget(c, row, county);
            m_inputs << c;
        }
        sums << makeCell(chapterSumCellName(chapter), chapterSumColumn(chapter));
        grid->addWidget(sums.last(), row, 1 + kCounties);
    }
    const int totalsRow = 1 + kDistributionChapters;
    chapters->addWidget(new QLabel(texts::kSumLabel, m_chapters), totalsRow, 0, 1, 2);
    sums << makeCell(kPlanTotalCell, kPlanTotalColumn);
    grid->addWidget(sums.last(), totalsRow, 0);
    for (int county = 1; county <= kCounties; ++county) {
        sums << makeCell(countyTotalCellName(county), countyTotalColumn(county));
        grid->addWidget(sums.last(), totalsRow, county);
    }
    sums << makeCell(kCountiesTotalCell, kCountiesTotalColumn);
    grid->addWidget(sums.last(), totalsRow, 1 + kCounties);
    // The sums are the window's: they follow the typed amounts and take no typing of their own; their figures line
    // up on the right as in the amount cells above them, and widen their columns as those do.
    for (QLineEdit *sum : std::as_const(sums)) {
        sum->setReadOnly(true);
        sum->setFocusPolicy(Qt::NoFocus);
        sum->setLayoutDirection(Qt::LeftToRight);
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::widenToFigure(sum);
    }
    scroll->setWidget(panel);
    m_gridPanel = panel;
    m_chapters->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The rows are matched again whenever either half is laid out anew (a font or a figure changes a height).
    m_chapters->installEventFilter(this);
    panel->installEventFilter(this);
    matchRowHeights(chapters, grid);
    auto *gridRow = new QHBoxLayout;
    m_gridRow = gridRow;
    keepChaptersApart();
    gridRow->addWidget(m_chapters, 0, Qt::AlignTop);
    gridRow->addWidget(scroll, 1, Qt::AlignTop);
    layout->addLayout(gridRow);
    layout->addStretch(1);
    // Wherever the cursor lands in the grid (Enter, Tab, a click or a check), the grid scrolls it into view.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, panel](QWidget *, QWidget *now) {
        if (now && panel->isAncestorOf(now)) scroll->keepInView(now);
    });

    // The row's fields are the form's: shown from the row, written into it as they are typed, and open for typing
    // only while there is a row. The sums follow once the form has written the typed text.
    for (QLineEdit *field : {m_plan, m_planTitle, m_source, m_sourceTitle}) bindField(field, m_cells.key(field));
    for (ui::AmountEdit *input : std::as_const(m_inputs)) {
        bindField(input, m_cells.key(input));
        input->installEventFilter(this);
        // Once per change of the amount shown (not again for the box's own regrouping); the save recomputes them
        // into the row as well.
        connect(input, &ui::AmountEdit::amountChanged, this, [this, input] {
            recomputeSums();
            colourCell(input, input->hasFocus());
        });
    }
    QList<QWidget *> typed{m_plan, m_source};
    for (ui::AmountEdit *input : std::as_const(m_inputs)) typed << input;
    for (QWidget *field : std::as_const(typed))
        addStateRule(field, [this] { return mode() == Mode::Edit && !isReadOnly() && hasRow(); });
    setEnterChain({m_inputs.cbegin(), m_inputs.cend()}, false);

    auto *bar = new QHBoxLayout;
    const struct {
        const char *name;
        QString caption;
        std::optional<Command> command;
        void (DistributionWindow::*step)();
    } buttons[] = {{"BitBtn9", texts::kSaveButton, Command::Save, nullptr},
                   {"BitBtn5", texts::kNewButton, Command::New, nullptr},
                   {"btn6", texts::kDeleteButton, Command::Delete, nullptr},
                   {"BitBtn11", texts::kFindButton, Command::Search, nullptr},
                   {"BitBtn12", texts::kPrintButton, std::nullopt, &DistributionWindow::print},
                   {"BitBtn7", u"|<"_s, std::nullopt, &DistributionWindow::firstRow},
                   {"BitBtn3", texts::kNextButton, Command::Next, nullptr},
                   {"BitBtn2", texts::kPreviousButton, Command::Previous, nullptr},
                   {"BitBtn8", u">|"_s, std::nullopt, &DistributionWindow::lastRow},
                   {"BitBtn10", texts::kExitButton, Command::Close, nullptr},
                   // The row is always open for typing: edit only puts it into its edit state.
                   {"BitBtn6", texts::kEditButton, Command::Edit, nullptr}};
    for (const auto &b : buttons) {
        QPushButton *button = makeButton(QString::fromLatin1(b.name), b.caption);
        if (b.command)
            attachButton(*b.command, button);
        else {
            connect(button, &QPushButton::clicked, this, b.step);
            ui::giveButtonItsKey(button); // "چاپ  F12"
        }
        bar->addWidget(button);
    }
    frame->addLayout(bar);
}

void DistributionWindow::buildCommands() {
    setCommandHandler(Command::Save, [this] { saveShownRow(); });
    setCommandHandler(Command::New, [this] { startNewRow(); });
    setCommandHandler(Command::Delete, [this] { deleteRow(); });
    setCommandHandler(Command::Search, [this] { startFind(); });
    setCommandHandler(Command::Next, [this] { navigate([this] { return m_rows->next(); }); });
    setCommandHandler(Command::Previous, [this] { navigate([this] { return m_rows->previous(); }); });
    setCommandHandler(Command::Edit, [this] { m_rows->edit(); });
    // The exit button and Esc close as the frame's close does, telling of a refused text first.
    setCommandHandler(Command::Close, [this] { reject(); });
    setRightsRequest(Command::Edit, std::nullopt);

    // The keys are the items of the toolbox submenu of the window's pop-up menu.
    QMenu *menu = setPopupMenu(
        u"PopupMenu1"_s,
        {{.objectName = u"N12"_s, .caption = texts::kMenuSave, .command = Command::Save, .key = Qt::Key_F2},
         {.objectName = u"N10"_s, .caption = texts::kMenuNext, .command = Command::Next, .key = Qt::Key_F3},
         {.objectName = u"N11"_s, .caption = texts::kMenuPrevious, .command = Command::Previous, .key = Qt::Key_F4},
         {.objectName = u"N13"_s, .caption = texts::kMenuNew, .command = Command::New, .key = Qt::Key_F5},
         {.objectName = {}, .caption = texts::kMenuEdit, .command = Command::Edit, .key = Qt::Key_F6},
         {.objectName = u"N8"_s, .caption = texts::kMenuDelete, .command = Command::Delete, .key = Qt::Key_F7},
         {.objectName = {}, .caption = texts::kMenuChange, .command = Command::Save, .key = Qt::Key_F8},
         {.objectName = u"N20"_s, .caption = texts::kMenuFind, .command = Command::Search, .key = Qt::Key_F9},
         {.objectName = {},
          .caption = texts::kMenuFirst,
          .action = [this] { firstRow(); },
          .key = Qt::SHIFT | Qt::Key_F3},
         {.objectName = {},
          .caption = texts::kMenuLast,
          .action = [this] { lastRow(); },
          .key = Qt::SHIFT | Qt::Key_F4},
         {.objectName = {}, .caption = texts::kMenuNextPage, .command = Command::Next, .key = Qt::ALT | Qt::Key_F3},
         {.objectName = {},
          .caption = texts::kMenuPreviousPage,
          .command = Command::Previous,
          .key = Qt::ALT | Qt::Key_F4},
         {.objectName = {},
          .caption = texts::kMenuReorganise,
          .action = [this] { navigate([this] { return m_rows->refresh(); }); },
          .key = Qt::Key_F11},
         {.objectName = {}, .caption = texts::kSearchItem, .command = Command::Search, .key = Qt::CTRL | Qt::Key_F9},
         {.objectName = u"N1"_s, .caption = texts::kMenuExit, .command = Command::Close, .key = Qt::Key_Escape}});
    QMenu *toolbox = menu->addMenu(texts::kToolbox);
    for (QAction *action : menu->actions()) {
        if (action == toolbox->menuAction()) continue;
        menu->removeAction(action);
        toolbox->addAction(action);
    }
}

// ---------------------------------------------------------------- showing and sums

void DistributionWindow::showEvent(QShowEvent *event) {
    const bool opening = !event->spontaneous();
    if (opening && !m_rows->isOpen()) m_rows->setDatabase(context().perYear());
    RecordForm::showEvent(event);
    if (!opening) return;
    m_entry = EntryMode::Browse;
    showEntryFields(EntryMode::Browse);
    if (!isReadOnly()) setMode(Mode::Edit);
    recomputeSums(); // shown from the start, also over an empty table
    // As wide as the grid of fourteen counties where the screen has room for it, centred; it scrolls only on a
    // screen too small for it.
    ui::sizeToFields(this);
    ui::placeOnScreen(this, ui::Placement::Centre);
    if (m_variant.focusPlanOnShow) m_plan->setFocus(Qt::OtherFocusReason);
    scrollToGridStart();
}

// The grid's view ends short of the chapters column by two digits' width: a figure the view's edge cuts ends at that
// edge, and so close to the chapter's code it would read on into it as one number ("-1,…10100").
void DistributionWindow::keepChaptersApart() {
    const int apart = 2 * QFontMetrics(font()).horizontalAdvance(u'0');
    if (m_gridRow->spacing() != apart) m_gridRow->setSpacing(apart);
}

void DistributionWindow::changeEvent(QEvent *event) {
    RecordForm::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_gridRow) keepChaptersApart();
}

// A refused text keeps its colour whether the cell has the focus or not.
void DistributionWindow::colourCell(ui::AmountEdit *cell, bool focused) {
    const QString &sheet = !cell->hasValidAmount() ? kRefusedCell : focused ? kFocusedCell : kPlainCell;
    if (cell->styleSheet() != sheet) cell->setStyleSheet(sheet);
}

// Every showing starts at the grid's beginning (its right edge, with the chapters and the field captions), wherever
// the focus walked the scrolled body when the cells were closed at the last exit.
void DistributionWindow::scrollToGridStart() {
    for (const QString &name : {u"bodyScroll"_s, u"gridScroll"_s}) {
        auto *scroll = findChild<QScrollArea *>(name);
        if (!scroll) continue;
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->minimum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
    }
}

bool DistributionWindow::hasRow() const {
    return m_rows->isOpen() && (m_rows->position() >= 0 || m_rows->state() == State::Insert);
}

bool DistributionWindow::isAvailable(Command command) const {
    switch (command) {
    case Command::Delete:
        // Asked on an empty table too, which is told there is no row.
        return m_rows->isOpen() && !isReadOnly();
    case Command::Edit:
        return m_rows->isOpen() && !isReadOnly() && m_entry == EntryMode::Browse && m_rows->position() >= 0;
    default:
        return RecordForm::isAvailable(command);
    }
}

// A cell counts the figure it holds after its check; a text it refuses is never stored, and counts what the cell
// held before it.
DistributionSums DistributionWindow::cellSums() const {
    return computeDistributionSums([this](const QString &column) {
        const auto *cell = qobject_cast<const ui::AmountEdit *>(m_cells.value(column));
        return cell ? cell->checkedAmount() : qint64(0);
    });
}

// The sums the row stores are worked out again from its stored amounts whenever it is written.
void DistributionWindow::declareStoredSums() {
    QStringList countyTotals;
    QStringList planAmounts;
    for (int county = 1; county <= kCounties; ++county) countyTotals << countyTotalColumn(county);
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        QStringList counties;
        for (int county = 1; county <= kCounties; ++county) counties << countyColumn(county, chapter);
        addRowTotal({chapterSumColumn(chapter), counties, {}, sumTitle(chapterSumColumn(chapter))});
        planAmounts << planAmountColumn(chapter);
    }
    for (int county = 1; county <= kCounties; ++county) {
        QStringList chapters;
        for (int chapter = 0; chapter < kDistributionChapters; ++chapter) chapters << countyColumn(county, chapter);
        addRowTotal({countyTotalColumn(county), chapters, {}, sumTitle(countyTotalColumn(county))});
    }
    addRowTotal({kCountiesTotalColumn, countyTotals, {}, sumTitle(kCountiesTotalColumn)});
    addRowTotal({kPlanTotalColumn, planAmounts, {}, sumTitle(kPlanTotalColumn)});
}

void DistributionWindow::recomputeSums() {
    if (m_summing) return;
    QScopedValueRollback summing(m_summing, true);
    const DistributionSums sums = cellSums();
    QList<QPair<QString, qint64>> values;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter)
        values.append({chapterSumColumn(chapter), sums.chapterSums[size_t(chapter)]});
    for (int county = 1; county <= kCounties; ++county)
        values.append({countyTotalColumn(county), sums.countyTotals[size_t(county - 1)]});
    values.append({kCountiesTotalColumn, sums.countiesTotal});
    values.append({kPlanTotalColumn, sums.planTotal});
    // A row being edited keeps the sums of the moment it is stored; a row only viewed keeps its stored sums, and the
    // blank row of the find and new-row modes is never changed by them.
    const bool editing =
        m_entry == EntryMode::Browse && (m_rows->state() == State::Edit || m_rows->state() == State::Insert);
    for (const auto &[column, sum] : values) {
        // A sum its column cannot hold is shown in full and kept from the row: the save refuses it by name.
        const auto wide = std::find_if(sums.tooWide.cbegin(), sums.tooWide.cend(),
                                       [&column](const WideSum &w) { return w.column == column; });
        const QString text = wide != sums.tooWide.cend() ? wide->figure : formatAmount(sum, kSumFormat);
        QLineEdit *cell = m_cells.value(column);
        if (cell->text() != text) cell->setText(text);
        if (editing && wide == sums.tooWide.cend() && !storedAsNumber(m_rows->value(column), sum))
            m_rows->setValue(column, sum);
    }
}

// A sum of typed amounts with more digits than its column holds would be refused by the database with the whole
// row: the save stops first, naming the sum.
bool DistributionWindow::validate() {
    const DistributionSums sums = cellSums();
    if (sums.tooWide.isEmpty()) return true;
    const WideSum &wide = sums.tooWide.first();
    ui::showWarning(this, texts::kSumTooWide.arg(sumTitle(wide.column), wide.figure));
    return false;
}

// Every amount of the row is stored as the number its cell shows (a figure an earlier version kept as text too);
// the sums follow them.
void DistributionWindow::beforePost() {
    for (ui::AmountEdit *input : std::as_const(m_inputs)) {
        const QString column = m_cells.key(input);
        if (input->text().isEmpty()) {
            if (!m_rows->value(column).isNull()) m_rows->setValue(column, QVariant());
        } else if (!storedAsNumber(m_rows->value(column), input->amount())) {
            m_rows->setValue(column, input->amount());
        }
    }
    recomputeSums();
}

// Leaving drops what was not saved, as it always has; a text a cell refused goes with it, and the user is told
// which, while the cells still show it.
void DistributionWindow::tellRefusedTextsDropped() {
    QStringList lines;
    for (const ui::AmountEdit *input : std::as_const(m_inputs)) {
        if (input->isEnabled() && !input->hasValidAmount())
            lines << texts::kRefusedCellNotStored.arg(input->fieldTitle(), input->typedText(), input->refusal());
    }
    if (lines.isEmpty()) return;
    lines << (m_rows->state() == State::Insert ? texts::kNewRowNotStored : texts::kStoredRowUnchanged);
    ui::showInformation(this, lines.join(u'\n'));
}

void DistributionWindow::reject() {
    tellRefusedTextsDropped();
    RecordForm::reject();
}

void DistributionWindow::closeEvent(QCloseEvent *event) {
    tellRefusedTextsDropped();
    RecordForm::closeEvent(event);
}

// ---------------------------------------------------------------- keyboard

bool DistributionWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::LayoutRequest && m_gridPanel && (watched == m_chapters || watched == m_gridPanel)) {
        matchRowHeights(qobject_cast<QGridLayout *>(m_chapters->layout()),
                        qobject_cast<QGridLayout *>(m_gridPanel->layout()));
        // The view is as tall as the grid: it follows a grid grown taller.
        m_gridView->updateGeometry();
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *amount = qobject_cast<ui::AmountEdit *>(watched); amount && m_inputs.contains(amount)) {
        if (event->type() == QEvent::FocusIn) colourCell(amount, true);
        if (event->type() == QEvent::FocusOut) colourCell(amount, false);
        return RecordForm::eventFilter(watched, event); // Enter walks the grid
    }
    const bool planField = edit == m_plan || edit == m_planEntry;
    const bool sourceField = edit == m_source || edit == m_findSource || edit == m_newSource;
    if ((planField || sourceField) && isF1(event)) {
        planField ? pickPlan() : pickSource();
        return true;
    }
    if ((planField || sourceField) && isEnter(event)) {
        if (edit == m_plan) {
            lookUpPlan();
            if (!m_planTitle->text().isEmpty()) m_source->setFocus(Qt::TabFocusReason);
        } else if (edit == m_source) {
            lookUpSource();
            if (!m_sourceTitle->text().isEmpty()) m_inputs.first()->setFocus(Qt::TabFocusReason);
        } else if (edit == m_planEntry && !edit->text().isEmpty()) {
            colourEntryFields(true);
            (m_entry == EntryMode::NewRow ? m_newSource : m_findSource)->setFocus(Qt::TabFocusReason);
        } else if (edit == m_findSource && !m_planEntry->text().isEmpty() && !edit->text().isEmpty()) {
            findRow();
        } else if (edit == m_newSource && !m_planEntry->text().isEmpty() && !edit->text().isEmpty()) {
            locateOrCreate();
        }
        return true;
    }
    return RecordForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lookups and pick lists

void DistributionWindow::lookUpPlan() {
    const std::optional<QString> title = planTitle(context().perYear(), m_plan->text());
    if (title) {
        m_planTitle->setText(*title);
        return;
    }
    m_plan->clear();
    m_planTitle->clear();
    ui::showWarning(this, texts::kNoSuchRecord);
}

void DistributionWindow::lookUpSource() {
    const std::optional<QString> code = sourceCode(m_source->text());
    const std::optional<QString> title = code ? sourceTitle(context().perYear(), *code) : std::nullopt;
    if (title) {
        // The row keeps the code it was found by ("۰۲" is source 2, stored and found as "2").
        if (m_source->text() != *code) m_source->setText(*code);
        m_sourceTitle->setText(*title);
        return;
    }
    m_planTitle->clear();
    m_sourceTitle->clear();
    ui::showWarning(this, texts::kNoSuchRecord);
}

void DistributionWindow::pickPlan() {
    if (!context().registry) return;
    ui::WidgetPickTarget target(this, m_rows);
    ui::askPickList(*context().registry, {.mode = m_variant.planPickMode, .target = &target});
}

void DistributionWindow::pickSource() {
    if (!context().registry) return;
    ui::WidgetPickTarget target(this, m_rows);
    target.setAction(u"Button24"_s, [this] { pickedSource(); });
    ui::askPickList(*context().registry, {.mode = m_variant.sourcePickMode, .target = &target});
}

// Only the new-row mode finds or adds a row for a picked source; elsewhere it is the source of what is shown.
void DistributionWindow::pickedSource() {
    const QString code = m_newSource->text();
    if (m_entry == EntryMode::NewRow) {
        locateOrCreate();
    } else if (m_entry == EntryMode::Find) {
        m_newSource->clear();
        m_findSource->setText(code);
        m_findSource->setFocus(Qt::OtherFocusReason);
    } else {
        m_newSource->clear();
        m_source->setText(code);
        lookUpSource();
    }
}

// ---------------------------------------------------------------- entry modes

void DistributionWindow::showEntryFields(EntryMode mode) {
    const bool entering = mode != EntryMode::Browse;
    m_plan->setVisible(!entering);
    m_source->setVisible(!entering);
    m_planEntry->setVisible(entering);
    m_findSource->setVisible(mode == EntryMode::Find);
    m_newSource->setVisible(mode == EntryMode::NewRow);
}

void DistributionWindow::colourEntryFields(bool confirmedPlan) {
    m_planEntry->setStyleSheet(confirmedPlan ? kConfirmedStyle : kEntryStyle);
    if (!confirmedPlan) m_findSource->setStyleSheet(kEntryStyle);
}

void DistributionWindow::setEntryMode(EntryMode mode) {
    // The blank row shows an empty grid; it is never stored. A changed row is stored by the append, through the
    // form's save path.
    m_entry = mode;
    const bool blankShown = m_rows->state() == State::Insert && !m_rows->isModified();
    if (!isReadOnly() && !blankShown && !m_rows->append()) {
        m_entry = EntryMode::Browse;
        return;
    }
    showEntryFields(mode);
    for (QLineEdit *entry : {m_planEntry, m_findSource, m_newSource}) entry->clear();
    colourEntryFields(false);
    m_newSource->setStyleSheet(kEntryStyle);
    m_planEntry->setFocus(Qt::OtherFocusReason);
    updateCommandStates();
}

void DistributionWindow::leaveEntryMode() {
    if (m_entry == EntryMode::Browse) return;
    m_entry = EntryMode::Browse;
    if (m_rows->state() == State::Insert) m_rows->cancel();
    showEntryFields(EntryMode::Browse);
    updateCommandStates();
}

void DistributionWindow::startFind() {
    leaveEntryMode();
    if (!amountsReadable()) return;
    setEntryMode(EntryMode::Find);
}

void DistributionWindow::findRow() {
    if (m_rows->state() == State::Insert) m_rows->cancel();
    const int found = m_rows->find({{kPlan, m_planEntry->text()}, {kSource, typedSource(m_findSource->text())}});
    if (found >= 0) {
        m_entry = EntryMode::Browse;
        showEntryFields(EntryMode::Browse);
        m_rows->moveTo(found);
        updateCommandStates();
        return;
    }
    if (!isReadOnly()) m_rows->append();
    ui::showWarning(this, texts::kFindNotFound);
    for (QLineEdit *entry : {m_planEntry, m_findSource}) entry->clear();
    colourEntryFields(false);
    m_planEntry->setFocus(Qt::OtherFocusReason);
}

void DistributionWindow::startNewRow() {
    leaveEntryMode();
    tellRefusedTextsDropped();
    m_rows->cancel();
    // The check of the plan shown: a plan whose first county amount is still empty asks for the plan.
    if (m_rows->isOpen() && m_rows->locate(kPlan, m_plan->text())) {
        if (m_cells.value(countyColumn(1, 0))->text().isEmpty())
            ui::showWarning(this, texts::kEnterPlan);
        else
            ui::showPleaseWait(context().registry, this);
    }
    setEntryMode(EntryMode::NewRow);
}

void DistributionWindow::locateOrCreate() {
    if (m_rows->state() == State::Insert) m_rows->cancel();
    const QString plan = m_planEntry->text();
    const QString source = typedSource(m_newSource->text());
    m_entry = EntryMode::Browse;
    showEntryFields(EntryMode::Browse);
    const int found = m_rows->find({{kPlan, plan}, {kSource, source}});
    if (found >= 0) {
        m_rows->moveTo(found);
    } else if (m_rows->append()) {
        m_plan->setText(plan);
        m_source->setText(source);
        lookUpPlan();
        lookUpSource();
    }
    updateCommandStates();
    m_inputs.first()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- writes and moves

// A cell whose text the amount rule refuses keeps the window on its row: the message names the cell, the focus goes
// there, and nothing is stored or left behind unseen (the refused text never reached the row). So does a sum too
// wide for its column.
bool DistributionWindow::amountsReadable() {
    for (ui::AmountEdit *input : std::as_const(m_inputs)) {
        if (input->isEnabled() && !input->checkAmount()) return false;
    }
    return validate();
}

// A move leaves an entry mode and stores a pending edit through the save path first; an amount that does not read
// keeps the window on its row with the edit.
bool DistributionWindow::navigate(const std::function<bool()> &move) {
    leaveEntryMode();
    if (!amountsReadable()) return false;
    return move();
}

void DistributionWindow::firstRow() {
    navigate([this] { return m_rows->first(); });
}

void DistributionWindow::lastRow() {
    navigate([this] { return m_rows->last(); });
}

// The save stores the row and then shows the first row of its plan and source.
void DistributionWindow::saveShownRow() {
    leaveEntryMode();
    const QString plan = m_plan->text();
    const QString source = m_source->text();
    if (!save()) return;
    const int first = m_rows->find({{kPlan, plan}, {kSource, source}});
    if (first >= 0) m_rows->moveTo(first);
}

void DistributionWindow::deleteRow() {
    leaveEntryMode();
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (m_rows->isEmpty() || m_rows->position() < 0) {
        ui::showWarning(this, texts::kNoOtherRecord);
        return;
    }
    m_rows->cancel();
    m_rows->remove();
    updateCommandStates();
}

void DistributionWindow::print() {
    leaveEntryMode();
    if (!amountsReadable()) return;
    // A pending edit is stored (through the save path) before its row is printed.
    const bool pending = m_rows->state() == State::Edit || m_rows->state() == State::Insert;
    if (pending && !m_rows->refresh()) return;
    if (m_rows->position() < 0) return;
    const QVariant printed = m_rows->identity();
    QString error;
    const std::optional<DistributionPrint> page =
        distributionPrint(context().perYear(), *m_rows, m_variant.printTitle, &error);
    if (!page) {
        ui::showWarning(this, error);
        return;
    }
    if (context().preview)
        context().preview(page->reportTemplate, page->data, this);
    else
        report::ReportPreview::preview(page->reportTemplate, page->data, this);
    // Back on the printed row, read anew.
    m_rows->refresh();
    const int row = m_rows->find({{u"ID"_s, printed}});
    if (row >= 0) m_rows->moveTo(row);
}

} // namespace vartash::notifications

#include "moc_distribution_window.cpp"
