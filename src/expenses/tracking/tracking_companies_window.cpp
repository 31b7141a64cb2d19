/*
 * Lists the companies of the fiscal year and lets the caller take one name. The opener passes a
 * token through receiveOpenValues(); choose() works only while that token is "Button1" and uses it
 * up, so an opening gives at most one choice. Each showing reads the list afresh through
 * showEvent(), and both filter edits narrow it through applyFilter(). The result stays in m_chosen
 * for the caller to read after the accept.
 */
#include "expenses/tracking/tracking_companies_window.h"

#include "common/amount.h"
#include "db/record_cursor.h"
#include "expenses/tracking/tracking_texts.h"
#include "expenses/tracking/tracking_window.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/code_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace tt = tracking_texts;

// The cursor and the grid belong to the base class and are only borrowed here; the base is built
// first, so both exist when the members are initialised.
TrackingCompaniesWindow::TrackingCompaniesWindow(ExpensesContext context, QWidget *parent)
    : GridForm(context, u"sharkat"_s, parent), m_context(std::move(context)), m_cursor(recordCursor()), m_grid(grid()),
      m_code(new QLineEdit(this)), m_name(new QLineEdit(this)) {
    setObjectName(kTrackingCompaniesName);
    ui::readCodeDigits(m_code);
    m_cursor->setOrderBy({u"id"_s});
    setReadOnly(true);
    // Esc and the cancel button drop the token, so that a later opening chooses nothing until it is given again.
    setCommandHandler(Command::Close, [this] {
        m_token.clear();
        closeTable();
    });

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    m_code->setObjectName(u"Edit1"_s);
    m_name->setObjectName(u"Edit2"_s);
    filters->addWidget(new QLabel(tt::kCompanyCodeLabel, this));
    filters->addWidget(m_code);
    filters->addWidget(new QLabel(tt::kCompaniesFilterName, this));
    filters->addWidget(m_name, 1);
    layout->addLayout(filters);
    // Each change of either edit reads the list again at once, with no pause for typing.
    for (QLineEdit *edit : {m_code, m_name}) connect(edit, &QLineEdit::textChanged, this, [this] { applyFilter(); });

    m_grid->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setColumns({{u"Cod"_s, tt::kCompanyCodeColumn}, {u"sharkat"_s, tt::kCompanyNameColumn}});
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TrackingCompaniesWindow::choose);
    layout->addWidget(m_grid, 1);
    layout->addLayout(addRowCountLine(u"rowCountValue"_s));

    auto *buttons = new QHBoxLayout;
    // Enter chooses, as its caption says, from the filters and the grid alike.
    QPushButton *accept = addButton(u"AcceptButton"_s, tt::kCompanyAccept, [this] { choose(); });
    accept->setDefault(true);
    // The grid reports Enter through its own signal, so it is tied to the button's click; the
    // default button serves the filter edits.
    connect(m_grid, &ui::GridEditor::enterPressed, accept, &QPushButton::click);
    buttons->addWidget(accept);
    buttons->addWidget(addButton(u"CancelButton"_s, tt::kCompanyCancel, [this] { reject(); }));
    layout->addLayout(buttons);
}

// A missing token becomes empty text, and then choose() does nothing. The old choice is dropped so
// that a cancelled opening does not return the name from the one before.
void TrackingCompaniesWindow::receiveOpenValues(const QVariantMap &values) {
    m_token = values.value(kTrackingTokenKey).toString();
    m_chosen.clear();
}

void TrackingCompaniesWindow::showEvent(QShowEvent *event) {
    GridForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Going on would read the list again and move the user's row.
    if (event->spontaneous()) return;
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    // The cursor is closed before it is given the year's database, and the unnamed rows are
    // removed before applyFilter() opens it, so they do not appear in the list. last() needs the
    // open list.
    m_cursor->close();
    m_cursor->setDatabase(m_context.perYear());
    removeUnnamed();
    applyFilter();
    m_cursor->last();
    m_grid->setFocus();
}

void TrackingCompaniesWindow::removeUnnamed() {
    // Companies without a name are cleared away on opening, but only for a user who may delete.
    if (!rightsGranted(ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common})) return;
    QString error;
    // A negative result means failure; zero rows deleted is normal. After a failure the warning is
    // shown and the opening goes on. The table and its name column are both called sharkat.
    if (db::deleteWhere(m_context.perYear(), u"sharkat"_s, db::Condition::isNull(u"sharkat"_s), &error) < 0)
        ui::showWarning(this, error);
}

// Empty edits add no condition, and two filled ones must both hold. The code is compared whole: 12
// finds company 12, not 120.
void TrackingCompaniesWindow::applyFilter() {
    db::Condition condition;
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty()) {
        // A code typed in any script's digits; one that is not a whole number finds nothing.
        const std::optional<qint64> number = readTypedCode(code);
        // An empty value list matches no row, so a code such as "12a" empties the list instead of
        // showing all companies.
        condition &= number ? db::Condition::equals(u"Cod"_s, qlonglong(*number)) : db::Condition::in(u"Cod"_s, {});
    }
    if (!m_name->text().isEmpty())
        condition &= db::Condition::typedContains(u"sharkat"_s, u"sharkat"_s, m_name->text());
    m_cursor->setFilter(condition);
    // After showEvent() has closed the cursor this opens it; later changes only refresh it.
    const bool read = m_cursor->isOpen() ? m_cursor->refresh() : m_cursor->open();
    if (!read) ui::showWarning(this, m_cursor->lastError());
}

void TrackingCompaniesWindow::choose() {
    if (m_token != u"Button1"_s) return;
    // The name is read before the cursor is closed below. With no current row, or an empty name in
    // it, the text typed in the name filter is taken, so a company missing from the list can still
    // be handed over.
    const QString selected = m_cursor->position() >= 0 ? m_cursor->text(u"sharkat"_s) : QString();
    m_chosen = selected.isEmpty() ? m_name->text() : selected;
    m_token.clear();
    m_cursor->close();
    accept();
}

} // namespace vartash::expenses

#include "moc_tracking_companies_window.cpp"
