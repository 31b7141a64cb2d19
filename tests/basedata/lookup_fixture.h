// A signed-in session over an in-memory per-year database holding the lookup tables, the window registry with
// the notices and the lookup editors, and helpers that drive the editors as a user would.
#pragma once

#include "basedata/lookup/lookup_editor_window.h"
#include "basedata/lookup/lookup_registration.h"
#include "basedata/lookup/lookup_texts.h"
#include "builtin_values.h"
#include "common/persian_date.h"
#include "db/record_cursor.h"
#include "db/schema.h"
#include "frame/mainwindow/navigation.h"
#include "frame/rights/rights_notice.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "ui/confirmation_prompt.h"
#include "ui/grid_editor.h"
#include "ui/notices.h"
#include "schema_file.h"
#include "signed_in_session.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lookup_test {

using namespace vartash;
using basedata::LookupEditorWindow;

// Same day as the clock gets in SetUp from setPersian(1405, 3, 15), so change both together.
inline const QString kDateOfDay = QStringLiteral("1405/03/15");
inline const QString kUser = QStringLiteral("رضايي");

// What a modal window said when a step answered it: its object name or class, and its text.
struct ModalSeen {
    // A window that is not a message box is recorded by its object name, which is empty if none
    // was set.
    QString kind; // "PasswordPrompt", "TForm34", "QMessageBox"
    // Filled for message boxes and left empty for other windows.
    QString text;
};

// One answer to the next modal window.
using Answer = std::function<void(QWidget *)>;

