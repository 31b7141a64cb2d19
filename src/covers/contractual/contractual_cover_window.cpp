/*
 * Puts together the entry window for a contractual payment sheet and wires its widgets to one
 * record. The widgets must be built before the Enter order, because the latter looks them up by
 * column in m_fields. A change to the record comes back through the cursor's fieldChanged signal,
 * which notes in m_staleInputs the kinds of input changed since the sheet was read, while Enter
 * runs the computing sequences on the way from field to field. Both printouts first ask
 * sheetForPrint for the figures and stop when it gives none. The remaining commands hand the
 * sheet's values to other windows through m_cover.registry, which may be null.
 */
#include "covers/contractual/contractual_cover_window.h"

#include "covers/clearance/clearance_sheet.h"
#include "covers/clearance/clearance_window.h"
#include "covers/cover_lookups.h"
#include "covers/cover_searches.h"
#include "covers/deduction_letters/deduction_letters_window.h"

#include "common/amount.h"
#include "db/condition.h"
#include "covers/contractual/cheque_date.h"
#include "covers/contractual/cover_texts.h"
#include "covers/contractual/contractual_cover_print_window.h"
#include "covers/contractual/payment_order.h"
#include "covers/contractual/previous_work.h"
#include "covers/contractual/sheet_formulas.h"
#include "covers/contractual/sliding_notice.h"
#include "report/report_preview.h"
#include "ui/amount_edit.h"
#include "ui/code_box.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"
#include "ui/report_window.h"
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <utility>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// A stored percentage at two decimals, as "##.##" shows it; a text that is no number, or a figure too large for
// the pattern, shows as it stands rather than as nothing.
QString shownPercent(const QVariant &value) {
    bool ok = false;
    const double percent = value.toDouble(&ok);
    return ok && percentHundredths(percent) ? percentText(percent) : value.toString();
}

// Deduction amounts in the window's top-to-bottom order; Up and Down move along it.
const QStringList kDeductionOrder = {u"10vaj_zaman"_s,
                                     u"5vaj_zaman"_s,
                                     u"5malyat"_s,
                                     u"6beme"_s,
                                     u"pish_pardakht_sanavate"_s,
                                     u"pish_pardakht_jary"_s,
                                     u"alahesab_jary"_s,
                                     u"alahesab_sanavati"_s,
                                     u"tamin_ajtamai"_s,
                                     u"jareme_dirkard"_s,
                                     u"seporde_movagat"_s,
                                     u"bedehi"_s,
                                     u"bedehi2"_s,
                                     u"bedehi3"_s};
// The position in this list pairs a title with its debt: index 0 belongs to bedehi, 1 to bedehi2
// and 2 to bedehi3. buildWindow relies on that order when it sets each title beside its amount, so
// the entries can't be rearranged on their own.
const QStringList kDebtTitles = {u"onvan_bedehi1"_s, u"onvan_bedehi2"_s, u"onvan_bedehi3"_s};

// Fields the lock disables besides the deduction column and the debt titles.
const QStringList kLockSet = {u"k_g"_s,
                              u"garardad"_s,
                              u"tarh"_s,
                              u"onvan_tarh"_s,
                              u"proje"_s,
                              u"onvan_proje"_s,
                              u"havale"_s,
                              u"tarikh"_s,
                              u"sorat_vazyat"_s,
                              u"afzode"_s,
                              u"shomare_sorat_vazyat"_s,
                              u"kol_karkard_vazyat"_s,
                              u"kol_karkard_gabli"_s,
                              u"mablag_navije"_s,
                              u"5beme_karfarma"_s,
                              u"kasr_p_sanavati"_s,
                              u"jam_kol_sorat_vazyat"_s,
                              u"cod_tamin_atbar"_s,
                              u"fasl_pardakht"_s,
                              u"cod_manb1"_s,
                              u"cod_manb2"_s,
                              u"cod_manb3"_s,
                              u"vaziat_proje"_s,
                              u"darsad_pardakhti_p_p"_s,
                              u"darsad_pardakhti_p_p_s"_s,
                              u"mande_e_p_feli"_s,
                              u"mande_e_p_ghabli"_s,
                              u"afzode2"_s,
                              u"jam_kosorat"_s,
                              u"mablag_gabel_pardakht"_s,
                              u"10vajh_zaman_asnad"_s,
                              u"5vajh_zaman_asnad"_s,
                              u"6beme_asnad"_s};

// Fields coloured while they have the focus.
const QStringList kColourSet = {u"k_g"_s,
                                u"garardad"_s,
                                u"havale"_s,
                                u"tarikh"_s,
                                u"shomare_sorat_vazyat"_s,
                                u"kol_karkard_vazyat"_s,
                                u"onvan_bedehi1"_s,
                                u"onvan_bedehi2"_s,
                                u"onvan_bedehi3"_s,
                                u"10vajh_zaman_asnad"_s,
                                u"5vajh_zaman_asnad"_s,
                                u"6beme_asnad"_s,
                                u"darsad_pardakhti_p_p"_s,
                                u"darsad_pardakhti_p_p_s"_s,
                                u"vaziat_proje"_s,
                                u"cod_tamin_atbar"_s,
                                u"fasl_pardakht"_s,
                                u"afzode2"_s};

} // namespace

