// A code typed as a Persian keyboard types it, with blanks around, into every box, grid cell and prompt of every
// window the program registers, each saved the way its window saves; then every text of every table the databases
// hold is read back from the databases themselves. Whatever way in a window writes by, no code column holds a digit
// other than a Latin one or a blank at either end, no date column holds anything but "yy/mm/dd", no column of numbers
// holds a text, and the typed code
// is found only in columns that hold codes or free text by their own rows, never in a column that holds codes and
// reads what is typed as free text.
#include "app/program_windows.h"
#include "builtin_values.h"
#include "startup_support.h"

#include "common/typed_date.h"
#include "db/column_contents.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "ui/amount_edit.h"
#include "ui/app_style.h"
#include "ui/cursor_table_model.h"
#include "ui/data_grid.h"
#include "ui/date_edit.h"
#include "ui/grid_form.h"
#include "ui/pick_list_dialog.h"
#include "ui/record_form.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame::testing;

namespace {

// What the walk types everywhere: a code in Persian digits with a blank on either side, and the code it reads as.
const QString kTyped = QStringLiteral(" ۷۳۹۱۵ ");
const QString kCode = QStringLiteral("73915");

// The columns that hold free text though the walk's code may land in them and their rows do not show it (they are
// empty in the sample), each with the window that writes the code into it and the reason. Any other column the code
// lands in holds codes: it is declared so.
struct FreeText {
    ui::WindowId writer;
    QString why;
};
const QMap<QString, FreeText> &freeTextColumns() {
    static const QMap<QString, FreeText> columns = {
        {QStringLiteral("Message.text"), {ui::WindowId::SendMessage, QStringLiteral("a message's text")}},
        {QStringLiteral("atbar_ablagi.tozihat"), {ui::WindowId::PaidProjectAgreement, QStringLiteral("notes")}},
        {QStringLiteral("gharardadha.adres"), {ui::WindowId::ContractRegister, QStringLiteral("a postal address")}},
        {QStringLiteral("gharardadha.modate_ajra"),
         {ui::WindowId::ContractRegister, QStringLiteral("a contract's duration, in words as typed")}},
        {QStringLiteral("gharardadha.minos"),
         {ui::WindowId::ContractRegister, QStringLiteral("a tender's terms as the register types them")}},
        {QStringLiteral("gharardadha.polos"),
         {ui::WindowId::ContractRegister, QStringLiteral("a tender's terms as the register types them")}},
        {QStringLiteral("gharardadha.or"),
         {ui::WindowId::ContractRegister, QStringLiteral("a tender's terms as the register types them")}},
        {QStringLiteral("gharardadha.rotbe"),
         {ui::WindowId::ContractRegister, QStringLiteral("a contractor's grade, a title")}},
        {QStringLiteral("gharardadha.onvan_nazer"),
         {ui::WindowId::ContractRegister, QStringLiteral("a supervisor's title")}},
        {QStringLiteral("gharardadha.onvan_vagozari"),
         {ui::WindowId::ContractRegister, QStringLiteral("a kind of award's title")}},
        {QStringLiteral("gharardadha.onvan_zemanatname"),
         {ui::WindowId::ContractRegister, QStringLiteral("a kind of guarantee's title")}},
        {QStringLiteral("rokesh_amani.onvan_bedehi"), {ui::WindowId::TrustCover, QStringLiteral("a debt's title")}},
        {QStringLiteral("rokesh_peymani.onvan_bedehi1"),
         {ui::WindowId::ContractualCover, QStringLiteral("a debt's title")}},
        {QStringLiteral("rokesh_peymani.onvan_bedehi2"),
         {ui::WindowId::ContractualCover, QStringLiteral("a debt's title")}},
        {QStringLiteral("rokesh_peymani.onvan_bedehi3"),
         {ui::WindowId::ContractualCover, QStringLiteral("a debt's title")}},
        {QStringLiteral("rokesh_peymani.afzode"),
         {ui::WindowId::ContractualCover, QStringLiteral("«دارد» or nothing, from its list or typed")}},
        {QStringLiteral("rokesh_peymani.bime_shahrstan"),
         {ui::WindowId::ContractualCover, QStringLiteral("an insurance account as the installation's list writes it")}},
        // The organisation record's officials, printed on the signature lines, and the telephone the message
        // service calls: empty in a new installation.
        {QStringLiteral("masolin.modirkol1"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.modirkol2"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.masol1"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.masol2"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.zihsab1"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.zihsab2"), {ui::WindowId::OrganisationRecord, QStringLiteral("an official's name")}},
        {QStringLiteral("masolin.error_sms_tel"),
         {ui::WindowId::OrganisationRecord, QStringLiteral("a telephone number as it is written")}},
        {QStringLiteral("shahr.tel1"), {ui::WindowId::Counties, QStringLiteral("a telephone number as it is written")}},
        {QStringLiteral("zir_form_sabt_hazina.kharaj_shomol"),
         {ui::WindowId::ExpenseEntry, QStringLiteral("a reference searched as words (contains), not as a code")}},
    };
    return columns;
}

// Stored rows kept in a shape older than their column's declaration, as the fixture stores them ("table.column: value";
// none in the sample today): named, so that no other row of a declared column may hold another shape.
const QStringList &olderShapes() {
    static const QStringList rows = {};
    return rows;
}

// Every text value of every column of every table of the databases, "table.column" to its values (a value once per
// row holding it); the columns of numbers, as the databases give their types, are named in `numbers`.
QMap<QString, QStringList> storedTexts(db::Connections &databases, QSet<QString> *numbers = nullptr) {
    static const QRegularExpression numberType(QStringLiteral("^(INTEGER|BIGINT|DECIMAL|FLOAT)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> texts;
    for (const db::DatabaseRole role : {db::DatabaseRole::PerYear, db::DatabaseRole::Contracts,
                                        db::DatabaseRole::Tracking, db::DatabaseRole::Review}) {
        const QSqlDatabase db = databases.database(role);
        if (!db.isOpen()) continue;
        for (const QString &table : db.tables()) {
            if (numbers) {
                QSqlQuery columns(db);
                columns.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
                while (columns.next())
                    if (numberType.match(columns.value(2).toString()).hasMatch())
                        numbers->insert(table + QLatin1Char('.') + columns.value(1).toString());
            }
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) continue;
            const QSqlRecord record = db.record(table);
            while (query.next()) {
                for (int i = 0; i < record.count(); ++i) {
                    const QVariant value = query.value(i);
                    if (value.typeId() == QMetaType::QString)
                        texts[table + QLatin1Char('.') + record.fieldName(i)] << value.toString();
                }
            }
        }
    }
    return texts;
}

// Whether a stored text is what the walk typed, read or not (a box shorter than the code keeps its start).
bool holdsTypedCode(const QString &value) {
    const QString read = db::codeAsStored(value);
    if (read.size() >= 3 && kCode.startsWith(read)) return true;
    for (const QChar c : value)
        if (c.isDigit() && (c < u'0' || c > u'9')) return true;
    return false;
}

// Whether the rows of a column hold free text by themselves: some value is no code and no date.
bool rowsHoldFreeText(const QStringList &values) {
    static const QRegularExpression codeOrDate(QStringLiteral("^[0-9]+([-/.][0-9]+)*$"));
    for (const QString &value : values)
        if (!value.trimmed().isEmpty() && !codeOrDate.match(value).hasMatch()) return true;
    return false;
}

// A caption as the Arabic letters spell it, whichever keyboard wrote it.
QString spelled(QString caption) {
    caption.replace(u'ی', u'ي').replace(u'ک', u'ك').remove(u'&');
    return caption.trimmed();
}

const QString kWalkingClerk = QStringLiteral("علي رضايي");

// The windows whose boxes open only after a first step a user takes: the contractual cover (its stored sheet
// unlocked and its deductions panel, which holds the cheques, opened; a new sheet begun for a registered contract),
// the raw remittances (the contract taken from the contract list) and the clearance sheet (opened from the cover).
const QString kContractualCover = ui::windowName(ui::WindowId::ContractualCover);
const QString kRawRemittances = ui::windowName(ui::WindowId::RawRemittance);
const QString kClearance = ui::windowName(ui::WindowId::Clearance);
// A contract of the sample's contract register that has no cover sheet yet: its contract code and number.
const QString kUncoveredContractCode = QStringLiteral("۱");
const QString kUncoveredContract = QStringLiteral("۱۴۰۲-۰۷");

// The button of that object name in the window, when it may be clicked.
QPushButton *enabledButton(QWidget *window, const char *objectName) {
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(objectName));
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

void click(QPushButton *button) {
    if (!button) return;
    button->click();
    QCoreApplication::processEvents();
}

// The windows are walked in five entries, each on a fresh copy of the sample. The first walks the windows that pick
// what others wrote in the walk, all together in the registry's order, so that each meets the code as the whole walk
// meets it and every column it reaches is reached; they cost about as much as a quarter of the others. Each other
// entry walks a quarter of the rest: a window goes to the share of its place in the registry's order, and a window the
// walk opens from another (the clearance sheet, from the contractual cover) to its opener's share.
constexpr int kOtherShares = 4;

// The base data windows whose rows the walk types the code into (chapters, sources, headings, counties, expense
// codes, plans, projects) and the windows that then pick those rows and copy their codes and titles: the project
// agreements, and the expense entry on the row the expense browser left it (the projects copy a renamed project into
// its expense lines).
const QList<ui::WindowId> &pickingWhatOthersWrote() {
    static const QList<ui::WindowId> windows = {
        ui::WindowId::Chapters,     ui::WindowId::CreditSources,    ui::WindowId::Headings,
        ui::WindowId::Counties,     ui::WindowId::ExpenseCoding,    ui::WindowId::Plans,
        ui::WindowId::Projects,     ui::WindowId::ProjectAgreement, ui::WindowId::ExpenseBrowser,
        ui::WindowId::ExpenseEntry,
    };
    return windows;
}

class TypedCodeWalk : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        answers.inputAnswer = [this](QInputDialog *prompt) -> std::optional<QString> {
            if (prompt->textEchoMode() == QLineEdit::Password) return vartash::testing::confirmationCode();
            if (promptsLeft <= 0) return std::nullopt;
            --promptsLeft;
            ++prompts;
            return typed;
        };
        ASSERT_TRUE(env.start());
        env.addUser(kWalkingClerk, QStringLiteral("p1")); // a clerk who may write
        ASSERT_TRUE(env.signInAs(kWalkingClerk, QStringLiteral("p1")));
        ui::applyApplicationStyle(*qApp);
        registerProgramWindows(registry, env.session);
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
        QSqlQuery year(env.session.databases->perYear());
        if (year.exec(QStringLiteral("SELECT sal FROM masolin")) && year.next())
            typedDate = year.value(0).toString() + QStringLiteral("/04/30");
        // A contract list asked for in a first step gives its first contract; a window opened from a window being
        // walked is walked in turn as it opens (once the catcher's tick is over, so that its questions are answered).
        answers.handler = [this](QWidget *modal) {
            if (auto *list = qobject_cast<ui::PickListDialog *>(modal); list && choosingContract) {
                QTableView *view = list->grid()->view();
                if (view->model()->rowCount() > 0) view->setCurrentIndex(view->model()->index(0, 0));
                click(enabledButton(list, "BitBtn1"));
                return true;
            }
            // Walked once; opened again later, it is closed as any other window the walk does not expect.
            if (modal->objectName() != kClearance || (openedFromWalk > 0 && !walkingOpened)) return false;
            if (!walkingOpened) {
                walkingOpened = true;
                ++openedFromWalk;
                QTimer::singleShot(0, modal, [this, modal] {
                    walk(modal);
                    walkingOpened = false;
                });
            }
            return true;
        };
    }

    // The window's save: the record form's or grid form's save command, else its F2 key; a window with neither
    // writes on Enter, already pressed.
    static void save(QWidget *window) {
        if (auto *form = qobject_cast<ui::RecordForm *>(window)) {
            if (form->mode() == ui::RecordForm::Mode::Edit) form->run(ui::RecordForm::Command::Save);
        } else if (auto *grid = qobject_cast<ui::GridForm *>(window)) {
            grid->run(ui::GridForm::Command::Save);
        } else {
            for (QAction *action : window->findChildren<QAction *>())
                if (action->shortcut() == QKeySequence(Qt::Key_F2) && action->isEnabled()) {
                    action->trigger();
                    break;
                }
        }
        QCoreApplication::processEvents();
    }

    // Whether the window still holds a row being typed (its save was refused); a form that stays in typing after a
    // save holds no change once the save has stored it.
    static bool stillTyping(QWidget *window) {
        if (auto *form = qobject_cast<ui::RecordForm *>(window))
            return form->mode() == ui::RecordForm::Mode::Edit &&
                   (!form->recordCursor() || form->recordCursor()->state() != db::RecordCursor::State::Browse);
        if (auto *grid = qobject_cast<ui::GridForm *>(window))
            return grid->recordCursor() && grid->recordCursor()->state() != db::RecordCursor::State::Browse;
        return false;
    }

    // The line edits of the window a user types into (a date or amount box takes no code: it refuses one).
    static QList<QPointer<QLineEdit>> typableBoxes(QWidget *window) {
        QList<QPointer<QLineEdit>> boxes;
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (box->window() != window || qobject_cast<QAbstractItemView *>(box->parentWidget())) continue;
            if (box->parentWidget() && qobject_cast<QAbstractItemView *>(box->parentWidget()->parentWidget()))
                continue; // a grid's cell editor
            if (qobject_cast<ui::PersianDateEdit *>(box) || qobject_cast<ui::AmountEdit *>(box)) continue;
            if (box->echoMode() != QLineEdit::Normal) continue;
            boxes << box;
        }
        return boxes;
    }

    static bool typable(const QLineEdit *box) {
        return box && box->isVisible() && box->isEnabled() && !box->isReadOnly();
    }

    // Types a text into a box as a user does, over what it shows, and presses Enter.
    static void enter(QPointer<QLineEdit> box, const QString &text) {
        if (!box) return;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        ui::testing::typeText(box, text);
        if (box) QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Types the code into a box.
    void typeInto(QLineEdit *box) {
        ++typedBoxes;
        enter(box, typed);
    }

    // Puts a window into typing: a record form into edit, a window's own edit button or item (the grid windows'
    // unlock) pressed.
    static void beginEditing(QWidget *window) {
        if (auto *form = qobject_cast<ui::RecordForm *>(window)) {
            if (form->mode() != ui::RecordForm::Mode::Edit && form->isAvailable(ui::RecordForm::Command::Edit))
                form->run(ui::RecordForm::Command::Edit);
            return;
        }
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->window() == window && button->isVisible() && button->isEnabled() &&
                spelled(button->text()).startsWith(QStringLiteral("ويرايش"))) {
                button->click();
                QCoreApplication::processEvents();
                return;
            }
    }

    // Starts a new row the window's way: the record form's new command, or its «ركورد جديد» button.
    static bool beginNewRow(QWidget *window) {
        if (auto *form = qobject_cast<ui::RecordForm *>(window)) {
            if (!form->isAvailable(ui::RecordForm::Command::New)) return false;
            form->run(ui::RecordForm::Command::New);
            return form->mode() == ui::RecordForm::Mode::Edit;
        }
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->window() == window && button->isVisible() && button->isEnabled() &&
                spelled(button->text()).startsWith(QStringLiteral("ركورد جديد"))) {
                button->click();
                QCoreApplication::processEvents();
                return true;
            }
        return false;
    }

