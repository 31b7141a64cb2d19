// What the pointer and the windows the user opens do across every registered window: a wheel turned over a box the
// user is not editing changes nothing stored, and a window opened from a modal window comes up on top, taking the
// input.
#include "app/program_windows.h"
#include "basedata/pick_lists/pick_list_definitions.h"
#include "basedata/pick_lists/pick_modes.h"
#include "reports/remittances/contract_list.h"
#include "builtin_values.h"
#include "startup_support.h"

#include "common/amount.h"
#include "db/column_contents.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "db/schema.h"
#include "ui/amount_edit.h"
#include "ui/app_style.h"
#include "ui/code_box.h"
#include "ui/caption_keys.h"
#include "ui/cursor_table_model.h"
#include "ui/data_grid.h"
#include "ui/date_edit.h"
#include "ui/grid_form.h"
#include "ui/record_form.h"
#include "ui/screen_placement.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QSignalBlocker>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;
using vartash::ui::testing::turnWheel;

namespace {

// Every stored row of the databases a window reaches, as one text per table.
QMap<QString, QString> storedRows(db::Connections &databases) {
    QMap<QString, QString> rows;
    for (const db::DatabaseRole role : {db::DatabaseRole::PerYear, db::DatabaseRole::Contracts,
                                        db::DatabaseRole::Tracking, db::DatabaseRole::Review}) {
        const QSqlDatabase db = databases.database(role);
        if (!db.isOpen()) continue;
        for (const QString &table : db.tables()) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) continue;
            QString text;
            while (query.next()) {
                const QSqlRecord row = query.record();
                for (int i = 0; i < row.count(); ++i) text += row.value(i).toString() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
            rows.insert(db.connectionName() + QLatin1Char('.') + table, text);
        }
    }
    return rows;
}

QStringList changedTables(const QMap<QString, QString> &before, const QMap<QString, QString> &after) {
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) changed << it.key();
    }
    return changed;
}

// What a box shows, the value a wheel could change.
QString shownValue(const QWidget *box) {
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return QString::number(combo->currentIndex()) + QLatin1Char(':') + combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box)) return spin->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(box)) return edit->text();
    return {};
}

QList<QWidget *> wheelBoxes(QWidget *window) {
    QList<QWidget *> boxes;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isEnabled() || widget->window() != window) continue;
        if (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
            qobject_cast<ui::PersianDateEdit *>(widget) || qobject_cast<ui::AmountEdit *>(widget))
            boxes << widget;
    }
    return boxes;
}

const QString kClerk = QStringLiteral("علي رضايي");

class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        // A clerk who may write, so that every form can be put into edit.
        env.addUser(kClerk, QStringLiteral("p1"));
        ASSERT_TRUE(env.signInAs(kClerk, QStringLiteral("p1")));
        ui::applyApplicationStyle(*qApp);
        registerProgramWindows(registry, env.session);
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    }

    // Opens every registered window a user types into, a record form put into "edit", and hands it to `work`, which
    // leaves it closed or hidden.
    void forEachWindowOpenForTyping(const std::function<void(const QString &, QWidget *)> &work) {
        forEachOpenWindow(work, true);
    }
    // The same with each window as it opens (`intoEdit` false).
    void forEachOpenWindow(const std::function<void(const QString &, QWidget *)> &work, bool intoEdit = false) {
        for (const QString &name : registry.registeredNames()) {
            if (name == QLatin1String("TForm1")) continue; // the main window has no boxes and fills the screen
            // The sign-in window opened on its own leaves nobody signed in; the next window finds the clerk again.
            if (!env.session.user.signedIn) {
                ASSERT_TRUE(env.signInAs(kClerk, QStringLiteral("p1")));
            }
            QWidget *window = registry.window(name);
            ASSERT_NE(window, nullptr) << name.toStdString();
            // A report that runs by itself has no box, and once shown it computes and writes on its own timer, which
            // would fire while a later window is driven: it is not opened at all.
            if (qobject_cast<ui::SelfRunningReport *>(window)) continue;
            if (registry.open(name) < 0 || !window->isVisible()) continue;
            if (auto *form = qobject_cast<ui::RecordForm *>(window);
                intoEdit && form && form->isAvailable(ui::RecordForm::Command::Edit))
                form->run(ui::RecordForm::Command::Edit);
            work(name, window);
        }
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
};

TEST_F(ProgramWindows, aWheelOverAnyBoxNotBeingEditedChangesNoShownValueAndNoStoredRow) {
    ModalCatcher catcher; // greetings are answered; a question on leaving is answered "save", the worst case
    catcher.questionAnswer = QMessageBox::Yes;
    int turned = 0;
    // The boxes stand editable, as after "edit": a wheel must not change them even then.
    forEachWindowOpenForTyping([&](const QString &name, QWidget *window) {
        const QList<QWidget *> boxes = wheelBoxes(window);
        if (boxes.isEmpty()) { // nothing a wheel could change (a notice, a report that runs and writes as it opens)
            window->hide();
            return;
        }
        QCoreApplication::processEvents(); // what the window runs as it opens is done first
        const QMap<QString, QString> before = storedRows(*env.session.databases);
        for (QWidget *box : boxes) {
            if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
            const QString shown = shownValue(box);
            turnWheel(box, -1);
            turnWheel(box, -1);
            turnWheel(box, 1);
            EXPECT_EQ(shownValue(box).toStdString(), shown.toStdString())
                << name.toStdString() << "." << box->objectName().toStdString();
            ++turned;
        }
        window->close(); // as the user leaves it: a window that asks whether to save is answered "save"
        QCoreApplication::processEvents();
        const QStringList changed = changedTables(before, storedRows(*env.session.databases));
        EXPECT_TRUE(changed.isEmpty()) << name.toStdString() << " wrote " << changed.join(u", ").toStdString();
    });
    EXPECT_GT(turned, 40);
}