// The base class is initialised before the members, so RecordForm reads the context while it is
// still whole; only afterwards is it moved into m_cover. From then on the parameter must not be
// used, and the code here goes through m_cover. Both cursors start on a default QSqlDatabase,
// which is not a valid connection, and are children of the window, so they are deleted with it.
ContractualCoverWindow::ContractualCoverWindow(CoverContext context, QWidget *parent)
    : RecordForm(context, parent), m_cover(std::move(context)),
      m_sheets(new db::RecordCursor(QSqlDatabase(), u"rokesh_peymani"_s, this)),
      m_contracts(new db::RecordCursor(QSqlDatabase(), u"gharardadha"_s, this)), m_notice(new SlidingNotice(this)) {
    setObjectName(kContractualCoverWindow);
    setWindowTitle(texts::kWindowCaption);
    m_deductionOrder = kDeductionOrder;
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    m_sheets->setOrderBy({u"ID"_s});
    m_contracts->setOrderBy({u"garardad"_s, u"k_g"_s});
    // The contracts are a source to look up from here; the record this window edits is the one in
    // m_sheets, which is handed to the form below.
    m_contracts->setReadOnly(true);
    setRecordCursor(m_sheets);
    // The save command writes the stamp itself: the computations' posts leave it as it was.
    setAuditStampEnabled(false);
    setStayInEditAfterSave(true);
    // New, Delete and Search are registered without a rights request of their own, unlike Edit
    // further down.
    setRightsRequest(Command::New, std::nullopt);
    setRightsRequest(Command::Delete, std::nullopt);
    setRightsRequest(Command::Search, std::nullopt);
    // The buttons, the panel's save button and Enter in the date box all go through run(), so a
    // command's behaviour is changed here once and not at each place that starts it.
    setCommandHandler(Command::Save, [this] { saveCommand(); });
    setCommandHandler(Command::Edit, [this] { editCommand(); });
    setCommandHandler(Command::New, [this] { startNewSheet(); });
    setCommandHandler(Command::Delete, [this] { deleteCommand(); });
    setCommandHandler(Command::Search, [this] {
        // The signal goes out before the registry is tested, so a listener hears of the request
        // even when there is no registry to open the search window with.
        emit searchWindowRequested();
        if (m_cover.registry)
            m_cover.registry->open(kContractualSearch,
                                   {false, false, {{ui::searchkeys::kMode, kContractualSearch}}, this});
    });
    // Edit is asked for under the Insert right, so a change to who holds Insert also changes who
    // may edit sheets here.
    setRightsRequest(Command::Edit, ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
    // The prompt is held as a function and not called directly, so that another source of answers
    // can take its place without touching the code that asks.
    askAmount = [this](const QString &caption, const QString &prompt) { return ui::askText(this, caption, prompt); };
    // The order of these two calls matters: buildEnterOrder finds its widgets in m_fields and uses
    // m_initialAmount, and both are filled by buildWindow. Called the other way round, it would
    // find no fields to link.
    buildWindow();
    buildEnterOrder();
    // The sheet's figures made of its own columns follow them as they are typed and are worked out again whenever it
    // is written, whatever wrote them, so that none ever stands apart from the figures it is made of.
    for (const RowFormula &formula : sheetFormulas()) addRowTotal({formula});
    // focusChanged belongs to the application, so this runs for focus moves in other windows as
    // well, and either pointer may be null when focus enters or leaves the program. The connection
    // is kept in m_focusWatch because the destructor has to cut it before the fields go.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        recolourFocus(now);
        inputLeft(old, now);
    });
    connect(m_sheets, &db::RecordCursor::currentChanged, this, [this] {
        m_panelFigures.clear(); // they were computed for the sheet left
        m_staleInputs = 0;      // a sheet read holds the figures it was stored with
        updateNavigation();
    });
    // Reloading the rows is treated like moving to another sheet: figures held for the panel and
    // marks of changed inputs both refer to values that the reload may have replaced.
    connect(m_sheets, &db::RecordCursor::rowsReloaded, this, [this] {
        m_panelFigures.clear();
        m_staleInputs = 0;
        updateNavigation();
    });
    // A figure written since the panel computed it, by the user or a computation, is the one the row keeps.
    connect(m_sheets, &db::RecordCursor::fieldChanged, this, [this](const QString &field) {
        m_panelFigures.remove(field);
        // The marks are bits that add up until the next sheet is read or the rows are reloaded.
        // Changing the statement type and then the current percentage leaves StaleType and
        // StaleRates both set. Cumulative and previous work share one bit, as do the two
        // percentages, so the bit does not tell which of the pair changed.
        if (field == sheetcol::statementType) m_staleInputs |= StaleType;
        if (field == sheetcol::valueAddedTaxApplies) m_staleInputs |= StaleValueAddedTax;
        if (field == sheetcol::projectStatus) m_staleInputs |= StaleStatus;
        if (field == sheetcol::cumulativeWork || field == sheetcol::previousWork) m_staleInputs |= StaleGross;
        if (field == sheetcol::currentPercent || field == sheetcol::priorPercent) m_staleInputs |= StaleRates;
    });
    // Nothing in the window has the focus yet, so the colours are set once for that state instead
    // of waiting for the first focus change.
    recolourFocus(nullptr);
}

