// Codes typed into windows that build plain boxes and prompts of their own, on the sample data: each way in stores
// the code as its column holds codes (Latin digits, no blanks around) and finds what is stored by it, the stored row
// read back.
#include "app/program_windows.h"
#include "builtin_values.h"
#include "startup_support.h"

#include "basedata/definitions/definitions_texts.h"
#include "contracts/contract_texts.h"
#include "covers/deduction_letters/deduction_letter_print.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame::testing;
using namespace Qt::StringLiterals;

namespace {

// Both the new account and the sign-in take the name from here, so they can't drift apart.
const QString kTypingClerk = QStringLiteral("علي رضايي");

// A signed-in session with the program's windows registered and the sample data loaded. The
// helpers drive a window through its named boxes and buttons, and stored() reads the tables
// directly, so a check rests on what was saved and not on what a window displays.
class DeclaredWaysIn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        env.addUser(kTypingClerk, QStringLiteral("p1"));
        ASSERT_TRUE(env.signInAs(kTypingClerk, QStringLiteral("p1")));
        ui::applyApplicationStyle(*qApp);
        registerProgramWindows(registry, env.session);
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    }

    QSqlDatabase perYear() const { return env.session.databases->perYear(); }
    QSqlDatabase contracts() const { return env.session.databases->database(db::DatabaseRole::Contracts); }

    // The values of `column` in the rows of `table` matching `where` (a condition with "?" for `value`), by ID.
    static QStringList stored(const QSqlDatabase &db, const QString &table, const QString &column, const QString &where,
                              const QVariant &value) {
        // Column, table and condition go into the SQL text and only the value is bound, so `where`
        // needs exactly one "?", and the table needs an ID column to sort by.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE %3 ORDER BY ID").arg(column, table, where));
        q.addBindValue(value);
        QStringList values;
        if (q.exec())
            while (q.next()) values << q.value(0).toString();
        // A query that fails gives an empty list, just as one that matches no row does; a
        // comparison with an expected value fails in either case.
        return values;
    }

    // Gives null when the window is missing or the registry refuses to open it. The null check is
    // an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    QWidget *open(ui::WindowId id) {
        const QString name = ui::windowName(id);
        QWidget *window = registry.window(name);
        EXPECT_NE(window, nullptr) << name.toStdString();
        if (!window || registry.open(name) < 0) return nullptr;
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        return window;
    }

    template <class T = QLineEdit> static T *box(QWidget *window, const char *name) {
        return ui::testing::child<T>(window, QString::fromLatin1(name));
    }
    // Empties the box with a real Delete key and then types, because QLineEdit::setText would not
    // emit textEdited as a user's typing does. Enter is not pressed; a box that acts on it needs
    // enter() afterwards.
    static void retype(QWidget *window, const char *name, const QString &text) {
        QLineEdit *edit = box(window, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        ui::testing::typeText(edit, text);
    }
    static void enter(QWidget *window, const char *name) { QTest::keyClick(box(window, name), Qt::Key_Return); }
    // Looks the child up as QAbstractButton, so push buttons and radio buttons are clicked alike.
    static void click(QWidget *window, const char *name) {
        QTest::mouseClick(box<QAbstractButton>(window, name), Qt::LeftButton);
    }

    // Declared before the registry, so it is destroyed after it: the windows were registered with
    // this environment's session.
    FrameEnvironment env;
    ui::WindowRegistry registry;
};

} // namespace