// Every amount box a user can type into, in every window, keeps each key typed, a 0 before other digits too, so the
// amount rule refuses "01,234" with its reason; and each has a name of its own in its window, the name its refusal
// gives, so the message never sends the user to another box.
TEST_F(ProgramWindows, everyAmountBoxKeepsAZeroTypedFirstAndIsRefusedByItsOwnName) {
    ModalCatcher catcher; // greetings are answered; a question on leaving drops what is pending
    catcher.questionAnswer = QMessageBox::No;
    const QString typed = QStringLiteral("01,234");
    const QString reason = amountRefusalText(TypedAmount::Refusal::ZeroFirstGroup);
    int boxes = 0;
    forEachWindowOpenForTyping([&](const QString &name, QWidget *window) {
        QCoreApplication::processEvents();
        QMap<QString, QString> named; // a name given to a box of this window, and the box
        for (ui::AmountEdit *box : window->findChildren<ui::AmountEdit *>()) {
            if (box->window() != window || !box->isEnabled() || box->isReadOnly()) continue;
            const std::string where = name.toStdString() + "." + box->objectName().toStdString();
            const QString title = box->fieldTitle();
            EXPECT_FALSE(title.isEmpty()) << where;
            EXPECT_FALSE(named.contains(title))
                << where << " and " << named.value(title).toStdString() << " are both named " << title.toStdString();
            named.insert(title, box->objectName());
            const QString before = box->text();
            box->selectAll();
            ui::testing::typeText(box, typed);
            EXPECT_EQ(box->text(), typed) << where;
            EXPECT_EQ(box->refusal(), reason) << where;
            box->setText(before);
            ++boxes;
        }
        window->close();
        QCoreApplication::processEvents();
    });
    EXPECT_GT(boxes, 200);
}

// Clicks a button of a modal window once its loop runs, then hands the window that came up to `check`, and closes
// whatever is left open.
void whileModal(QWidget *caller, const QString &button, std::function<void()> check) {
    QTimer::singleShot(0, caller, [caller, button, check] {
        auto *pressed = caller->findChild<QPushButton *>(button);
        EXPECT_NE(pressed, nullptr) << button.toStdString();
        if (!pressed) {
            caller->hide();
            return;
        }
        QTimer::singleShot(0, caller, [caller, check] {
            check();
            caller->hide();
        });
        pressed->click();
    });
}

TEST_F(ProgramWindows, aWindowOpenedFromAModalWindowComesUpActiveAndTakesTheInput) {
    ModalCatcher catcher; // boxes are answered; the windows under test stay
    catcher.handler = [](QWidget *window) { return ui::windowIdNamed(window->objectName()).has_value(); };
    // The plan agreement from the project agreement with the paid column, opened modally from the menu.
    QWidget *projects = registry.window(ui::WindowId::PaidProjectAgreement);
    ASSERT_NE(projects, nullptr);
    QWidget *plans = nullptr;
    bool checked = false;
    whileModal(projects, QStringLiteral("BitBtn17"), [&] {
        plans = registry.window(ui::WindowId::PlanAgreement);
        ASSERT_TRUE(plans && plans->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(plans, vartash::testing::kFaultBoundMs));
        EXPECT_EQ(QApplication::activeWindow(), plans);
        EXPECT_EQ(QApplication::activeModalWidget(), plans); // its caller waits until it closes
        // A click reaches it through the window system: it is not held behind its caller.
        QLineEdit *box = nullptr;
        for (QLineEdit *edit : plans->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->isEnabled() && (edit->focusPolicy() & Qt::ClickFocus)) {
                box = edit;
                break;
            }
        }
        ASSERT_NE(box, nullptr);
        box->clearFocus();
        const QPoint at = box->mapTo(plans, box->rect().center());
        QTest::mouseClick(plans->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        checked = true;
        plans->hide();
    });
    ui::OpenOptions modal;
    modal.modal = true;
    registry.open(ui::WindowId::PaidProjectAgreement, modal);
    EXPECT_TRUE(checked);

    // The county list asked from the value-added tax list, itself modal from the menu.
    QWidget *vat = registry.window(ui::WindowId::VatList);
    ASSERT_NE(vat, nullptr);
    checked = false;
    whileModal(vat, QStringLiteral("BitBtn1"), [&] {
        QWidget *counties = registry.window(ui::WindowId::CountyList);
        ASSERT_TRUE(counties && counties->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(counties, vartash::testing::kFaultBoundMs));
        EXPECT_EQ(QApplication::activeWindow(), counties);
        EXPECT_EQ(QApplication::activeModalWidget(), counties);
        checked = true;
        counties->hide();
    });
    registry.open(ui::WindowId::VatList, modal);
    EXPECT_TRUE(checked);

    // Opened again from the menu, not from a modal window, the plan agreement is a plain window once more.
    ASSERT_NE(plans, nullptr);
    registry.open(ui::WindowId::PlanAgreement);
    EXPECT_FALSE(plans->isModal());
    plans->hide();
}