// Child widgets are deleted by the QWidget destructor, which runs after this class's own members
// are gone. A signal reaching one of the window's lambdas at that point would read destroyed
// members, which is why the connections are cut here, while everything still exists. findChildren
// searches the whole tree, so fields nested in the group boxes are covered too.
ContractualCoverWindow::~ContractualCoverWindow() {
    // The fields go before this object does; focus changes while they go must not reach them.
    disconnect(m_focusWatch);
    // Nor what the fields signal as the window is hidden on its way out (a type typed into its list is chosen as the
    // list loses the focus): no computation runs on a window half taken down.
    for (QWidget *w : findChildren<QWidget *>()) w->disconnect(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Building

QWidget *ContractualCoverWindow::field(const QString &column, bool amount) {
    // Creates the editor for one column: an amount box, the date box for tarikh, or a plain line.
    // Whichever it is, it gets the column as its object name, is bound to the record and is
    // entered in m_fields, where the Enter order, the lock set and the colour set find it by
    // column. A second call for the same column would create a second widget and replace the first
    // in m_fields, so a caller that may meet an existing field has to look there first.
    QLineEdit *edit = nullptr;
    if (amount) {
        auto *a = new ui::AmountEdit(this);
        a->setNegativeAllowed(true);
        if (texts::kAmountNames.contains(column)) a->setFieldTitle(texts::kAmountNames.value(column));
        edit = a;
    } else if (column == u"tarikh"_s) {
        // The remittance date is read by the date rule and stored as "yy/mm/dd"; a refusal names the box.
        auto *date = new ui::PersianDateEdit(this);
        date->setFieldTitle(ui::fieldTitleFromLabel(texts::kColumnLabels.value(column)));
        edit = date;
    } else {
        edit = new QLineEdit(this);
    }
    edit->setObjectName(column);
    // The cheque's column is found from the date's own name: for t_chek_bime, sliced(2) drops the
    // first two characters and leaves chek_bime, whose label then goes into the title. A new
    // cheque date must therefore be named "t_" plus its cheque's column.
    FieldOptions options;
    // A cheque's date box is named with its cheque, since the three date boxes share one caption.
    if (column.startsWith(u"t_chek_"_s))
        options.title = chequeDateTitle(texts::kDateLabel, texts::kColumnLabels.value(column.sliced(2)));
    if (column == sheetcol::currentPercent || column == sheetcol::priorPercent)
        options.shownText = shownPercent; // a percentage stored with more decimals shows as every percentage does
    bindField(edit, column, options);
    // A percentage typed in Persian digits is stored as the number it is, not as a text beside the numbers.
    if (options.shownText) ui::readCodeDigits(edit);
    m_fields.insert(column, edit);
    return edit;
}

// Gives null both for a column with no entry in m_fields and for one whose widget is not a line
// edit, such as the combo box of sorat_vazyat. Callers may skip the test only for a field they
// know to have been built as a line.
QLineEdit *ContractualCoverWindow::lineFor(const QString &column) const {
    return qobject_cast<QLineEdit *>(m_fields.value(column));
}

// Enter moves from field to field in this window. An auto-default button could take that key press
// for itself and run its command, so the property is switched off for every button made here.
QPushButton *ContractualCoverWindow::button(const QString &objectName, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

// Creates all widgets in one pass, group by group from top to bottom. The lock and colour sets are
// gathered at the very end, since they are read from m_fields and would lack any field created
// after them.
void ContractualCoverWindow::buildWindow() {
    // The sheet's fields are taller than a small screen: they scroll, the command bar stays in view.
    auto *frame = new QVBoxLayout(this);
    auto *outer = new QVBoxLayout(ui::scrollBody(this, frame));
    // Places a caption in one cell and the column's widget in the next. A widget already in
    // m_fields is placed as it is, which is how the combo boxes made beforehand for sorat_vazyat
    // and afzode get into the grid; the amount flag has no effect for them. Other columns get
    // their editor from field().
    const auto labelled = [this](QGridLayout *grid, int row, int col, const QString &column, bool amount) {
        grid->addWidget(new QLabel(texts::kColumnLabels.value(column), this), row, col);
        QWidget *w = m_fields.contains(column) ? m_fields.value(column) : field(column, amount);
        grid->addWidget(w, row, col + 1);
        return w;
    };

    // Header: the contract, the remittance and the line scope.
    auto *header = new QGroupBox(this);
    auto *h = new QGridLayout(header);
    labelled(h, 0, 0, u"k_g"_s, false);
    labelled(h, 0, 2, u"garardad"_s, false);
    m_newCode = new QLineEdit(this);
    m_newCode->setObjectName(u"newContractCode"_s);
    m_newContract = new QLineEdit(this);
    m_newContract->setObjectName(u"newContractNumber"_s);
    // These two boxes go into the cells that already hold the k_g and garardad fields, (0,1) and
    // (0,3). A grid lets widgets share a cell, and they would lie over each other if both were
    // visible, so their visibility has to be managed; showHeaderBoxes at the end of the build sets
    // the starting state.
    h->addWidget(m_newCode, 0, 1);
    h->addWidget(m_newContract, 0, 3);
    // The two boxes are not in m_fields, so buildEnterOrder cannot give them the event filter as
    // it does for the bound fields; they get it here.
    m_newCode->installEventFilter(this);
    m_newContract->installEventFilter(this);
    labelled(h, 1, 0, u"tarh"_s, false);
    h->addWidget(field(u"onvan_tarh"_s, false), 1, 2, 1, 2);
    labelled(h, 2, 0, u"proje"_s, false);
    h->addWidget(field(u"onvan_proje"_s, false), 2, 2, 1, 2);
    labelled(h, 3, 0, u"havale"_s, false);
    labelled(h, 3, 2, u"tarikh"_s, false);
    m_projectScope = new QRadioButton(texts::kProjectScope, this);
    m_projectScope->setObjectName(u"projectScope"_s);
    m_contractScope = new QRadioButton(texts::kContractScope, this);
    m_contractScope->setObjectName(u"contractScope"_s);
    // The two radio buttons exclude each other because they end up with the same parent, the
    // header box. Moving one of them to another group box would let both be checked.
    h->addWidget(m_projectScope, 4, 0);
    h->addWidget(m_contractScope, 4, 1);
    // Of the pair one signals each change of scope.
    connect(m_contractScope, &QRadioButton::toggled, this, [this] {
        // toggled fires for a change made by code as well as for a click. While m_settingScope is
        // true the change is not taken as the user's choice and lineScopeChosen is not run.
        if (!m_settingScope) lineScopeChosen();
    });
    m_count = new QLabel(this);
    m_count->setObjectName(u"recordCount"_s);
    h->addWidget(m_count, 4, 2, 1, 2);
    outer->addWidget(header);

    // The statement and its figures.
    auto *statement = new QGroupBox(this);
    auto *s = new QGridLayout(statement);
    m_statementType = new QComboBox(this);
    m_statementType->setObjectName(u"sorat_vazyat"_s);
    m_statementType->setEditable(true);
    m_statementType->addItems(statementTypeList());
    m_statementType->setMaxVisibleItems(15);
    bindField(m_statementType, u"sorat_vazyat"_s);
    // The entry must be made before labelled() is called for this column below; otherwise
    // labelled() would create a plain line edit and bind that one too.
    m_fields.insert(u"sorat_vazyat"_s, m_statementType);
    m_statementType->installEventFilter(this);
    // activated comes from the user's choice in the list and not from code that sets the index, so
    // showing another sheet does not set off the computation. A type typed and confirmed with
    // Enter is dealt with in buildEnterOrder.
    connect(m_statementType, &QComboBox::activated, this, [this] { statementTypeChosen(); });
    auto *vat = new QComboBox(this);
    vat->setObjectName(u"afzode"_s);
    vat->setEditable(true);
    vat->addItems({texts::kTaxApplies, QString()});
    bindField(vat, u"afzode"_s);
    m_fields.insert(u"afzode"_s, vat);
    vat->installEventFilter(this);
    connect(vat, &QComboBox::activated, this, [this] { remakeFigures(); });
    labelled(s, 0, 0, u"sorat_vazyat"_s, false);
    labelled(s, 0, 2, u"afzode"_s, false);
    int row = 1;
    // Seven columns fill rows 1 to 7. The statement number is the one that gets a plain line, the
    // other six become amount boxes. The row is then set back to 1, so that the seven amounts of
    // the next loop stand beside these in grid columns 2 and 3.
    for (const QString &c : {u"shomare_sorat_vazyat"_s, u"kol_karkard_vazyat"_s, u"kol_karkard_gabli"_s,
                             u"mablag_navije"_s, u"5beme_karfarma"_s, u"kasr_p_sanavati"_s, u"jam_kol_sorat_vazyat"_s})
        labelled(s, row++, 0, c, c != u"shomare_sorat_vazyat"_s);
    row = 1;
    for (const QString &c :
         {u"afzode_3"_s, u"afzode_4"_s, u"afzode2"_s, u"afzode_6"_s, u"afzode_8"_s, u"afzode_9"_s, u"sod"_s})
        labelled(s, row++, 2, c, true);
    for (const QString &c : {u"mablag_navije"_s, u"jam_kol_sorat_vazyat"_s, u"kol_karkard_gabli"_s, u"mande_e_p_feli"_s,
                             u"mande_e_p_ghabli"_s})
        if (QLineEdit *e = lineFor(c)) e->setReadOnly(true);
    // The previous work opens for typing only with the confirmation code.
    QLineEdit *previous = lineFor(u"kol_karkard_gabli"_s);
    // With this policy Qt emits customContextMenuRequested in place of the line edit's own menu.
    // The position arrives in the box's coordinates, hence mapToGlobal before the menu is shown.
    // exec returns only when the menu is closed, so a menu on the stack is enough.
    previous->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(previous, &QWidget::customContextMenuRequested, this, [this, previous](const QPoint &at) {
        QMenu menu(this);
        menu.setObjectName(u"previousWorkMenu"_s);
        menu.addAction(texts::kUnlockItem, this, [this] { unlockPreviousWork(); });
        menu.exec(previous->mapToGlobal(at));
    });
    outer->addWidget(statement);

    // Sources, status and the remaining credit.
    auto *sources = new QGroupBox(texts::kSourcesBox, this);
    auto *g = new QGridLayout(sources);
    labelled(g, 0, 0, u"cod_tamin_atbar"_s, false);
    auto *pick = button(u"sourcePickButton"_s, u"..."_s);
    g->addWidget(pick, 0, 2);
    connect(pick, &QPushButton::clicked, this, [this] { pickFundingSource(); });
    auto *split = button(u"splitButton"_s, u"+"_s);
    g->addWidget(split, 0, 3);
    auto *mahal = new QLabel(this);
    mahal->setObjectName(u"onvan_mahal"_s);
    // The source's title is bound to a label, so it is displayed from the record but can't be
    // typed here. It is not entered in m_fields either, which keeps it out of the Enter order and
    // the lock set.
    bindField(mahal, u"onvan_mahal"_s);
    g->addWidget(mahal, 0, 4);
    labelled(g, 1, 0, u"fasl_pardakht"_s, false);
    g->addWidget(field(u"cod_manb1"_s, false), 2, 1);
    g->addWidget(field(u"cod_manb2"_s, false), 2, 2);
    g->addWidget(field(u"cod_manb3"_s, false), 2, 3);
    labelled(g, 3, 0, u"vaziat_proje"_s, false);
    labelled(g, 4, 0, u"darsad_pardakhti_p_p"_s, false);
    labelled(g, 5, 0, u"darsad_pardakhti_p_p_s"_s, false);
    labelled(g, 6, 0, u"mande_e_p_feli"_s, true);
    labelled(g, 7, 0, u"mande_e_p_ghabli"_s, true);

    m_splitPanel = new QGroupBox(texts::kSplitPanel, this);
    m_splitPanel->setObjectName(u"splitPanel"_s);
    auto *sp = new QGridLayout(m_splitPanel);
    // The first pass builds the row for manb_1_havale and mablagh_1_havale, the second the row for
    // manb_2_havale and mablagh_2_havale.
    for (int i = 0; i < 2; ++i) {
        const QString source = i == 0 ? u"manb_1_havale"_s : u"manb_2_havale"_s;
        const QString amount = i == 0 ? u"mablagh_1_havale"_s : u"mablagh_2_havale"_s;
        sp->addWidget(new QLabel(texts::kInSource, this), i, 0);
        sp->addWidget(field(source, false), i, 1);
        auto *pickSplit = button(i == 0 ? u"splitSource1Pick"_s : u"splitSource2Pick"_s, u"..."_s);
        sp->addWidget(pickSplit, i, 2);
        const QString mode = i == 0 ? u"TForm10.Button24"_s : u"TForm10.Button25"_s;
        // source and mode are captured by value because they are locals of one pass of the loop,
        // while the click comes long after it has ended. Each button thus keeps the column and the
        // mode text of its own row.
        connect(pickSplit, &QPushButton::clicked, this, [this, source, mode] { pickSplitSource(source, mode); });
        sp->addWidget(new QLabel(texts::kAmount, this), i, 3);
        sp->addWidget(field(amount, true), i, 4);
    }
    auto *splitAccept = button(u"splitAccept"_s, texts::kAccept);
    auto *splitCancel = button(u"splitCancel"_s, texts::kCancel);
    sp->addWidget(splitAccept, 2, 3);
    sp->addWidget(splitCancel, 2, 4);
    connect(split, &QPushButton::clicked, m_splitPanel, &QWidget::show);
    connect(splitAccept, &QPushButton::clicked, this, [this] { acceptSplit(); });
    // Cancelling just hides the panel; accepting, by the button or by Enter in the last amount,
    // goes through acceptSplit.
    connect(splitCancel, &QPushButton::clicked, m_splitPanel, &QWidget::hide);
    g->addWidget(m_splitPanel, 8, 0, 1, 5);
    outer->addWidget(sources);

    // The deduction column, with the treasury-bond parts beside the retentions and the insurance.
    auto *deductions = new QGroupBox(this);
    auto *d = new QGridLayout(deductions);
    d->addWidget(new QLabel(texts::kCashColumn, this), 0, 1);
    d->addWidget(new QLabel(texts::kBondsColumn, this), 0, 3);
    row = 1;
    // Maps a cash deduction to the column of its treasury-bond part. A deduction listed here gets
    // a split button and a bond box in the loop below; one that is not listed gets neither.
    const QHash<QString, QString> bonds = {{u"10vaj_zaman"_s, u"10vajh_zaman_asnad"_s},
                                           {u"5vaj_zaman"_s, u"5vajh_zaman_asnad"_s},
                                           {u"6beme"_s, u"6beme_asnad"_s}};
    // The fourteen deductions take rows 1 to 14 in the order of kDeductionOrder, so the screen
    // follows the list that Up and Down use. Grid column 3 holds either a bond part or a debt
    // title. The two never meet in a row, since no column is both in bonds and among the debts.
    for (const QString &c : kDeductionOrder) {
        labelled(d, row, 0, c, true);
        if (bonds.contains(c)) {
            auto *b = button(c + u"Split"_s, u"\u00bb"_s);
            d->addWidget(b, row, 2);
            d->addWidget(field(bonds.value(c), true), row, 3);
            // The same handler serves the two retentions and the insurance; this flag tells
            // splitToBonds which of the two cases it has.
            const bool insurance = c == u"6beme"_s;
            connect(b, &QPushButton::clicked, this,
                    [this, c, bond = bonds.value(c), insurance] { splitToBonds(c, bond, insurance); });
        }
        // indexOf gives -1 for a deduction that is not a debt, and the row then gets no title box.
        // For bedehi2 it gives 1, and kDebtTitles[1] is onvan_bedehi2. The cast is there because
        // Qt's index type is wider than int.
        const int debt = int(QStringList{u"bedehi"_s, u"bedehi2"_s, u"bedehi3"_s}.indexOf(c));
        if (debt >= 0) d->addWidget(field(kDebtTitles[debt], false), row, 3);
        ++row;
    }
    labelled(d, row++, 0, u"jam_kosorat"_s, true);
    labelled(d, row++, 0, u"mablag_gabel_pardakht"_s, true);
    // lineFor needs no null test here, because the two calls just above created both columns as
    // amount boxes.
    for (const QString &c : {u"jam_kosorat"_s, u"mablag_gabel_pardakht"_s}) lineFor(c)->setReadOnly(true);
    // The stamp columns are bound to labels and so can be read but not typed; they are written by
    // the save command.
    for (const QString &c : {u"user_sabt"_s, u"date_sabt"_s, u"time_sabt"_s}) {
        auto *shown = new QLabel(this);
        shown->setObjectName(c);
        bindField(shown, c);
        d->addWidget(new QLabel(texts::kColumnLabels.value(c), this), row, 0);
        d->addWidget(shown, row++, 1);
    }
    outer->addWidget(deductions);

    // The deductions panel, laid over the window on its command.
    m_deductionsPanel = new QGroupBox(texts::kDeductionsPanel, this);
    m_deductionsPanel->setObjectName(u"deductionsPanel"_s);
    auto *dp = new QGridLayout(m_deductionsPanel);
    // Makes a read-only box that is neither bound to a column nor entered in m_fields. What such a
    // box displays is therefore not written to the record through it, and a value to be stored
    // needs a bound field of its own.
    const auto shownBox = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    m_initialAmount = shownBox(u"m_1peyman"_s);
    m_prepaymentShown = shownBox(u"prepaymentShown"_s);
    m_percentShown = shownBox(u"prepaymentPercentShown"_s);
    m_currentOnAccountShown = shownBox(u"currentOnAccountShown"_s);
    m_priorOnAccountShown = shownBox(u"priorOnAccountShown"_s);
    m_initialAmount->installEventFilter(this);
    dp->addWidget(new QLabel(texts::kInitialAmountLabel, this), 0, 0);
    dp->addWidget(m_initialAmount, 0, 1);
    dp->addWidget(new QLabel(texts::kPrepaymentLabel, this), 1, 0);
    dp->addWidget(m_prepaymentShown, 1, 1);
    dp->addWidget(new QLabel(texts::kPercentLabel, this), 1, 2);
    dp->addWidget(m_percentShown, 1, 3);
    dp->addWidget(new QLabel(texts::kCurrentOnAccountLabel, this), 2, 0);
    dp->addWidget(m_currentOnAccountShown, 2, 1);
    dp->addWidget(new QLabel(texts::kPriorOnAccountLabel, this), 2, 2);
    dp->addWidget(m_priorOnAccountShown, 2, 3);
    // Makes an editable list bound to a column. Its entries come from settingList when the context
    // provides one; without it the list is empty, but a value can still be typed. The event filter
    // is set here for all three lists, whether or not the Enter order names them: shobe, for
    // instance, has no entry there.
    const auto listBox = [this](const QString &column, const QString &key, int visible) {
        auto *box = new QComboBox(this);
        box->setObjectName(column);
        box->setEditable(true);
        box->addItems(m_cover.settingList ? m_cover.settingList(key) : QStringList());
        box->setMaxVisibleItems(visible);
        bindField(box, column);
        box->installEventFilter(this);
        m_fields.insert(column, box);
        return box;
    };
    row = 3;
    // row is captured by reference, so each call uses the value at that moment and ++row between
    // calls starts a new line. An empty label falls back on the column's own caption, while the
    // dates and the branch pass theirs. With col 2 the caption lands in grid column 2 and the
    // field in 3, which puts a second pair on the same line.
    const auto panelField = [&](const QString &column, const QString &label, QWidget *w, int col = 0) {
        dp->addWidget(new QLabel(label.isEmpty() ? texts::kColumnLabels.value(column) : label, this), row, col);
        dp->addWidget(w, row, col + 1);
    };
    panelField(u"chek_bime"_s, {}, field(u"chek_bime"_s, false));
    panelField(u"t_chek_bime"_s, texts::kDateLabel, field(u"t_chek_bime"_s, false), 2);
    ++row;
    panelField(u"chek_maliat"_s, {}, field(u"chek_maliat"_s, false));
    panelField(u"t_chek_maliat"_s, texts::kDateLabel, field(u"t_chek_maliat"_s, false), 2);
    ++row;
    panelField(u"bime_shahrstan"_s, {}, listBox(u"bime_shahrstan"_s, settingkeys::insuranceAccounts, 8));
    panelField(u"shobe"_s, texts::kBranchLabel, listBox(u"shobe"_s, settingkeys::branches, 20), 2);
    ++row;
    panelField(u"shobe_bank"_s, {}, field(u"shobe_bank"_s, false));
    panelField(u"sanad"_s, {}, field(u"sanad"_s, false), 2);
    ++row;
    panelField(u"chek_seporde"_s, {}, field(u"chek_seporde"_s, false));
    panelField(u"chek_khales"_s, {}, field(u"chek_khales"_s, false), 2);
    ++row;
    panelField(u"t_chek_khales"_s, texts::kDateLabel, field(u"t_chek_khales"_s, false));
    panelField(u"shaba"_s, {}, field(u"shaba"_s, false), 2);
    ++row;
    panelField(u"bank"_s, {}, listBox(u"bank"_s, settingkeys::banks, 20));
    ++row;
    auto *panelPrint = button(u"panelPrintButton"_s, texts::kPrintButton);
    auto *interBank = button(u"interBankButton"_s, texts::kInterBankButton);
    auto *panelSave = button(u"panelSaveButton"_s, texts::kSaveCommand);
    auto *panelExit = button(u"panelExitButton"_s, texts::kExitItem);
    dp->addWidget(panelPrint, row, 0);
    dp->addWidget(interBank, row, 1);
    dp->addWidget(panelSave, row, 2);
    dp->addWidget(panelExit, row, 3);
    connect(panelSave, &QPushButton::clicked, this, [this] { run(Command::Save); });
    connect(interBank, &QPushButton::clicked, this, [this] { printPaymentOrder(); });
    connect(panelPrint, &QPushButton::clicked, this, [this] { openDeductionLetters(); });
    connect(panelExit, &QPushButton::clicked, m_deductionsPanel, &QWidget::hide);
    outer->addWidget(m_deductionsPanel);

    // The bottom bar.
    auto *bar = new QHBoxLayout;
    m_previous = button(u"previousButton"_s, texts::kPreviousCommand);
    m_next = button(u"nextButton"_s, texts::kNextCommand);
    m_first = button(u"firstButton"_s, u"|<"_s);
    m_last = button(u"lastButton"_s, u">|"_s);
    auto *newButton = button(u"newButton"_s, texts::kNewCommand);
    auto *edit = button(u"editButton"_s, texts::kEditCommand);
    m_save = button(u"saveButton"_s, texts::kSaveCommand);
    m_delete = button(u"deleteButton"_s, texts::kDeleteCommand);
    auto *search = button(u"searchButton"_s, texts::kSearchCommand);
    auto *refresh = button(u"refreshButton"_s, texts::kRefreshCommand);
    auto *deductionsButton = button(u"deductionsButton"_s, texts::kDeductionsCommand);
    auto *print = button(u"printButton"_s, texts::kPrintCommand);
    auto *contracts = button(u"contractsButton"_s, texts::kContractsCommand);
    auto *analysis = button(u"analysisButton"_s, texts::kAnalysisCommand);
    auto *clearance = button(u"clearanceButton"_s, texts::kClearanceCommand);
    auto *exit = button(u"exitButton"_s, texts::kExitCommand);
    // Two rows of eight, so that the bar fits a small screen.
    int placed = 0;
    auto *lower = new QHBoxLayout;
    // The list order decides the row. The counter is 0 to 7 for the first eight buttons, up to
    // m_delete, which go into the upper row; search to exit count 8 to 15 and go into the lower. A
    // button inserted near the front pushes m_delete down.
    for (QPushButton *b : {m_first, m_previous, m_next, m_last, newButton, edit, m_save, m_delete, search, refresh,
                           deductionsButton, print, contracts, analysis, clearance, exit})
        (placed++ < 8 ? bar : lower)->addWidget(b);
    frame->addLayout(bar);
    frame->addLayout(lower);
    // The numbers given to move() are 0 for the first record, 1 for the last, 2 for the next and 3
    // for the previous. The shortcuts below use the same ones.
    connect(m_previous, &QPushButton::clicked, this, [this] { move(3); });
    connect(m_next, &QPushButton::clicked, this, [this] { move(2); });
    connect(m_first, &QPushButton::clicked, this, [this] { move(0); });
    connect(m_last, &QPushButton::clicked, this, [this] { move(1); });
    connect(newButton, &QPushButton::clicked, this, [this] { run(Command::New); });
    connect(edit, &QPushButton::clicked, this, [this] { run(Command::Edit); });
    connect(m_save, &QPushButton::clicked, this, [this] { run(Command::Save); });
    connect(m_delete, &QPushButton::clicked, this, [this] { run(Command::Delete); });
    connect(search, &QPushButton::clicked, this, [this] { run(Command::Search); });
    connect(refresh, &QPushButton::clicked, this, [this] { refreshCommand(); });
    connect(deductionsButton, &QPushButton::clicked, this, [this] { showDeductionsPanel(); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The figures are obtained before anything is opened or signalled, and no value means that
        // printing stops here. The print window gets them, the remittance and the date before
        // exec, which holds this handler until the window closes. The two databases are passed as
        // functions, so the connection is asked for when it is needed and not fixed at the click.
        const std::optional<QVariantMap> sheet = sheetForPrint();
        if (!sheet) return;
        emit printRequested();
        ContractualCoverPrintWindow printWindow([this] { return m_cover.perYear(); },
                                                [this] { return m_cover.contracts(); }, this);
        printWindow.previewReport = previewReport;
        printWindow.setSheetFigures(*sheet);
        printWindow.setCover(columnText(u"havale"_s), columnText(u"tarikh"_s));
        printWindow.exec();
    });
    connect(contracts, &QPushButton::clicked, this, [this] { openContractRegister(); });
    connect(clearance, &QPushButton::clicked, this, [this] { openClearance(); });
    connect(analysis, &QPushButton::clicked, this, [this, analysis] {
        // The yearly analysis by this sheet's contract or by its project.
        QMenu menu(this);
        QAction *byContract = menu.addAction(texts::kByContractItem);
        byContract->setObjectName(u"analysisByContract"_s);
        menu.addSeparator();
        QAction *byProject = menu.addAction(texts::kByProjectItem);
        byProject->setObjectName(u"analysisByProject"_s);
        // analysisChoice, when set, picks the action in place of the menu on screen. A menu closed
        // without a choice returns null, which matches neither action, so nothing is opened.
        QAction *chosen = analysisChoice ? analysisChoice(menu) : menu.exec(analysis->mapToGlobal(QPoint()));
        if (chosen == byContract)
            openYearlyAnalysis(true);
        else if (chosen == byProject)
            openYearlyAnalysis(false);
    });
    connect(exit, &QPushButton::clicked, this, [this] { run(Command::Close); });
    // The keys of the pop-up menu's tool box.
    const QList<QPair<QKeySequence, int>> moves = {{QKeySequence(Qt::Key_F4), 3},
                                                   {QKeySequence(Qt::Key_F3), 2},
                                                   {QKeySequence(Qt::SHIFT | Qt::Key_F3), 0},
                                                   {QKeySequence(Qt::SHIFT | Qt::Key_F4), 1}};
    // F4 goes to the previous record and F3 to the next; with Shift, F3 goes to the first and F4
    // to the last. The capture is written how = how because a structured binding could not be
    // captured by its bare name before C++20.
    for (const auto &[key, how] : moves) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, how = how] { move(how); });
    }

    // A column without a widget in m_fields is passed over silently. A name added to one of these
    // lists therefore has no effect until its field is built above and entered in m_fields.
    for (const QString &c : kLockSet + kDeductionOrder + kDebtTitles)
        if (QWidget *w = m_fields.value(c)) m_lockSet << w;
    // The contains test keeps a widget from entering the set twice should a column ever stand in
    // both lists.
    for (const QString &c : kColourSet + kDeductionOrder)
        if (QWidget *w = m_fields.value(c); w && !m_colourSet.contains(w)) m_colourSet << w;
    m_splitPanel->hide();
    m_deductionsPanel->hide();
    showHeaderBoxes(false);
}