// GoogleTest builds a new fixture object for each test, so rows, rights and recorded modal windows
// do not carry over. Arm modal answers before the action that opens the window.
class LookupEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt connection names are shared by the whole process, so the counter gives each test its
        // own: lookup_test_1, then lookup_test_2.
        static int counter = 0;
        connectionName = QStringLiteral("lookup_test_%1").arg(++counter);
        QString error;
        db = vartash::testing::openWithTables(connectionName, QStringLiteral(":memory:"),
                                              {"Fosol", "Manb", "Sarfasl", "shahr", "cod_hazine", "paymankar", "nazer",
                                               "list_asnad", "vazyat_proje", "ajrae_payman", "vagozari_proje",
                                               "masolin"},
                                              &error);
        // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        signIn(QStringLiteral("true"), QStringLiteral("false"), {});
        clock.setPersian(1405, 3, 15);
        // Keeps the day just set and fixes the time at 10:20:30, so results that depend on the
        // time can be predicted.
        clock.set(QDateTime(clock.today(), QTime(10, 20, 30)));
        session.organisation.dateOfDay = kDateOfDay;
        session.windows = registry.get();
        ui::WindowContext context = frame::makeWindowContext(session, clock);
        // Copies of a QSqlDatabase share one connection, and a :memory: database exists only
        // within its connection. Handing out db lets the editors and the query helpers below see
        // the same rows.
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        context.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        ui::registerNoticeWindows(*registry);
        basedata::registerLookupEditors(*registry, context);
    }

    // The order matters: the registry goes first, then the fixture's own handle, and only then the
    // connection name, because Qt warns when a connection is removed while still in use.
    void TearDown() override {
        registry.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Passes the insert right on twice, then sets tabe and the bypasses directly on the session. A
    // test that needs other rights calls this again before opening a window, since
    // openFromMainWindow checks the session at that moment.
    void signIn(const QString &insert, const QString &tabe, frame::SessionBypasses bypasses) {
        vartash::testing::signIn(session, kUser, insert, insert);
        session.user.rights.tabe = tabe;
        session.user.bypasses = bypasses;
    }

    // Opens a window as the main window's base-data entry does: the entry's rights rule, then its request.
    LookupEditorWindow *openFromMainWindow(const QString &name) {
        // The name must be the target of a base-data panel entry, as the entry is dereferenced
        // below. EXPECT is used because ASSERT cannot return from a function with a result.
        const frame::NavigationEntry *entry = nullptr;
        for (const frame::NavigationEntry *candidate :
             frame::navigationEntriesAt(frame::NavigationPlace::BaseDataPanel))
            if (candidate->target == name) entry = candidate;
        EXPECT_TRUE(entry) << name.toStdString();
        // Stays false unless the entry's rule is ReadOnlyByRights, so entries with other rules
        // open writable here whatever the user's rights.
        bool tableReadOnly = false;
        if (entry->access == frame::AccessRule::ReadOnlyByRights)
            frame::checkRights(nullptr, session, static_cast<frame::RightsVariant>(entry->rightsVariant),
                               frame::Right::Insert, &tableReadOnly);
        ui::OpenOptions options;
        options.readOnly = tableReadOnly;
        options.values = frame::navigationRequest(*entry, tableReadOnly);
        registry->open(name, options);
        return registry->windowAs<LookupEditorWindow>(name);
    }

    // Unlocks the grid with the edit button and the confirmation code.
    void unlock(LookupEditorWindow *window) {
        // Armed before the click, because a modal prompt can hold up the click until it is
        // answered.
        answerInOrder({typeCode(vartash::testing::confirmationCode())});
        window->findChild<QAbstractButton *>(window->member().editUnlockButton)->click();
        ASSERT_TRUE(window->grid()->isEditable());
    }

    void insertRows(const QString &table, const QString &codeColumn, const QString &titleColumn,
                    const QList<QPair<QVariant, QString>> &rows) {
        db.transaction();
        QSqlQuery insert(db);
        // SQL placeholders stand for values only, so table and column names are put into the text.
        // The statement is prepared once and run again for each row.
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, codeColumn, titleColumn));
        for (const auto &[code, title] : rows) {
            insert.addBindValue(code);
            insert.addBindValue(title);
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        db.commit();
    }

    int countWhere(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &v : values) query.addBindValue(v);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // Returns -1 when there is no row, which keeps a failed query apart from a count of 0.
        return query.next() ? query.value(0).toInt() : -1;
    }

    QSqlRecord rowWhere(const QString &table, const QString &column, const QVariant &value) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, column));
        query.addBindValue(value);
        EXPECT_TRUE(query.exec());
        // No match gives an empty record, so test isEmpty() before reading fields. With several
        // matches, the first one returned is used.
        return query.next() ? query.record() : QSqlRecord();
    }

    // The cell editor open in the grid, if any (closed ones linger until deleted).
    static QLineEdit *openCell(ui::GridEditor *grid) {
        // isVisible() is also false while the window itself is hidden, so the grid must be on
        // screen.
        for (QLineEdit *cell : grid->viewport()->findChildren<QLineEdit *>())
            if (cell->isVisible()) return cell;
        return nullptr;
    }

    // Types into the current cell of the grid as a user would, leaving the cell editor open.
    static void typeInCell(ui::GridEditor *grid, const QString &text) {
        ASSERT_TRUE(grid->currentIndex().isValid());
        // A cell that refuses editing opens no line edit, and the check below reports that.
        grid->edit(grid->currentIndex());
        QLineEdit *cell = openCell(grid);
        ASSERT_TRUE(cell) << "the cell does not take typing";
        // The editor may start with the cell's present value, which the typed text would otherwise
        // join.
        cell->clear();
        ui::testing::typeText(cell, text);
    }

    // Enter as typed in the open cell editor, or on the grid when none is open.
    static void pressEnter(ui::GridEditor *grid) {
        QLineEdit *cell = openCell(grid);
        // The cast gives both branches a common pointer type.
        QTest::keyClick(cell ? static_cast<QWidget *>(cell) : grid, Qt::Key_Return);
    }

    static void key(QWidget *window, Qt::Key key) {
        // Window shortcuts are matched against the active window.
        window->activateWindow();
        // Activation is asynchronous, so a key sent without this wait could miss the shortcut.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
        QTest::keyClick(window, key);
    }

    // Answers the coming modal windows in order and records what each said.
    void answerInOrder(std::vector<Answer> answers) {
        if (answers.empty()) return;
        // Each call arms one answer and carries the rest by value, since this call has returned by
        // the time the window appears.
        const Answer first = answers.front();
        answers.erase(answers.begin());
        ui::testing::whenModalShown([this, first, answers](QWidget *modal) {
            ModalSeen seen;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                seen = {QStringLiteral("QMessageBox"), box->text()};
            else
                seen = {modal->objectName(), QString()};
            modalsSeen.push_back(seen);
            // The next answer is armed before this one acts, because closing one window can open
            // another within the same call. With typeCode followed by press, press is already
            // waiting when the code is accepted.
            answerInOrder(answers);
            first(modal);
        });
    }

    static Answer typeCode(const QString &code) {
        return [code](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            ASSERT_TRUE(prompt) << modal->metaObject()->className();
            // Also checks that the prompt hides what is typed.
            EXPECT_EQ(prompt->textEchoMode(), QLineEdit::Password);
            prompt->setTextValue(code);
            prompt->accept();
        };
    }
    // The message box must carry the given button, as the result of button() is used directly.
    static Answer press(QMessageBox::StandardButton button) {
        return [button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box) << modal->metaObject()->className();
            box->button(button)->click();
        };
    }
    // Fits any QDialog and closes it with the Accepted result.
    static Answer closeNotice() {
        return [](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); };
    }

    // Lets a test compare the whole sequence of windows with an expected list in one step.
    QStringList modalKinds() const {
        QStringList kinds;
        for (const ModalSeen &seen : modalsSeen) kinds << seen.kind;
        return kinds;
    }

    QString connectionName;
    QSqlDatabase db;
    frame::Session session;
    TestClock clock;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    // Grows over all answerInOrder calls of a test, in the order the windows appeared.
    std::vector<ModalSeen> modalsSeen;
};

} // namespace lookup_test