// The same text with Persian digits (۰-۹) in place of the Latin ones.
QString persianDigits(const QString &text) {
    QString out = text;
    for (QChar &c : out)
        if (c >= u'0' && c <= u'9') c = QChar(u'۰' + (c.unicode() - u'0'));
    return out;
}

// What a Persian keyboard types into a date, and what is stored of it in a "yy/mm/dd" column and in a "yyyy/mm/dd"
// one (empty: refused naming the box or column).
struct DateCase {
    QString typed;
    QString stored;
    QString storedWithCentury;
};
const QList<DateCase> &typedDates() {
    static const QList<DateCase> cases = {
        {QStringLiteral("abc"), {}, {}},
        {QStringLiteral("99/13/01"), {}, {}},
        {QStringLiteral("1402/05/10"), QStringLiteral("02/05/10"), QStringLiteral("1402/05/10")},
        {QStringLiteral("۰۳/۰۵/۱۲"), QStringLiteral("03/05/12"), QStringLiteral("1403/05/12")}};
    return cases;
}

// Every box a window binds to a column the schema declares a date or a code, whatever kind of box the window built,
// typed key by key and saved, the stored row read back: a date is stored in its "yy/mm/dd" form whatever digits and
// year it was typed with, and what is no date is refused naming the box, the row keeping what it held; a code typed
// in Persian digits with blanks around is the code the row holds, so saving it leaves the row as it was.
TEST_F(ProgramWindows, everyBoxBoundToADeclaredColumnStoresWhatTheColumnHoldsOrRefusesNamingTheBox) {
    ModalCatcher catcher; // greetings and "save?" questions are answered yes
    catcher.questionAnswer = QMessageBox::Yes;
    const QList<DateCase> &dateCases = typedDates();
    QStringList dates;
    QStringList codes;
    forEachWindowOpenForTyping([&](const QString &name, QWidget *window) {
        QCoreApplication::processEvents();
        auto *form = qobject_cast<ui::RecordForm *>(window);
        db::RecordCursor *cursor = form ? form->recordCursor() : nullptr;
        // A stored row to save again: a window on no row (or on a row being begun) has nothing to read back.
        if (!cursor || cursor->position() < 0 || cursor->state() == db::RecordCursor::State::Insert) {
            window->hide();
            return;
        }
        const QVariant id = cursor->identity();
        const auto storedValue = [&](const QString &column) {
            QSqlQuery query(cursor->database());
            query.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                              .arg(column, cursor->table(), cursor->identityColumn()));
            query.addBindValue(id);
            return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
        };
        const auto backOnTheRow = [&] {
            // A window whose save goes on to a fresh row (the expense entry) is brought back to the row.
            if (cursor->state() == db::RecordCursor::State::Insert) cursor->cancel();
            if (cursor->identity() != id) cursor->locate(cursor->identityColumn(), id);
            if (form->mode() != ui::RecordForm::Mode::Edit) form->run(ui::RecordForm::Command::Edit);
        };
        const auto typeAndSave = [&](QLineEdit *box, const QString &typed) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            ui::testing::typeText(box, typed);
            catcher.seen.clear();
            form->run(ui::RecordForm::Command::Save);
        };
        for (const QString &column : form->boundColumns()) {
            const db::ColumnContents contents = db::columnContents(cursor->table(), column);
            auto *box = qobject_cast<QLineEdit *>(form->fieldFor(column));
            if (!box || qobject_cast<ui::AmountEdit *>(box)) continue;
            const std::string where = name.toStdString() + "." + box->objectName().toStdString();
            // A date box stands only where the schema says the column holds dates, so every way in reads it alike.
            if (qobject_cast<ui::PersianDateEdit *>(box)) {
                EXPECT_EQ(contents, db::ColumnContents::Date)
                    << where << ": " << column.toStdString() << " is not declared a date";
            }
            // A name stays as typed: its box is no code box.
            if (contents == db::ColumnContents::Name) {
                EXPECT_FALSE(ui::isCodeBox(box)) << where << " reads a name as a code";
            }
            if (contents == db::ColumnContents::Free || contents == db::ColumnContents::Name) continue;
            backOnTheRow();
            if (!box->isEnabled() || box->isReadOnly()) continue; // shown only, or filled by the window itself
            if (db::isDate(contents)) {
                dates << name + QLatin1Char('.') + column;
                auto *dateBox = qobject_cast<ui::PersianDateEdit *>(box);
                const QString title = dateBox ? dateBox->fieldTitle() : form->fieldTitle(column);
                EXPECT_NE(title, column) << where << " has no name to be refused by";
                for (const DateCase &c : dateCases) {
                    SCOPED_TRACE(where + " typed " + c.typed.toStdString());
                    backOnTheRow();
                    const QString before = storedValue(column);
                    typeAndSave(box, c.typed);
                    const QString stored =
                        contents == db::ColumnContents::FullYearDate ? c.storedWithCentury : c.stored;
                    if (stored.isEmpty()) {
                        EXPECT_EQ(storedValue(column), before);
                        const QString said = catcher.texts().join(QLatin1Char('|'));
                        EXPECT_TRUE(said.contains(QStringLiteral("«%1»").arg(title)) && said.contains(c.typed))
                            << said.toStdString();
                    } else {
                        EXPECT_EQ(storedValue(column), stored) << catcher.texts().join(QLatin1Char('|')).toStdString();
                    }
                }
            } else {
                codes << name + QLatin1Char('.') + column;
                EXPECT_TRUE(ui::isCodeBox(box)) << where << " is no code box";
                const QString held = storedValue(column);
                if (persianDigits(held) == held) continue; // nothing a Persian keyboard would type otherwise
                SCOPED_TRACE(where + " typed the Persian digits of " + held.toStdString());
                typeAndSave(box, QLatin1Char(' ') + persianDigits(held) + QLatin1Char(' '));
                EXPECT_EQ(storedValue(column), held) << catcher.texts().join(QLatin1Char('|')).toStdString();
            }
        }
        catcher.questionAnswer = QMessageBox::No; // what is still refused is dropped as the window closes
        window->close();
        QCoreApplication::processEvents();
        catcher.questionAnswer = QMessageBox::Yes;
    });
    // The walk reached boxes of both kinds (a catalogue that opened no form would pass an empty walk).
    EXPECT_FALSE(dates.isEmpty());
    EXPECT_FALSE(codes.isEmpty());
}