// Fills m_enter, which says for a widget where Enter leads and what is run around the move. An
// entry with an empty next field leaves the focus to its step: for tarikh the step itself sets it,
// and for the cheque dates completeDate is told the following column.
void ContractualCoverWindow::buildEnterOrder() {
    const auto to = [this](const QString &from, const QString &next, std::function<void()> before = {},
                           std::function<void()> after = {}) {
        // A column with no widget gets no entry. Some widgets, such as the combo boxes, already
        // had the event filter installed in buildWindow; Qt does not install the same filter
        // object twice on a widget, so a key press still reaches it once.
        if (QWidget *w = m_fields.value(from)) {
            m_enter.insert(w, EnterAction{next, std::move(before), std::move(after)});
            w->installEventFilter(this);
        }
    };
    const auto recompute = [this] { runSequence(sequences::deductions()); };
    const auto cumulative = [this] { runSequence(sequences::cumulativeWork()); };
    to(u"k_g"_s, u"garardad"_s);
    to(u"garardad"_s, {}, [this] { headerContractEntered(); });
    to(u"havale"_s, u"tarikh"_s);
    to(u"tarikh"_s, {}, [this] {
        // m_dateRefused is read and cleared in one step. If it were only read, one refused date
        // would keep the focus in the box after later saves that went through.
        run(Command::Save);
        // A date asked for keeps the focus on its box; otherwise Enter moves on, as after every save.
        if (!std::exchange(m_dateRefused, false)) m_fields.value(u"sorat_vazyat"_s)->setFocus();
    });
    // A type or a mark typed and entered makes the figures that read it again.
    to(u"sorat_vazyat"_s, u"afzode"_s, [this] {
        selectLines();
        remakeFigures();
    });
    to(u"afzode"_s, u"shomare_sorat_vazyat"_s, [this] { remakeFigures(); });
    to(u"shomare_sorat_vazyat"_s, u"kol_karkard_vazyat"_s);
    for (const QString &c :
         {u"kol_karkard_vazyat"_s, u"kol_karkard_gabli"_s, u"mablag_navije"_s, u"jam_kol_sorat_vazyat"_s})
        to(c, {}, cumulative);
    to(u"5beme_karfarma"_s, u"kasr_p_sanavati"_s, {}, [this] { runSequence(sequences::employerInsurance()); });
    to(u"kasr_p_sanavati"_s, u"cod_tamin_atbar"_s);
    to(u"cod_tamin_atbar"_s, u"fasl_pardakht"_s, {}, [this] { lookUpSourceTitle(); });
    to(u"fasl_pardakht"_s, u"vaziat_proje"_s);
    to(u"vaziat_proje"_s, u"darsad_pardakhti_p_p"_s, [this] { remakeFigures(); });
    // The two percentages lead to different places: from the current one Enter goes through the
    // additions, beginning at afzode_3 and ending at sod, and from the prior one straight to
    // 10vaj_zaman, the head of the deductions. Both make the figures again first.
    to(u"darsad_pardakhti_p_p"_s, u"afzode_3"_s, [this] { remakeFigures(); });
    to(u"afzode_3"_s, u"afzode2"_s);
    to(u"afzode_4"_s, u"afzode2"_s);
    to(u"afzode2"_s, u"afzode_6"_s);
    to(u"afzode_6"_s, u"afzode_8"_s);
    to(u"afzode_8"_s, u"afzode_9"_s);
    to(u"afzode_9"_s, u"sod"_s);
    // Leaving the last of the additions runs the late-compensation sequence before the focus
    // enters the deduction column.
    to(u"sod"_s, u"10vaj_zaman"_s, [this] { runSequence(sequences::lateCompensation()); });
    to(u"darsad_pardakhti_p_p_s"_s, u"10vaj_zaman"_s, [this] { remakeFigures(); });
    // The walk down the deductions goes from a cash amount to its bond part and then to the next
    // deduction: 10vaj_zaman, 10vajh_zaman_asnad, 5vaj_zaman and so on. From seporde_movagat it
    // alternates between a debt's title and its amount, and it ends at bedehi3, which has no next
    // field.
    const QList<QPair<QString, QString>> column = {{u"10vaj_zaman"_s, u"10vajh_zaman_asnad"_s},
                                                   {u"10vajh_zaman_asnad"_s, u"5vaj_zaman"_s},
                                                   {u"5vaj_zaman"_s, u"5vajh_zaman_asnad"_s},
                                                   {u"5vajh_zaman_asnad"_s, u"5malyat"_s},
                                                   {u"5malyat"_s, u"6beme"_s},
                                                   {u"6beme"_s, u"6beme_asnad"_s},
                                                   {u"6beme_asnad"_s, u"pish_pardakht_sanavate"_s},
                                                   {u"pish_pardakht_sanavate"_s, u"pish_pardakht_jary"_s},
                                                   {u"pish_pardakht_jary"_s, u"alahesab_jary"_s},
                                                   {u"alahesab_jary"_s, u"alahesab_sanavati"_s},
                                                   {u"alahesab_sanavati"_s, u"tamin_ajtamai"_s},
                                                   {u"tamin_ajtamai"_s, u"jareme_dirkard"_s},
                                                   {u"jareme_dirkard"_s, u"seporde_movagat"_s},
                                                   {u"seporde_movagat"_s, u"onvan_bedehi1"_s},
                                                   {u"bedehi"_s, u"onvan_bedehi2"_s},
                                                   {u"bedehi2"_s, u"onvan_bedehi3"_s},
                                                   {u"bedehi3"_s, QString()}};
    // Each amount in the walk gets the same recompute step. The debt titles are linked separately
    // below without it, since a title is text and changes no figure.
    for (const auto &[from, next] : column) to(from, next, {}, recompute);
    to(u"onvan_bedehi1"_s, u"bedehi"_s);
    to(u"onvan_bedehi2"_s, u"bedehi2"_s);
    to(u"onvan_bedehi3"_s, u"bedehi3"_s);
    to(u"manb_1_havale"_s, u"mablagh_1_havale"_s);
    to(u"mablagh_1_havale"_s, u"manb_2_havale"_s);
    to(u"manb_2_havale"_s, u"mablagh_2_havale"_s);
    to(u"mablagh_2_havale"_s, {}, [this] { acceptSplit(); });
    to(u"bime_shahrstan"_s, u"shobe"_s);
    to(u"chek_bime"_s, u"t_chek_bime"_s);
    // The next field is left empty because completeDate receives both the date's column and the
    // one that follows. Naming the next field in the entry as well would put the move in two
    // places.
    to(u"t_chek_bime"_s, {}, [this] { completeDate(u"t_chek_bime"_s, u"chek_maliat"_s); });
    to(u"chek_maliat"_s, u"t_chek_maliat"_s);
    to(u"t_chek_maliat"_s, {}, [this] { completeDate(u"t_chek_maliat"_s, u"bime_shahrstan"_s); });
    to(u"shobe_bank"_s, u"sanad"_s);
    to(u"sanad"_s, u"chek_seporde"_s);
    to(u"chek_seporde"_s, u"chek_khales"_s);
    to(u"chek_khales"_s, u"t_chek_khales"_s);
    to(u"t_chek_khales"_s, {}, [this] { completeDate(u"t_chek_khales"_s, u"shaba"_s); });
    // m_initialAmount is not in m_fields, so to() could not find it. Its entry is made directly,
    // and its event filter was installed when the box was built.
    m_enter.insert(m_initialAmount, EnterAction{u"tarikh"_s, {}, {}});
}

