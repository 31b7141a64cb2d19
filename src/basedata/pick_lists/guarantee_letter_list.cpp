/*
 * Extends a pick list with one write path: adding a guarantee letter. The list and the hidden edit
 * grid share one record cursor. addLetter checks the confirmation code and the rights, appends a
 * row with provisional numbers and puts the user in its title cell. When the cursor saves that
 * row, its save handler storeRow takes fresh numbers and commits them together with the row.
 */
#include "basedata/pick_lists/guarantee_letter_list.h"

#include "basedata/pick_lists/pick_list_definitions.h"
#include "basedata/pick_lists/pick_list_texts.h"
#include "basedata/pick_lists/pick_modes.h"
#include "common/amount.h"
#include "db/transaction.h"
#include "ui/confirmation_prompt.h"
#include "ui/data_grid.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace vartash::basedata {

namespace {

const QString kList = ui::windowName(ui::WindowId::GuaranteeLetterList);
const QString kTable = QStringLiteral("zemanat_name");
const QString kId = QStringLiteral("ID");
const QString kCode = QStringLiteral("Cod");
const QString kTitle = QStringLiteral("zamanat");

// The largest whole number of a column + 1, read inside the insert's transaction.
std::optional<qint64> nextNumber(const QSqlDatabase &db, const QString &column, QString *error) {
    // The text must start empty, because an empty result with no text means that the column holds
    // no number yet, and numbering then starts at 1.
    error->clear();
    const std::optional<qint64> largest = db::largestNumber(db, kTable, column, db::Condition(), error);
    if (!largest && !error->isEmpty()) return std::nullopt;
    return largest.value_or(0) + 1;
}

} // namespace

GuaranteeLetterList::GuaranteeLetterList(ui::WindowContext context, DatabaseProvider databases, QWidget *parent)
    : PickListDialog(*findPickList(kList), pickModesOf(kList), std::move(databases), parent),
      m_context(std::move(context)), m_editGrid(new ui::DataGrid(this)),
      m_editButton(new QPushButton(texts::kGuaranteeEditCaption, this)) {
    // The save handler is set along with write access, so that a new row is stored through
    // storeRow.
    cursor()->setReadOnly(false);
    cursor()->setSaveHandler([this](db::RecordCursor &c) { return storeRow(c); });
    m_editGrid->setRecordCursor(cursor(), true);
    m_editGrid->setColumns({{kCode, texts::kGuaranteeEditColumn1}, {kTitle, texts::kGuaranteeEditColumn2}});
    m_editGrid->hide();
    bodyLayout()->addWidget(m_editGrid);
    m_editButton->setObjectName(QStringLiteral("BitBtn3"));
    // An auto-default button in a dialog can be pressed by Enter, which here would start a new
    // letter.
    m_editButton->setAutoDefault(false);
    // Inserting at count - 1 puts the button just before the layout's last item.
    buttonLayout()->insertWidget(buttonLayout()->count() - 1, m_editButton);
    connect(m_editButton, &QPushButton::clicked, this, &GuaranteeLetterList::addLetter);
}

void GuaranteeLetterList::prepareShow() {
    // A grid left open by an earlier addLetter starts hidden again.
    m_editGrid->hide();
}

void GuaranteeLetterList::beforeClose() {
    // A new letter whose row the user never left is not stored.
    cursor()->cancel();
}

void GuaranteeLetterList::addLetter() {
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) {
        m_editGrid->hide();
        return;
    }
    // The list has no rights test of its own, so its one write passes the test that guards changes.
    const ui::RightsOutcome rights =
        m_context.rightsTest ? m_context.rights(ui::RightsRequest{}) : ui::RightsOutcome::RefusedSilently;
    // Without a rights test the outcome is a silent refusal, so a missing test denies the write.
    // Only RefusedNotice tells the user why; both refusals hide the grid.
    if (rights != ui::RightsOutcome::Allowed) {
        if (rights == ui::RightsOutcome::RefusedNotice) ui::showAccessRestricted(m_context.registry, this);
        m_editGrid->hide();
        return;
    }
    m_editGrid->show();
    QString error;
    // The code is read only if the ID was, since a second nextNumber call would clear the first
    // one's error text.
    const std::optional<qint64> id = nextNumber(cursor()->database(), kId, &error);
    const std::optional<qint64> code = id ? nextNumber(cursor()->database(), kCode, &error) : std::nullopt;
    if (!code || !cursor()->append()) {
        // An empty error text means that both numbers were read and append() failed, so the cursor
        // has the reason.
        ui::showWarning(this, error.isEmpty() ? cursor()->lastError() : error);
        return;
    }
    // Shown now for the user; taken again when the row is stored, in case another user added one meanwhile.
    cursor()->setValue(kId, *id);
    cursor()->setValue(kCode, plainAmount(*code));
    QTableView *view = m_editGrid->view();
    const int titleColumn = m_editGrid->columnsModel()->columnOfField(kTitle);
    // The appended row is taken to be the model's last one; its title cell becomes current, ready
    // for typing.
    view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, titleColumn));
    view->setFocus(Qt::OtherFocusReason);
}

bool GuaranteeLetterList::storeRow(db::RecordCursor &c) {
    // Changes to existing rows keep their numbers and are posted directly, without this function's
    // transaction.
    if (c.state() != db::RecordCursor::State::Insert) return c.post();
    db::Transaction transaction(c.database());
    QString error;
    // Both numbers are read inside the transaction that inserts the row. If addLetter showed 12
    // and another user has stored 12 since, this reads 12 as the largest and writes 13.
    const std::optional<qint64> id = nextNumber(c.database(), kId, &error);
    const std::optional<qint64> code = id ? nextNumber(c.database(), kCode, &error) : std::nullopt;
    if (!transaction.isActive() || !code) {
        // If the transaction did not start, its own error is shown, not that of the number
        // queries.
        ui::showWarning(this, transaction.isActive() ? error : transaction.error());
        return false;
    }
    c.setValue(kId, *id);
    c.setValue(kCode, plainAmount(*code));
    if (!c.post()) {
        ui::showWarning(this, c.lastError());
        return false;
    }
    if (!transaction.commit()) {
        ui::showWarning(this, transaction.error());
        return false;
    }
    return true;
}

} // namespace vartash::basedata

#include "moc_guarantee_letter_list.cpp"