// The grids of a window whose cells are typed into the rows of a record cursor: the view, the column list it shows
// through, and the cursor behind it, each found from the kit's own models.
struct CursorGrid {
    QTableView *view;
    ui::GridColumnsModel *columns;
    db::RecordCursor *cursor;
};

QList<CursorGrid> cursorGrids(QWidget *window) {
    QList<CursorGrid> grids;
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (view->window() != window || !view->isVisible()) continue;
        auto *columns = qobject_cast<ui::GridColumnsModel *>(view->model());
        auto *source = columns ? qobject_cast<ui::CursorTableModel *>(columns->sourceModel()) : nullptr;
        if (source && source->recordCursor()) grids.append({view, columns, source->recordCursor()});
    }
    return grids;
}

// Every grid cell of every window that writes a column the schema declares a date or a code, typed over as a user
// types over a cell, left with Tab and saved with F2, the stored row read back: a date is stored in its "yy/mm/dd"
// form whatever digits and year it was typed with, and what is no date is refused with a message naming the column,
// the row keeping what it held; a code typed in Persian digits with blanks around is the code the row holds.
TEST_F(ProgramWindows, everyGridCellOfADeclaredColumnStoresWhatTheColumnHoldsOrRefusesNamingTheColumn) {
    ModalCatcher catcher; // greetings and "save?" questions are answered yes
    catcher.questionAnswer = QMessageBox::Yes;
    const QList<DateCase> &dateCases = typedDates();
    QStringList dates;
    QStringList codes;
    // The windows whose grid is locked as they open, unlocked as the user unlocks them: the raw tracking rows with
    // their edit button (a rights test), the expense search with its grid's edit item (the confirmation code), the
    // notifications once the selection of a stored row is chosen.
    const QMap<QString, std::function<void(QWidget *)>> unlock = {
        {ui::windowName(ui::WindowId::TrackingRawEditor),
         [](QWidget *window) { ui::testing::child<QPushButton>(window, QStringLiteral("Button1"))->click(); }},
        {ui::windowName(ui::WindowId::ExpenseSearch),
         [&](QWidget *window) {
             catcher.answers = {vartash::testing::confirmationCode()};
             ui::testing::child<QAction>(window, QStringLiteral("N1"))->trigger();
         }},
        {ui::windowName(ui::WindowId::Notification),
         [&](QWidget *window) {
             QSqlQuery query(env.session.databases->database(db::DatabaseRole::PerYear));
             ASSERT_TRUE(query.exec(QStringLiteral("SELECT tarh, manb, proje FROM zir_form_ablagh")) && query.next());
             for (const auto &[box, column] : {std::pair{"Edit1", 0}, std::pair{"Edit3", 1}, std::pair{"Edit2", 2}}) {
                 auto *edit = ui::testing::child<QLineEdit>(window, QString::fromLatin1(box));
                 edit->setFocus();
                 edit->clear();
                 ui::testing::typeText(edit, query.value(column).toString());
                 QTest::keyClick(edit, Qt::Key_Return);
             }
         }},
    };
    forEachWindowOpenForTyping([&](const QString &name, QWidget *window) {
        QCoreApplication::processEvents();
        if (const auto step = unlock.value(name)) {
            step(window);
            QCoreApplication::processEvents();
        }
        for (const CursorGrid &grid : cursorGrids(window)) {
            db::RecordCursor *cursor = grid.cursor;
            QTableView *view = grid.view;
            // A stored row to type over: a grid on no row (or on a row being begun) has nothing to read back.
            const bool onRow =
                cursor->isOpen() && cursor->position() >= 0 && cursor->state() != db::RecordCursor::State::Insert;
            const QVariant id = onRow ? cursor->identity() : QVariant();
            const auto storedValue = [&](const QString &column) {
                QSqlQuery query(cursor->database());
                query.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                                  .arg(column, cursor->table(), cursor->identityColumn()));
                query.addBindValue(id);
                return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
            };
            const auto backOnTheRow = [&] {
                if (cursor->state() != db::RecordCursor::State::Browse) cursor->cancel();
                if (cursor->identity() != id) cursor->locate(cursor->identityColumn(), id);
            };
            const auto typeAndSave = [&](int column, const QString &typed) {
                backOnTheRow();
                const QModelIndex cell = grid.columns->index(cursor->position(), column);
                view->setFocus();
                view->scrollTo(cell);
                view->setCurrentIndex(cell);
                catcher.seen.clear();
                view->edit(cell); // what the view's edit triggers (a double click, F2 in a grid without it) do
                auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
                if (!editor) return false;
                editor->selectAll();
                QTest::keyClick(editor, Qt::Key_Delete);
                ui::testing::typeText(editor, typed);
                EXPECT_EQ(editor->text(), typed);
                QTest::keyClick(editor, Qt::Key_Tab);
                // F2, the window's save key (its action is run: the offscreen window is never the active one).
                QAction *save = nullptr;
                for (QAction *action : window->findChildren<QAction *>())
                    if (action->shortcut() == QKeySequence(Qt::Key_F2) && action->isEnabled()) save = action;
                if (save) {
                    save->trigger();
                } else {
                    // A window without a save key writes the row as it closes (Esc); it is opened and unlocked again.
                    QTest::keyClick(window, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                    if (window->isVisible() || registry.open(name) < 0) return false;
                    if (const auto step = unlock.value(name)) step(window);
                    QCoreApplication::processEvents();
                }
                QCoreApplication::processEvents();
                return true;
            };
            for (int column = 0; column < grid.columns->columnCount(); ++column) {
                const QString field = grid.columns->sourceModel()->headerData(column, Qt::Horizontal).toString();
                const db::ColumnContents contents = db::columnContents(cursor->table(), field);
                if (contents == db::ColumnContents::Free || view->isColumnHidden(column)) continue;
                const std::string where = name.toStdString() + "." + view->objectName().toStdString() + "." +
                                          cursor->table().toStdString() + "." + field.toStdString();
                const bool typable = (view->editTriggers() & QAbstractItemView::AnyKeyPressed) &&
                                     (grid.columns->flags(grid.columns->index(qMax(0, cursor->position()), column)) &
                                      Qt::ItemIsEditable);
                if (!typable || !onRow) continue; // shown only, or no stored row to read back
                const QString title = grid.columns->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                if (db::isDate(contents)) {
                    dates << QString::fromStdString(where);
                    for (const DateCase &c : dateCases) {
                        SCOPED_TRACE(where + " typed " + c.typed.toStdString());
                        const QString before = storedValue(field);
                        ASSERT_TRUE(typeAndSave(column, c.typed)) << "no line editor or no save key";
                        const QString said = catcher.texts().join(QLatin1Char('|'));
                        const QString stored =
                            contents == db::ColumnContents::FullYearDate ? c.storedWithCentury : c.stored;
                        if (stored.isEmpty()) {
                            EXPECT_EQ(storedValue(field), before);
                            EXPECT_TRUE(said.contains(QStringLiteral("«%1»").arg(title)) && said.contains(c.typed))
                                << said.toStdString();
                        } else {
                            EXPECT_EQ(storedValue(field), stored) << said.toStdString();
                        }
                    }
                } else {
                    codes << QString::fromStdString(where);
                    const QString held = storedValue(field);
                    if (persianDigits(held) == held) continue; // nothing a Persian keyboard would type otherwise
                    SCOPED_TRACE(where + " typed the Persian digits of " + held.toStdString());
                    ASSERT_TRUE(typeAndSave(column, QLatin1Char(' ') + persianDigits(held) + QLatin1Char(' ')))
                        << "no line editor or no save key";
                    EXPECT_EQ(storedValue(field), held) << catcher.texts().join(QLatin1Char('|')).toStdString();
                }
            }
        }
        catcher.questionAnswer = QMessageBox::No; // what is still refused is dropped as the window closes
        window->close();
        QCoreApplication::processEvents();
        catcher.questionAnswer = QMessageBox::Yes;
    });
    // The walk reached cells of both kinds (a catalogue that opened no grid would pass an empty walk).
    EXPECT_FALSE(dates.isEmpty());
    EXPECT_FALSE(codes.isEmpty());
}