TEST_F(DeclaredWaysIn, aCodeTypedWithPersianDigitsOrBlanksIsStoredAndFoundAsItsColumnHoldsCodes) {
    ModalCatcher catcher;
    namespace definitions = basedata::definitions::texts;
    // Each way drives a window and then checks the tables. All run in this order on one database,
    // so a later way sees what earlier ones stored, such as the first project's code changed from
    // 1001 to 2009.
    const struct Way {
        const char *name;
        std::function<void(ModalCatcher &)> drive;
        std::function<void(const ModalCatcher &)> check;
    } ways[] = {
        {"project editor, its boxes after unlocking",
         [this](ModalCatcher &c) {
             QWidget *w = open(ui::WindowId::Projects); // it stands on the first project, 1001
             // The answer is queued before the click that asks for it, since the test can't go on
             // to supply one while a modal prompt is open.
             c.answers << vartash::testing::confirmationCode();
             click(w, "BitBtn9");
             retype(w, "DBEdit6", QStringLiteral("۵۵"));
             enter(w, "DBEdit6");
             retype(w, "DBEdit4", QStringLiteral("۲۰۰۹"));
             for (const char *name : {"DBEdit4", "DBEdit5", "DBEdit7"}) enter(w, name);
             // Its own search finds the project by either digits.
             c.seen.clear();
             for (const QString &typed : {QStringLiteral("۲۰۰۹"), QStringLiteral("2009")}) {
                 c.answers << typed;
                 click(w, "BitBtn8");
             }
             w->close();
         },
         [this](const ModalCatcher &c) {
             // The row is looked up by its title, which this way leaves alone, so the code is read
             // back as stored: "۲۰۰۹" typed must read "2009".
             EXPECT_EQ(stored(perYear(), u"list_proje"_s, u"cod_proje"_s, u"onvan_proje = ?"_s,
                              u"بازسازي دبستان شهيد بهشتي اروميه"_s),
                       QStringList{u"2009"_s});
             // Looking up by the Latin "2009" finds no row if the code kept its Persian digits.
             EXPECT_EQ(stored(perYear(), u"list_proje"_s, u"pms"_s, u"cod_proje = ?"_s, u"2009"_s),
                       QStringList{u"55"_s});
             EXPECT_FALSE(c.texts().contains(definitions::kProjectNotFound)) << c.texts().join(u"|"_s).toStdString();
         }},
        {"project editor, the new project's number prompt",
         [this](ModalCatcher &c) {
             QWidget *w = open(ui::WindowId::Projects);
             // The leading blank is the case here: 1002 is already a project, and " 1002" must be
             // recognised as the same number.
             c.answers << u" 1002"_s;
             click(w, "BitBtn4");
             w->close();
         },
         [this](const ModalCatcher &c) {
             EXPECT_TRUE(c.texts().contains(definitions::kProjectTaken)) << c.texts().join(u"|"_s).toStdString();
             // The pattern also matches " 1002", so a second project stored with the blank would
             // make the list longer than one.
             EXPECT_EQ(stored(perYear(), u"list_proje"_s, u"cod_proje"_s, u"cod_proje LIKE ?"_s, u"%1002%"_s),
                       QStringList{u"1002"_s});
         }},
        {"contract register, its key boxes",
         [this](ModalCatcher &c) {
             QWidget *w = open(ui::WindowId::ContractRegister);
             c.questionAnswer = QMessageBox::No; // no copy of the shown row
             click(w, "BitBtn5");
             // Blanks and Persian digits are mixed on purpose: " ۹ " must become key 9 and "۱"
             // source 1. The first element is spelled as std::pair because the loop can't deduce a
             // type from bare braces.
             for (const auto &[name, typed] :
                  {std::pair{"Edit3", u" 1002"_s}, {"Edit2", u" ۹ "_s}, {"Edit4", u"۱"_s}}) {
                 retype(w, name, typed);
                 enter(w, name);
             }
             // Back to Yes, so that a question raised from here on is accepted; No was meant only
             // for the copy.
             c.questionAnswer = QMessageBox::Yes;
             QApplication::setActiveWindow(w);
             QTest::keyClick(w, Qt::Key_F2);
             w->close();
         },
         [this](const ModalCatcher &c) {
             EXPECT_FALSE(c.texts().contains(contracts::texts::kUnknownProject))
                 << c.texts().join(u"|"_s).toStdString() << " / "
                 << stored(contracts(), u"gharardadha"_s, u"proje || '/' || manb || '/' || onvan_proje"_s, u"k_g = ?"_s,
                           u"9"_s)
                        .join(u"|"_s)
                        .toStdString();
             // The row is found by the cleaned key "9". The title was never typed, so its presence
             // shows that the project was found from " 1002".
             for (const auto &[column, value] : {std::pair{u"proje"_s, u"1002"_s},
                                                 {u"manb"_s, u"1"_s},
                                                 {u"onvan_proje"_s, u"احداث هنرستان فني خوي"_s}})
                 EXPECT_EQ(stored(contracts(), u"gharardadha"_s, column, u"k_g = ?"_s, u"9"_s), QStringList{value})
                     << column.toStdString() << ": " << c.texts().join(u"|"_s).toStdString();
         }},
        {"contractual cover, its funding source, and the deduction letter's paying account",
         [this](ModalCatcher &c) {
             QWidget *w = open(ui::WindowId::ContractualCover); // on the sample sheet of remittance 5188
             c.questionAnswer = QMessageBox::Yes;
             click(w, "editButton");
             retype(w, "cod_tamin_atbar", u"۳۸"_s);
             enter(w, "cod_tamin_atbar");
             click(w, "saveButton");
             w->close();
         },
         [this](const ModalCatcher &) {
             // The ID serves both the read-back and the letter. The size is asserted because
             // first() on an empty list is invalid; the assertion leaves only this lambda, and the
             // remaining ways still run.
             const QStringList ids = stored(perYear(), u"rokesh_peymani"_s, u"ID"_s, u"havale = ?"_s, u"5188"_s);
             ASSERT_EQ(ids.size(), 1);
             EXPECT_EQ(stored(perYear(), u"rokesh_peymani"_s, u"cod_tamin_atbar"_s, u"ID = ?"_s, ids.first()),
                       QStringList{u"38"_s});
             covers::LetterSettings settings;
             // Two different accounts, so the letter shows which one was picked; with source 38
             // stored it must be the first.
             settings.payingAccount1 = u"ACC-ONE"_s;
             settings.payingAccount2 = u"ACC-TWO"_s;
             const covers::LetterPrint letter = covers::DeductionLetterPrint::prepare(perYear(), contracts(),
                                                                                      {covers::CoverKind::Contractual,
                                                                                       covers::LetterKind::Tax,
                                                                                       ids.first().toLongLong(),
                                                                                       covers::LetterBank::Mellat,
                                                                                       {}},
                                                                                      settings);
             EXPECT_EQ(letter.organisation.value(u"t"_s).toString(), u"ACC-ONE"_s) << letter.error.toStdString();
         }},
        {"renumbering, its plain boxes",
         [this](ModalCatcher &) {
             QWidget *w = open(ui::WindowId::Renumber);
             click(w, "RadioButton2");
             // One box has Persian digits alone, one a blank after them and one a blank before.
             for (const auto &[name, typed] :
                  {std::pair{"Edit7", u"۲۰۰۱"_s}, {"Edit8", u"۳۰۵۰۸۰۷۲ "_s}, {"Edit9", u" ۳۰۱۴۶۳۰۶"_s}})
                 retype(w, name, typed);
             click(w, "BitBtn1");
             w->close();
         },
         [this](const ModalCatcher &c) {
             // Stricter than the other ways: no message of any kind may appear.
             EXPECT_TRUE(c.texts().isEmpty()) << c.texts().join(u"|"_s).toStdString();
             // Project 2001 must now hold the number typed in Edit9, without its blank and in
             // Latin digits.
             EXPECT_EQ(stored(perYear(), u"atbar_ablagi"_s, u"barname"_s, u"proje = ?"_s, u"2001"_s),
                       QStringList{u"30146306"_s});
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // What one way leaves behind must not reach the next: an unused answer would be given to
        // the wrong prompt, and an old message could fail the check for no messages.
        catcher.seen.clear();
        catcher.answers.clear();
        catcher.questionAnswer = QMessageBox::Yes;
        way.drive(catcher);
        // Events still queued after the window closes are handled before the tables are read.
        QCoreApplication::processEvents();
        way.check(catcher);
    }
}