// ---------------------------------------------------------------------------------------------------------------
// The inter-bank payment order

void ContractualCoverWindow::printPaymentOrder() {
    // The net is recomputed first, so a stale figure never reaches the bank.
    const std::optional<QVariantMap> sheet = sheetForPrint();
    // No value means there are no figures to print, and nothing further is done or reported from
    // here. The reference taken next points into sheet, which lives to the end of the function.
    if (!sheet) return;
    const QVariantMap &cover = *sheet;
    // Stays empty when there is no valid contracts connection, and the order is then made without
    // the contract's parties. A lookup that fails is treated differently: its error is displayed
    // and no order is made.
    QVariantMap contract;
    if (const QSqlDatabase db = m_cover.contracts(); db.isValid()) {
        const Lookup<QVariantMap> parties = CoverLookups::contractParties(
            db, {columnText(u"proje"_s), columnText(u"garardad"_s), columnText(u"k_g"_s)});
        if (!parties.ok()) {
            ui::showWarning(this, parties.error);
            return;
        }
        contract = parties.value;
    }
    // Gives the first entry of a setting's list. value(0) yields an empty text for an empty list,
    // where indexing would be out of range, and the same result stands in when the context has no
    // settingList.
    const auto setting = [this](const QString &key) {
        return m_cover.settingList ? m_cover.settingList(key).value(0) : QString();
    };
    const std::optional<report::ReportData> data =
        PaymentOrder::data(cover, contract, PaymentOrderIdentity::fromLookup(setting));
    // No data is the case of an order without an amount: the user is told so and no preview is
    // opened.
    if (!data) {
        ui::showWarning(this, PaymentOrder::emptyAmountMessage());
        return;
    }
    const report::ReportTemplate reportTemplate = ui::loadReportTemplate(PaymentOrder::templatePath());
    if (previewReport)
        previewReport(reportTemplate, *data, this);
    else
        report::ReportPreview::preview(reportTemplate, *data, this);
}