// Every code box of every window, typed key by key in Persian and in Arabic-Indic digits, holds the Latin digits the
// codes are stored in, so each lookup, condition and pick list it feeds finds what the Latin digits find. The boxes
// bound to a code column come from the schema's declarations (the test above, and the expectation below); the table
// names the filter and lookup boxes no column is bound to, so that one built without it is caught.
TEST_F(ProgramWindows, everyCodeBoxReadsPersianAndArabicIndicDigitsAsTheLatinDigitsCodesAreStoredIn) {
    using namespace Qt::StringLiterals;
    ModalCatcher catcher; // lookups that find nothing say so; leaving a window drops what was typed
    catcher.questionAnswer = QMessageBox::No;
    QStringList covered;
    QStringList declared; // boxes bound to a declared code column
    QStringList names;    // boxes matched against a declared name column
    forEachWindowOpenForTyping([&](const QString &name, QWidget *window) {
        QCoreApplication::processEvents();
        // A box matched against a name keeps the name's digits as typed: it is matched as names are.
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            const QStringList column = ui::matchedColumn(box).split(QLatin1Char('.'));
            if (column.size() != 2 || db::columnContents(column[0], column[1]) != db::ColumnContents::Name) continue;
            names << name + QLatin1Char('.') + box->objectName();
            EXPECT_FALSE(ui::isCodeBox(box)) << names.last().toStdString() << " reads a name as a code";
        }
        if (auto *form = qobject_cast<ui::RecordForm *>(window); form && form->recordCursor()) {
            for (const QString &column : form->boundColumns()) {
                auto *box = qobject_cast<QLineEdit *>(form->fieldFor(column));
                if (box && db::columnContents(form->recordCursor()->table(), column) == db::ColumnContents::Code)
                    declared << name + QLatin1Char('.') + box->objectName();
            }
        }
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (!ui::isCodeBox(box)) continue;
            const std::string where = name.toStdString() + "." + box->objectName().toStdString();
            covered << name + QLatin1Char('.') + box->objectName();
            // A box locked in the window's state (a placement not yet unlocked) is given the text as a caller would.
            const bool typable = box->isEnabled() && !box->isReadOnly();
            const auto enter = [&](const QString &text) {
                QSignalBlocker quiet(box); // the digits alone are looked at, not what a lookup does with them
                box->clear();
                if (typable)
                    ui::testing::typeText(box, text);
                else
                    box->setText(text);
            };
            for (const QString &typed : {QStringLiteral("۳۰۵۰۸۰۷۲"), QStringLiteral("٣٠٥٠٨٠٧٢")}) {
                enter(typed);
                EXPECT_EQ(box->text(), QStringLiteral("30508072").left(box->maxLength())) << where;
            }
            // Letters and other characters of a code stay as typed.
            enter(QStringLiteral("ب-۱۲/٣"));
            EXPECT_EQ(box->text(), QStringLiteral("ب-12/3").left(box->maxLength())) << where;
        }
        window->close();
        QCoreApplication::processEvents();
    });
    const QStringList expected = {u"TForm101.Edit1"_s,
                                  u"TForm104.Edit1"_s,
                                  u"TForm107.Edit1"_s,
                                  u"TForm108.Edit1"_s,
                                  u"TForm110.Edit1"_s,
                                  u"TForm111.Edit3"_s,
                                  u"TForm111.Edit4"_s,
                                  u"TForm111.FilterContract"_s,
                                  u"TForm111.FilterRemittance"_s,
                                  u"TForm115.Edit1"_s,
                                  u"TForm116.Edit1"_s,
                                  u"TForm123.Edit2"_s,
                                  u"TForm13.Edit1"_s,
                                  u"TForm130.Edit1"_s,
                                  u"TForm130.Edit2"_s,
                                  u"TForm132.Edit1"_s,
                                  u"TForm134.Edit1"_s,
                                  u"TForm134.Edit2"_s,
                                  u"TForm134.Edit3"_s,
                                  u"TForm137.Edit1"_s,
                                  u"TForm138.Edit1"_s,
                                  u"TForm143.Edit3"_s,
                                  u"TForm145.Edit1"_s,
                                  u"TForm145.Edit3"_s,
                                  u"TForm146.Edit2"_s,
                                  u"TForm158.Edit3"_s,
                                  u"TForm159.Edit3"_s,
                                  u"TForm28.Edit1"_s,
                                  u"TForm30.Edit1"_s,
                                  u"TForm32.Edit1"_s,
                                  u"TForm33.Edit2"_s,
                                  u"TForm53.Edit34"_s,
                                  u"TForm53.Edit60"_s,
                                  u"TForm53.Edit69"_s,
                                  u"TForm53.Edit72"_s,
                                  u"TForm53.Edit78"_s,
                                  u"TForm53.Edit81"_s,
                                  u"TForm54.DBEdit1"_s,
                                  u"TForm54.DBEdit13"_s,
                                  u"TForm54.DBEdit14"_s,
                                  u"TForm54.DBEdit23"_s,
                                  u"TForm54.DBEdit5"_s,
                                  u"TForm54.Edit10"_s,
                                  u"TForm54.Edit13"_s,
                                  u"TForm54.Edit3"_s,
                                  u"TForm67.Edit19"_s,
                                  u"TForm69.Edit10"_s,
                                  u"TForm69.Edit11"_s,
                                  u"TForm69.Edit12"_s,
                                  u"TForm70.Edit19"_s,
                                  u"TForm8.Edit1"_s,
                                  u"TForm86.Edit16"_s,
                                  u"TForm9.Edit1"_s,
                                  u"TForm91.Edit1"_s,
                                  u"TForm92.Edit1"_s,
                                  u"TForm93.Edit1"_s,
                                  u"TForm95.Edit4"_s,
                                  u"TForm95.Edit6"_s,
                                  u"TForm95.Edit9"_s,
                                  u"TForm95.edit8"_s,
                                  u"TForm96.Edit1"_s,
                                  u"Tform131.Edit14"_s,
                                  u"Tform131.Edit19"_s,
                                  u"Tform136.Edit1"_s,
                                  u"Tform51.Edit14"_s,
                                  u"Tform51.Edit19"_s,
                                  u"Tform72.Edit2"_s,
                                  u"Tform73.DBEdit12"_s,
                                  u"Tform73.Edit1"_s,
                                  u"Tform73.Edit5"_s,
                                  u"TForm151.Edit1"_s,
                                  u"TForm151.Edit12"_s,
                                  u"TForm67.DBEdit144"_s,
                                  u"TForm70.DBEdit144"_s,
                                  u"TForm33.Edit13"_s};
    EXPECT_FALSE(declared.isEmpty());
    for (const QString &box : expected + declared)
        EXPECT_TRUE(covered.contains(box)) << box.toStdString() << " is no code box";
    // The county boxes of the county absorption, the chapter representative and the tax list were reached.
    for (const QString &box : {u"TForm71.Edit2"_s, u"TForm69.Edit18"_s, u"TForm135.Edit2"_s})
        EXPECT_TRUE(names.contains(box)) << box.toStdString() << " is not matched as a name";
}

} // namespace