    // The grids of the window typed into the rows of a record cursor.
    static QList<QPair<QTableView *, db::RecordCursor *>> cursorGrids(QWidget *window) {
        QList<QPair<QTableView *, db::RecordCursor *>> grids;
        for (QTableView *view : window->findChildren<QTableView *>()) {
            if (view->window() != window || !view->isVisible()) continue;
            auto *columns = qobject_cast<ui::GridColumnsModel *>(view->model());
            auto *source = columns ? qobject_cast<ui::CursorTableModel *>(columns->sourceModel()) : nullptr;
            if (source && source->recordCursor()) grids.append({view, source->recordCursor()});
        }
        return grids;
    }

    // Each cell of the current row of each grid, typed over and left with Tab, then saved; a refused cell is dropped.
    void typeIntoCells(QWidget *window) {
        for (const auto &[view, cursor] : cursorGrids(window)) {
            if (!cursor->isOpen() || cursor->position() < 0) continue;
            if (!(view->editTriggers() & QAbstractItemView::AnyKeyPressed)) continue;
            const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                if (view->isColumnHidden(column)) continue;
                const QModelIndex cell = view->model()->index(row, column);
                if (!cell.isValid() || !(view->model()->flags(cell) & Qt::ItemIsEditable)) continue;
                view->setFocus();
                view->scrollTo(cell);
                view->setCurrentIndex(cell);
                view->edit(cell);
                auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
                if (!editor) continue;
                editor->selectAll();
                QTest::keyClick(editor, Qt::Key_Delete);
                ui::testing::typeText(editor, typed);
                ++typedCells;
                QTest::keyClick(editor, Qt::Key_Tab);
                save(window);
                if (cursor->state() != db::RecordCursor::State::Browse) cursor->cancel();
            }
        }
    }

    // The contract list asked for by the window's contract button, its first contract taken.
    void chooseContract(QWidget *window, const char *button) {
        choosingContract = true;
        click(enabledButton(window, button));
        choosingContract = false;
    }

    // What a user does on the row the window stands on before its boxes take typing.
    void openBoxes(QWidget *window) {
        if (window->objectName() == kContractualCover) {
            click(enabledButton(window, "editButton"));
            click(enabledButton(window, "deductionsButton"));
        } else if (window->objectName() == kRawRemittances) {
            chooseContract(window, "BitBtn20");
        }
    }

    // What a user does first on a new row: names the contract it is for, and gives the dates it cannot be stored
    // without (after the boxes are typed into, as the date boxes take no code).
    void beginRowFor(QWidget *window) {
        if (window->objectName() == kContractualCover) {
            enter(window->findChild<QLineEdit *>(QStringLiteral("newContractCode")), kUncoveredContractCode);
            enter(window->findChild<QLineEdit *>(QStringLiteral("newContractNumber")), kUncoveredContract);
        } else if (window->objectName() == kRawRemittances) {
            chooseContract(window, "BitBtn20");
        }
    }
    void giveDates(QWidget *window) {
        if (window->objectName() != kContractualCover && window->objectName() != kRawRemittances) return;
        for (ui::PersianDateEdit *box : window->findChildren<ui::PersianDateEdit *>())
            if (box->window() == window && typable(box) && box->isEmptyDate()) enter(box, typedDate);
    }

    // The windows a user opens from this one on the row just stored: the cover's clearance sheet.
    void openFrom(QWidget *window) {
        if (window->objectName() == kContractualCover) click(enabledButton(window, "clearanceButton"));
    }

    // Types the code into every box, one at a time on the row the window stands on, saving after each; into every
    // cell of its grids; and into every box of a new row, saved once.
    void walk(QWidget *window) {
        promptsLeft = 3;
        answers.questionAnswer = QMessageBox::Yes;
        QCoreApplication::processEvents();
        beginEditing(window);
        openBoxes(window);
        for (const QPointer<QLineEdit> &box : typableBoxes(window)) {
            if (!window->isVisible()) break;
            beginEditing(window);
            if (!typable(box)) continue;
            const QString before = box->text();
            typeInto(box);
            save(window);
            // A refused box is put back, so that the next box is saved on its own.
            if (qobject_cast<ui::RecordForm *>(window) && box && stillTyping(window) && box->text() != before)
                box->setText(before);
        }
        if (window->isVisible()) typeIntoCells(window);
        if (window->isVisible() && beginNewRow(window)) {
            beginRowFor(window);
            QList<QPair<QPointer<QLineEdit>, QString>> typed; // each box typed into, and what it showed before
            for (const QPointer<QLineEdit> &box : typableBoxes(window)) {
                if (!typable(box) || !window->isVisible()) continue;
                typed.append({box, box->text()});
                typeInto(box);
            }
            giveDates(window);
            // A save refused for one box is tried again without it: the box the refusal sent the user to (else the
            // last one typed) gets back what it showed, until the row is stored or no typed box is left.
            for (qsizetype tries = typed.size(); tries >= 0 && window->isVisible(); --tries) {
                save(window);
                if (!stillTyping(window) || typed.isEmpty()) break;
                qsizetype refused = typed.size() - 1;
                for (qsizetype i = 0; i < typed.size(); ++i)
                    if (typed[i].first && typed[i].first == window->focusWidget()) refused = i;
                if (typed[refused].first) typed[refused].first->setText(typed[refused].second);
                typed.removeAt(refused);
            }
        }
        if (window->isVisible()) openFrom(window);
        // Left as the user leaves it: a window that writes as it closes writes; what it still refuses is dropped.
        answers.questionAnswer = QMessageBox::Yes;
        window->close();
        QCoreApplication::processEvents();
        if (window->isVisible()) {
            answers.questionAnswer = QMessageBox::No;
            window->close();
            QCoreApplication::processEvents();
        }
        window->hide();
    }

    // Whether this entry's share of the windows holds the window of that object name.
    bool walksHere(const QString &name) {
        for (const ui::WindowId id : pickingWhatOthersWrote())
            if (ui::windowName(id) == name) return GetParam() == 0;
        const QString placed = name == kClearance ? kContractualCover : name;
        const qsizetype place = registry.registeredNames().indexOf(placed);
        return place >= 0 && place % kOtherShares + 1 == GetParam();
    }

    // Each entry walks its share of the hundred and more windows: the first every window that picks what others
    // wrote, each other a quarter of the rest.
    void expectItsShareOfWindows(int windows) {
        const int picking = int(pickingWhatOthersWrote().size());
        if (GetParam() == 0)
            EXPECT_EQ(windows, picking);
        else
            EXPECT_GT(windows, (100 - picking) / kOtherShares);
    }

    // Opens every window of this entry's share of those the program registers and walks it, telling `each` before
    // (false) and after (true) the walk; the number of windows walked.
    int walkEveryWindow(const std::function<void(const QString &name, bool walked)> &each) {
        int windows = 0;
        for (const QString &name : registry.registeredNames()) {
            if (name == QLatin1String("TForm1")) continue; // the main window has no boxes
            if (!walksHere(name)) continue;
            if (!env.session.user.signedIn) {
                EXPECT_TRUE(env.signInAs(kWalkingClerk, QStringLiteral("p1")));
            }
            QWidget *window = registry.window(name);
            EXPECT_NE(window, nullptr) << name.toStdString();
            if (!window || qobject_cast<ui::SelfRunningReport *>(window)) continue; // no box; it runs on its own timer
            if (registry.open(name) < 0 || !window->isVisible()) continue;
            ++windows;
            each(name, false);
            walk(window);
            each(name, true);
        }
        return windows;
    }

    // Every value of a column of numbers (by its declared type in the database) that SQLite holds as anything but a
    // number or null, "table.column: value".
    QStringList textsInNumberColumns() {
        static const QRegularExpression numberType(
            QStringLiteral("^(INTEGER|INT|BIGINT|DECIMAL|NUMERIC|FLOAT|REAL|MONEY)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (const db::DatabaseRole role : {db::DatabaseRole::PerYear, db::DatabaseRole::Contracts,
                                            db::DatabaseRole::Tracking, db::DatabaseRole::Review}) {
            const QSqlDatabase db = env.session.databases->database(role);
            if (!db.isOpen()) continue;
            for (const QString &table : db.tables()) {
                QSqlQuery columns(db);
                columns.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
                QStringList numbers;
                while (columns.next())
                    if (numberType.match(columns.value(2).toString()).hasMatch())
                        numbers << columns.value(1).toString();
                for (const QString &column : std::as_const(numbers)) {
                    QSqlQuery texts(db);
                    texts.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE typeof(\"%1\") NOT IN ('integer', "
                                              "'real', 'null')")
                                   .arg(column, table));
                    while (texts.next())
                        found << QStringLiteral("%1.%2: «%3»").arg(table, column, texts.value(0).toString());
                }
            }
        }
        return found;
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
    // A confirmation-code prompt is given the code; any other prompt the typed code, a few times a window, so a
    // prompt that asks again is left. Questions are answered yes while the walk types.
    ModalCatcher answers;
    QString typed = kTyped; // what is typed into every box, cell and prompt
    int promptsLeft = 3;
    int prompts = 0;
    QString typedDate = QStringLiteral("05/04/30"); // a day of the fiscal year, for a date a row needs
    bool choosingContract = false;
    bool walkingOpened = false;
    int openedFromWalk = 0;
    int typedBoxes = 0;
    int typedCells = 0;
};