// ---------------------------------------------------------------------------------------------------------------
// The contract register and the yearly analysis

void ContractualCoverWindow::openContractRegister() {
    // Without a contract code or a valid contracts connection the command ends silently, as there
    // is nothing to look up. Otherwise the register is opened only after the contract has been
    // found in it, so the user gets a message and not a window with no matching record.
    const QString code = columnText(u"k_g"_s);
    if (code.isEmpty() || !m_cover.contracts().isValid()) return;
    const QString project = columnText(u"proje"_s);
    const QString contract = columnText(u"garardad"_s);
    // The key is given as project, contract, code, the same order as for contractParties in the
    // payment order. All three are texts, so swapped values would still compile and simply find
    // other rows or none.
    const Lookup<qint64> found = CoverLookups::contractRows(m_cover.contracts(), {project, contract, code});
    if (!found.ok()) {
        ui::showWarning(this, found.error);
        return;
    }
    // A count of zero is a successful lookup that found nothing, so it has its own message; a
    // failed query was already dealt with through found.error.
    if (found.value == 0) {
        ui::showWarning(this, texts::kContractNotRecorded);
        return;
    }
    // The registry is tested last, so the warnings above reach the user even when no window can be
    // opened.
    if (m_cover.registry)
        m_cover.registry->open(
            ui::windowName(ui::WindowId::ContractRegister),
            {false,
             false,
             {{u"proje"_s, project}, {u"k_g"_s, code}, {u"garardad"_s, contract}, {u"computeTotals"_s, true}},
             this});
}