// A column a pick list fills with a name (the list's title, or another name column of its table) holds a copy of that
// name, and is itself declared a name, so that it is found, grouped and joined as its source is. The copies are found
// from the writes of every mode of every list: into a column of the caller's row, or into a box bound to one.
TEST_F(ProgramWindows, everyColumnAPickListFillsWithANameIsDeclaredAName) {
    using namespace Qt::StringLiterals;
    ModalCatcher catcher; // greetings are answered; the windows are only looked at
    catcher.questionAnswer = QMessageBox::No;
    QList<QPair<ui::PickMode, ui::PickListDefinition>> modes;
    for (const ui::PickMode &mode : basedata::pickModes()) {
        const ui::PickListDefinition *list = basedata::findPickList(ui::PickMode::listOf(mode.name));
        ASSERT_NE(list, nullptr) << mode.name.toStdString();
        modes.append({mode, *list});
    }
    modes.append({reports::remittances::contractListMode(), reports::remittances::contractListDefinition()});
    QStringList copies, notNames;
    for (const auto &[mode, list] : modes) {
        if (!env.session.user.signedIn) {
            ASSERT_TRUE(env.signInAs(kClerk, QStringLiteral("p1")));
        }
        QWidget *window = registry.window(mode.caller);
        ASSERT_NE(window, nullptr) << mode.caller.toStdString();
        if (!window->isVisible()) registry.open(mode.caller); // a window opens its rows as it opens
        auto *form = qobject_cast<ui::RecordForm *>(window);
        auto *grid = qobject_cast<ui::GridForm *>(window);
        const db::RecordCursor *cursor = form ? form->recordCursor() : grid ? grid->recordCursor() : nullptr;
        for (const ui::PickClause &clause : mode.clauses)
            for (const QList<ui::PickStep> *steps : {&clause.then, &clause.otherwise})
                for (const ui::PickStep &step : *steps) {
                    if (step.kind != ui::PickStep::Kind::SetText && step.kind != ui::PickStep::Kind::WriteColumn)
                        continue;
                    const QString from = step.value.kind == ui::PickValue::Kind::Title    ? list.titleColumn
                                         : step.value.kind == ui::PickValue::Kind::Column ? step.value.column
                                                                                          : list.codeColumn;
                    if (db::columnContents(list.table, from) != db::ColumnContents::Name) continue;
                    QString column = step.kind == ui::PickStep::Kind::WriteColumn ? step.name : QString();
                    if (form && column.isEmpty())
                        for (const QString &bound : form->boundColumns())
                            if (QWidget *box = form->fieldFor(bound); box && box->objectName() == step.name)
                                column = bound;
                    // A box bound to no column is a filter or a report's box: matched as the column it names is.
                    if (column.isEmpty()) continue;
                    ASSERT_NE(cursor, nullptr) << mode.name.toStdString() << " writes " << column.toStdString();
                    const QString copy = cursor->table() + u'.' + column;
                    copies << mode.name + u": "_s + copy + u" <- "_s + list.table + u'.' + from;
                    if (db::columnContents(cursor->table(), column) != db::ColumnContents::Name)
                        notNames << copies.last();
                }
    }
    EXPECT_TRUE(notNames.isEmpty()) << notNames.join(u'\n').toStdString();
    // The heading title of an expense line, the contract register's titles, the raw remittances' and the letters'.
    EXPECT_GE(copies.size(), 30) << copies.join(u'\n').toStdString();

    // The copies the program makes in code (a contract's status taken into its cover, a title brought along with
    // its code), found by what the sample's rows hold: a text column no declaration names that holds a text of a
    // declared name column holds a copy of it.
    QHash<QString, QStringList> nameColumnsOf; // a stored name's text -> the name columns holding it
    QList<std::tuple<QString, QString, QSqlDatabase>> freeColumns;
    for (const db::DatabaseRole role : {db::DatabaseRole::PerYear, db::DatabaseRole::Contracts,
                                        db::DatabaseRole::Tracking, db::DatabaseRole::Review}) {
        const QSqlDatabase db = env.session.databases->database(role);
        if (!db.isOpen()) continue;
        for (const db::Table *table : db::tablesOf(role))
            for (const db::Column &column : table->columns) {
                if (column.type != db::ColumnType::Text && column.type != db::ColumnType::FixedText) continue;
                const db::ColumnContents contents = db::columnContents(table->name, column.name);
                if (contents == db::ColumnContents::Free) {
                    freeColumns.append({table->name, column.name, db});
                    continue;
                }
                if (contents != db::ColumnContents::Name) continue;
                QSqlQuery q(db);
                if (!q.exec(u"SELECT DISTINCT \"%1\" FROM \"%2\""_s.arg(column.name, table->name))) continue;
                while (q.next())
                    if (const QString text = q.value(0).toString(); !db::nameAsMatched(text).isEmpty())
                        nameColumnsOf[text] << table->name + u'.' + column.name;
            }
    }
    // Free texts that hold a name's words by the office's own naming, not as a copy: a tracked document's type is
    // one of the program's list of types ("پيش پرداخت"), which the heading of the same payment also bears.
    const QStringList written = {u"monitor.noe_sanad"_s};
    QStringList codeCopies;
    for (const auto &[table, column, db] : freeColumns) {
        QSqlQuery q(db);
        if (!q.exec(u"SELECT DISTINCT \"%1\" FROM \"%2\""_s.arg(column, table))) continue;
        while (q.next())
            if (const auto it = nameColumnsOf.constFind(q.value(0).toString()); it != nameColumnsOf.cend()) {
                const QString copy = table + u'.' + column;
                if (!written.contains(copy)) codeCopies << copy + u" <- "_s + it->join(u", "_s);
                break;
            }
    }
    EXPECT_TRUE(codeCopies.isEmpty()) << codeCopies.join(u'\n').toStdString();
}