TEST_P(TypedCodeWalk, aCodeTypedIntoEveryBoxCellAndPromptIsStoredOnlyAsItsColumnHolds) {
    const QMap<QString, QStringList> before = storedTexts(*env.session.databases);
    QMap<QString, QStringList> writers; // "table.column" to the windows that wrote the typed code into it
    QMap<QString, QStringList> held;
    const int windows = walkEveryWindow([&](const QString &name, bool walked) {
        if (!walked) {
            held = storedTexts(*env.session.databases);
            return;
        }
        const QMap<QString, QStringList> now = storedTexts(*env.session.databases);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            for (const QString &value : it.value())
                if (!held.value(it.key()).contains(value) && (holdsTypedCode(value) || value != value.trimmed()))
                    writers[it.key()] << name;
    });
    EXPECT_EQ(textsInNumberColumns(), QStringList());
    QSet<QString> numbers;
    const QMap<QString, QStringList> after = storedTexts(*env.session.databases, &numbers);

    QStringList arrived;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QString &name = it.key();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const QString table = name.left(dot);
        const QString column = name.mid(dot + 1);
        const db::ColumnContents contents = db::columnContents(table, column);
        for (const QString &value : it.value()) {
            if (olderShapes().contains(name + QStringLiteral(": ") + value)) continue;
            const std::string where = name.toStdString() + " holds «" + value.toStdString() + "», written by " +
                                      writers.value(name).join(u", ").toStdString();
            if (numbers.contains(name)) {
                EXPECT_TRUE(value.isEmpty()) << where << ": a column of numbers holds a text";
            } else if (contents == db::ColumnContents::Code) {
                EXPECT_EQ(value, db::codeAsStored(value)) << where;
            } else if (contents == db::ColumnContents::Date && !value.isEmpty()) {
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{2}$")).match(value).hasMatch())
                    << where;
            } else if (contents == db::ColumnContents::FullYearDate && !value.isEmpty()) {
                EXPECT_TRUE(
                    QRegularExpression(QStringLiteral("^1[34][0-9]{2}/[0-9]{2}/[0-9]{2}$")).match(value).hasMatch())
                    << where;
            }
        }
        // Where the typed code landed, the column's rows before the walk hold free text, or it is declared a code,
        // or named a free text above.
        QStringList landed;
        const QStringList &held = before.value(name);
        for (const QString &value : it.value())
            if (!held.contains(value) && holdsTypedCode(value)) landed << value;
        if (landed.isEmpty()) continue;
        arrived << name;
        if (numbers.contains(name)) continue; // told above
        if (contents == db::ColumnContents::Code || freeTextColumns().contains(name) || rowsHoldFreeText(held))
            continue;
        ADD_FAILURE() << name.toStdString() << " took the typed code as «" << landed.join(u"», «").toStdString()
                      << "» (" << writers.value(name).join(u", ").toStdString()
                      << "): its rows hold codes or nothing, and it is not declared a code";
    }
    EXPECT_EQ(openedFromWalk, walksHere(kContractualCover) ? 1 : 0)
        << "the clearance sheet opened from the contractual cover, in the cover's share";
    std::cout << "walked " << windows << " windows, " << typedBoxes << " boxes, " << typedCells << " cells, " << prompts
              << " prompts; the code landed in " << arrived.join(u", ").toStdString() << "\n";
    // A free text named above that the walk no longer reaches is struck out, so that the list stays short: each is
    // checked in the share that walks the window named as its writer.
    for (auto it = freeTextColumns().cbegin(); it != freeTextColumns().cend(); ++it) {
        const QString writer = ui::windowName(it->writer);
        EXPECT_TRUE(registry.registeredNames().contains(writer)) << writer.toStdString() << " is registered";
        if (walksHere(writer)) {
            EXPECT_TRUE(arrived.contains(it.key()))
                << it.key().toStdString() << " no longer takes the typed code from " << writer.toStdString();
        }
    }
    expectItsShareOfWindows(windows);
}

// A number typed with the Persian decimal sign into every box, cell and prompt is a number wherever it is stored:
// no column of numbers holds a text afterwards, whichever window wrote it.
TEST_P(TypedCodeWalk, aNumberTypedWithThePersianDecimalSignIsStoredOnlyAsANumber) {
    typed = QStringLiteral(" ۷٫۵ ");
    EXPECT_EQ(textsInNumberColumns(), QStringList()) << "the sample itself";
    QMap<QString, QString> writers; // "table.column: value" to the window after whose walk it was found
    const int windows = walkEveryWindow([&](const QString &name, bool walked) {
        if (!walked) return;
        for (const QString &text : textsInNumberColumns())
            if (!writers.contains(text)) writers.insert(text, name);
    });
    for (auto it = writers.cbegin(); it != writers.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << ", written by " << it.value().toStdString();
    expectItsShareOfWindows(windows);
}

INSTANTIATE_TEST_SUITE_P(First, TypedCodeWalk, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Second, TypedCodeWalk, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Third, TypedCodeWalk, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Fourth, TypedCodeWalk, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Fifth, TypedCodeWalk, ::testing::Values(4));

} // namespace