void ContractualCoverWindow::openDeductionLetters() {
    if (!m_cover.registry) return;
    const QString account = columnText(u"bime_shahrstan"_s), remittance = columnText(u"havale"_s);
    // The keys are the names of the boxes to be filled in the letters window. The remittance goes
    // to four of them and the insurance account to two, while each cheque number goes to one.
    const QVariantMap fields = {{u"Edit1"_s, account},
                                {u"Edit2"_s, remittance},
                                {u"Edit3"_s, account},
                                {u"Edit4"_s, remittance},
                                {u"Edit5"_s, columnText(u"chek_maliat"_s)},
                                {u"Edit6"_s, remittance},
                                {u"Edit19"_s, columnText(u"chek_seporde"_s)},
                                {u"Edit20"_s, remittance}};
    // A sheet still being inserted has no stored identity, so 0 is passed for it. The same number
    // is then given both as the letter's id and as the contractual sheet's id.
    const qint64 id = m_sheets->state() == db::RecordCursor::State::Insert ? 0 : m_sheets->identity().toLongLong();
    m_cover.registry->open(kDeductionLettersWindow, {true,
                                                     false,
                                                     {{letterkeys::kind, u"contractual"_s},
                                                      {letterkeys::id, id},
                                                      {letterkeys::contractualId, id},
                                                      {letterkeys::fields, fields}},
                                                     this});
}