// A command whose caption names a key answers that key wherever the focus is in its window, as its button does: the
// key clicks the button (a window's exit by Esc may close the window itself).
TEST_F(ProgramWindows, everyCommandWhoseCaptionNamesAKeyAnswersThatKey) {
    using namespace Qt::StringLiterals;
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No;
    QStringList unanswered;
    int buttons = 0;
    forEachOpenWindow([&](const QString &name, QWidget *window) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            const QKeySequence key = ui::keyNamedIn(button->text());
            if (key.isEmpty() || button->window() != window || !button->isVisible() || !button->isEnabled()) continue;
            // "F1" beside a box is the key of that box's list, asked in the box (each window's own tests drive it).
            if (key == QKeySequence(Qt::Key_F1)) continue;
            // The expense browser dispatches its keys itself (the grid's, then its own): F5 runs the new line as its
            // button does, and F4 the edit that asks the confirmation code first, stricter than its button.
            if (name == u"TForm53"_s && (key == QKeySequence(Qt::Key_F5) || key == QKeySequence(Qt::Key_F4))) continue;
            if (!window->isVisible()) registry.open(name);
            ++buttons;
            // The button's own work is cut off: only whether the key reaches it is looked at.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QApplication::setActiveWindow(window);
            QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyClick(focus, Qt::Key(key[0].key()), key[0].keyboardModifiers());
            bool closed = key[0].key() == Qt::Key_Escape && !window->isVisible();
            // A button's own key presses it as a click does, in a moment.
            if (clicked.isEmpty() && !closed) clicked.wait(2000);
            closed = closed || (key[0].key() == Qt::Key_Escape && !window->isVisible());
            if (clicked.isEmpty() && !closed)
                unanswered << name + u": "_s + button->objectName() + u" «"_s + button->text() + u"» "_s +
                                  key.toString();
        }
        window->close();
    });
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u'\n').toStdString();
    EXPECT_GE(buttons, 60);
}

