/*
 * Lets the user filter the tracking rows, unlock the grid for typing, and store or delete the
 * current row. The constructor only wires the boxes, buttons and commands; nothing is read until
 * showEvent attaches the tracking database and applyFilter opens the cursor. From then on a change
 * in a filter box runs the query again. Typing stays locked until unlock passes its rights test,
 * and a fresh show locks it again. Saving goes through the inherited save path, while deleting
 * calls the cursor directly.
 */
#include "expenses/tracking/tracking_raw_editor.h"

#include "db/record_cursor.h"
#include "expenses/tracking/tracking_table.h"
#include "expenses/tracking/tracking_texts.h"
#include "expenses/tracking/tracking_window.h"
#include "ui/grid_editor.h"
#include "ui/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace tt = tracking_texts;

// The base is initialised before the members, so GridForm gets its copy of the context before
// std::move empties the parameter. The cursor and grid are asked of the base in the same list,
// which works because the base is complete by then.
TrackingRawEditor::TrackingRawEditor(ExpensesContext context, QWidget *parent)
    : GridForm(context, kTrackingTable, parent), m_context(std::move(context)), m_cursor(recordCursor()),
      m_grid(grid()), m_payee(new QLineEdit(this)), m_remittance(new QLineEdit(this)), m_contract(new QLineEdit(this)) {
    setObjectName(kTrackingRawEditorName);
    setWindowTitle(tt::kRawEditorCaption);
    resize(900, 500);
    m_cursor->setOrderBy({u"id"_s});
    // Moving off a row typed into stores it, as the save button does; the grid is only typed into after the
    // rights test of the edit button.
    m_cursor->setPendingPolicy(db::RecordCursor::PendingPolicy::Post);
    // `date_sabt` is the document's own date here, never the stamp of an edit.
    setStamp(Stamp::None);
    // Delete asks its question before the rights test (remove).
    setCommandHandler(Command::Delete, [this] { remove(); });
    // The test in remove() must stay: with no request set for the command, it is the one that
    // stands between the confirmed question and the deletion.
    setRightsRequest(Command::Delete, std::nullopt);
    setCommandHandler(Command::Save, [this] { saveRow(); });

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    const QList<std::tuple<QLineEdit *, QString, QString>> boxes = {{m_payee, u"Edit1"_s, tt::kColPayee},
                                                                    {m_remittance, u"Edit2"_s, tt::kColRemittance},
                                                                    {m_contract, u"Edit3"_s, tt::kColContractShort}};
    // textChanged fires for each edit, so typing a three-letter payee runs applyFilter three
    // times.
    for (const auto &[edit, name, label] : boxes) {
        edit->setObjectName(name);
        filters->addWidget(new QLabel(label, this));
        filters->addWidget(edit);
        connect(edit, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    }
    layout->addLayout(filters);

    m_grid->setEditable(false);
    m_grid->setColumns({{u"radif"_s, tt::kRawColRow},
                        {u"sherkat"_s, tt::kRawColPayee},
                        {u"gharardad"_s, tt::kRawColContract},
                        {u"noe_sanad"_s, tt::kColType},
                        {u"havale"_s, tt::kRawColRemittance},
                        {u"sal"_s, tt::kColYear},
                        {u"date_sabt"_s, tt::kRawColDate}});
    layout->addWidget(m_grid, 1);
    layout->addLayout(addRowCountLine(u"rowCountValue"_s));

    auto *buttons = new QHBoxLayout;
    const QList<std::tuple<QString, QString, void (TrackingRawEditor::*)()>> commands = {
        {u"Button1"_s, tt::kRawEditButton, &TrackingRawEditor::unlock},
        {u"Button2"_s, tt::kRawSave, &TrackingRawEditor::saveRow},
        {u"Button3"_s, tt::kRawDelete, &TrackingRawEditor::remove},
        {u"Button4"_s, tt::kRawExit, &TrackingRawEditor::reject}};
    // The init-capture copies the member pointer into the handler; `commands` is a local list and
    // is gone when the constructor returns.
    for (const auto &[name, caption, slot] : commands)
        buttons->addWidget(addButton(name, caption, [this, slot = slot] { (this->*slot)(); }));
    layout->addLayout(buttons);
}

void TrackingRawEditor::showEvent(QShowEvent *event) {
    GridForm::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Leaving here keeps an unlocked grid and the current row as the user left them.
    if (event->spontaneous()) return;
    m_grid->setEditable(false);
    // Closed before the database is replaced, so that applyFilter opens the cursor on the new
    // connection instead of refreshing the old result.
    m_cursor->close();
    QString error;
    const QSqlDatabase db = trackingDatabase(m_context, &error);
    if (!db.isOpen()) {
        ui::showWarning(this, error);
        return;
    }
    m_cursor->setDatabase(db);
    applyFilter();
}

void TrackingRawEditor::applyFilter() {
    // The boxes can change before a database is attached, and then there is nothing to query.
    if (!m_cursor->database().isOpen()) return;
    db::Condition condition;
    if (!m_payee->text().isEmpty())
        condition &= db::Condition::typedContains(kTrackingTable, u"sherkat"_s, m_payee->text());
    // Trimming serves only the test for emptiness; the text goes into the condition as typed. A
    // single blank here means no filter, while in the payee box it counts as text to look for.
    if (!m_remittance->text().trimmed().isEmpty())
        condition &= db::Condition::typedEquals(kTrackingTable, u"havale"_s, m_remittance->text());
    if (!m_contract->text().trimmed().isEmpty())
        condition &= db::Condition::typedEquals(kTrackingTable, u"gharardad"_s, m_contract->text());
    m_cursor->setFilter(condition);
    const bool read = m_cursor->isOpen() ? m_cursor->refresh() : m_cursor->open();
    if (!read) ui::showWarning(this, m_cursor->lastError());
}

// Unlocking and saving both ask for the Insert right, so whoever may unlock the grid may also
// store what was typed.
bool TrackingRawEditor::allowed(bool deleting) {
    return rightsAllow(ui::RightsRequest{deleting ? ui::Right::Delete : ui::Right::Insert, ui::RightsVariant::Common});
}

void TrackingRawEditor::unlock() {
    if (allowed(false)) m_grid->setEditable(true);
}

// The right is tested again because the Save command leads here too, without passing through
// unlock.
void TrackingRawEditor::saveRow() {
    if (!m_cursor->isOpen() || !allowed(false)) return;
    // Success is told only when the row was stored.
    if (save() != ui::SaveOutcome::Saved) return;
    ui::showInformation(this, tt::kRawSaved);
}

void TrackingRawEditor::remove() {
    // A negative position means there is no current row, so the user is not asked about deleting
    // nothing.
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return;
    if (!ui::askYesNo(this, tt::kRawDeleteQuestion)) return;
    if (!allowed(true)) return;
    if (!m_cursor->remove()) ui::showWarning(this, m_cursor->lastError());
}

} // namespace vartash::expenses

#include "moc_tracking_raw_editor.cpp"
