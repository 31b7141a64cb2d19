// A signed-in session over the credits database, the registry with the notices and the credit windows, stand-ins
// that record what a window hands them, and answers to the modal windows a step brings up.
#pragma once

#include "builtin_values.h"
#include "common/persian_date.h"
#include "credits/credit_windows.h"
#include "credits_db.h"
#include "db/connections.h"
#include "db/installation.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "ui/notices.h"
#include "ui/window_registry.h"
#include "template_installation.h"
#include "signed_in_session.h"
#include "stand_in_window.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace credits_test {

using vartash::testing::StandInWindow;
using vartash::ui::testing::child;

using namespace vartash;

// Stands a signed-in session, a fixed clock and a registry of notice and credit windows on the
// test databases, so a test can open a window by name and work it with keys and clicks. The
// windows get db and contracts through callbacks that return the fixture's current connections. A
// modal window holds up the step that brings it up, so its answers are queued with answerInOrder
// before that step, and said shows afterwards what appeared.
inline const QString kUser = QStringLiteral("رضايي");

using Answer = std::function<void(QWidget *)>;

class CreditWindows : public CreditsDb {
protected:
    void SetUp() override {
        CreditsDb::SetUp();
        signIn(QStringLiteral("true"), QStringLiteral("true"));
        // The Persian date fixes the day; the next call keeps that day and fixes the time too, so
        // no result depends on when the test runs.
        clock.setPersian(1405, 3, 15);
        clock.set(QDateTime(clock.today(), QTime(10, 20, 30)));
        // Has to name the same day as the clock above, as zero-padded text.
        session.organisation.dateOfDay = QStringLiteral("1405/03/15");
        session.windows = registry.get();
        credits::CreditsContext context{frame::makeWindowContext(session, clock), [this] { return db; },
                                        [this] { return contracts; }};
        // Only the test's own code passes, so a test can refuse a deletion by typing any other.
        context.form.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        ui::registerNoticeWindows(*registry);
        credits::registerCreditWindows(*registry, context);
    }

    void TearDown() override {
        // The order matters: the registry goes while the databases its windows read are still
        // there, and the base class comes last because it removes the connections by name.
        registry.reset();
        session.databases.reset();
        home.close();
        CreditsDb::TearDown();
    }

    // The session's own databases, from a copy of the template installation, with an organisation record of the
    // given name: printouts take their masthead from there, the windows their rows from the test's database.
    void organisationNamed(const QString &name) {
        QString error;
        ASSERT_TRUE(home.open(QStringLiteral("credits"), &error)) << error.toStdString();
        session.databases = home.connections;
        const QSqlDatabase perYear = session.databases->perYear();
        ASSERT_TRUE(perYear.isOpen()) << session.databases->lastError().toStdString();
        QSqlQuery query(perYear);
        // Leaves the row added below as the only organisation record, whatever the template held.
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM masolin")));
        query.prepare(QStringLiteral("INSERT INTO masolin (nam_dasgah1) VALUES (?)"));
        query.addBindValue(name);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // The rights are the texts "true" and "false". Tests call this again with a window open to
    // change the rights between two steps.
    void signIn(const QString &insert, const QString &delet) {
        vartash::testing::signIn(session, kUser, insert, delet);
    }

    // Registers a recording stand-in under a window name.
    StandInWindow *standIn(const QString &name) { return vartash::testing::standIn(*registry, name); }

    // Selecting everything first makes the typed text replace the old one. An empty text has no
    // key to type, so Delete clears the selection instead.
    void type(QWidget *window, const QString &editName, const QString &text) {
        auto *edit = child<QLineEdit>(window, editName);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            ui::testing::typeText(edit, text);
    }

    // Answers the coming modal windows in order and records what each said.
    void answerInOrder(std::vector<Answer> answers) {
        if (answers.empty()) return;
        const Answer first = answers.front();
        answers.erase(answers.begin());
        ui::testing::whenModalShown([this, first, answers](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            said.push_back(box ? box->text() : modal->objectName());
            // The next answer is armed before this one is given, because giving it may bring up
            // the next modal window inside the same call: an accepted code leads straight to the
            // question.
            answerInOrder(answers);
            first(modal);
        });
    }
    static Answer typeCode(const QString &code) {
        return [code](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            ASSERT_TRUE(prompt) << modal->metaObject()->className();
            prompt->setTextValue(code);
            prompt->accept();
        };
    }
    // The box must offer this button; a box of another kind fails the test.
    static Answer press(QMessageBox::StandardButton button) {
        return [button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box) << modal->metaObject()->className();
            box->button(button)->click();
        };
    }
    static Answer ok() {
        return [](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); };
    }

    frame::Session session;
    TestClock clock;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    // One entry for each answered modal window: a message box's text, otherwise the object name.
    // The fixture never clears it, so counts run on through a test.
    std::vector<QString> said;
    vartash::testing::CopiedInstallation home;
};

} // namespace credits_test