// Every search window opens centred on the desktop each time it opens, wherever it stood when it closed and however
// it was sized for the opening.
TEST_F(ProgramWindows, everySearchWindowOpensCentredEveryTime) {
    using namespace Qt::StringLiterals;
    ModalCatcher catcher;
    int searches = 0;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (row.kind != ui::WindowKind::SearchWindow) continue;
        ++searches;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        for (int opening = 0; opening < 3; ++opening) {
            SCOPED_TRACE(row.objectName.toStdString() + " opening " + std::to_string(opening));
            ASSERT_GE(registry.open(row.objectName), 0);
            ASSERT_TRUE(window->isVisible());
            const QRect area = ui::freeArea(window);
            const QRect outer = window->geometry().marginsAdded(ui::windowFrame(window));
            // Centred where it fits; a window wider or taller than the desktop stands at its edge.
            EXPECT_LE(qAbs(outer.left() - (area.left() + std::max(0, (area.width() - outer.width()) / 2))), 1)
                << outer.x() << "+" << outer.width() << " in " << area.x() << "+" << area.width();
            EXPECT_LE(qAbs(outer.top() - (area.top() + std::max(0, (area.height() - outer.height()) / 2))), 1)
                << outer.y() << "+" << outer.height() << " in " << area.y() << "+" << area.height();
            // The user drags it aside and leaves.
            window->move(window->pos() - QPoint(69 * (opening + 1), 20));
            window->close();
        }
    }
    EXPECT_EQ(searches, 8);
}