void ContractualCoverWindow::openClearance() {
    if (!m_cover.registry) return;
    // Looks for a clearance by the sheet's project and contract code and says by its outcome what
    // to do next. An existing one is opened by its id alone. For a new one the project, its title
    // and the code are passed on as findOrStart returned them, not as they stand in this window's
    // fields.
    const ClearanceStart found = ClearanceSheet::findOrStart(m_cover.perYear(), columnText(u"proje"_s),
                                                             columnText(u"onvan_proje"_s), columnText(u"k_g"_s));
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // here when an outcome is added. A refusal and a failure are treated alike, since both carry
    // their message; Nothing ends without one.
    switch (found.outcome) {
    case ClearanceStart::Outcome::Nothing:
        return;
    case ClearanceStart::Outcome::Refused:
    case ClearanceStart::Outcome::Failed:
        ui::showWarning(this, found.message);
        return;
    case ClearanceStart::Outcome::Found:
        m_cover.registry->open(kClearanceWindow, {true, false, {{clearancekeys::id, found.id}}, this});
        return;
    case ClearanceStart::Outcome::Started:
        m_cover.registry->open(kClearanceWindow, {true,
                                                  false,
                                                  {{clearancekeys::start, true},
                                                   {u"proje"_s, found.project},
                                                   {u"onvan_proje"_s, found.projectTitle},
                                                   {u"k_g"_s, found.contractCode}},
                                                  this});
        return;
    }
}

// The analysis gets the contract, project and plan columns in both cases, and mode alone says
// which of them it was asked for by. caller is this window's object name, which the constructor
// sets to kContractualCoverWindow.
void ContractualCoverWindow::openYearlyAnalysis(bool byContract) {
    if (!m_cover.registry) return;
    QVariantMap values = {{u"caller"_s, objectName()}, {u"mode"_s, byContract ? u"contract"_s : u"project"_s}};
    for (const QString &column : {u"garardad"_s, u"proje"_s, u"onvan_proje"_s, u"tarh"_s, u"onvan_tarh"_s})
        values.insert(column, columnText(column));
    m_cover.registry->open(ui::WindowId::YearlyAnalysis, {true, false, values, this});
}

} // namespace vartash::covers

#include "moc_contractual_cover_window.cpp"
