// The lists driven as a user would: keys, filters, order, reopening, and choices reaching only the window asking.
#include "pick_list_fixture.h"

#include "basedata/pick_lists/pick_list_definitions.h"
#include "basedata/pick_lists/pick_modes.h"
#include "basedata/pick_lists/projects_of_plan.h"
#include "db/column_contents.h"
#include "ui/data_grid.h"
#include "ui/keyboard_layout.h"
#include "waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace picklist_testing;

namespace {

class PickLists : public PickListFixture {
protected:
    void addSources() {
        insert("Manb", {{"Cod", 4}, {"Manb", "منبع چهار"}});
        insert("Manb", {{"Cod", 2}, {"Manb", "منبع دو"}});
        insert("Manb", {{"Cod", 9}, {"Manb", "منبع نه"}});
    }
    void addPlans() {
        insert("Tarh", {{"tarh", "12"}, {"Nam", "طرح مدرسه"}});
        insert("Tarh", {{"tarh", "120"}, {"Nam", "طرح راه"}});
        insert("Tarh", {{"tarh", "7"}, {"Nam", "طرح آب"}});
    }
    static void selectRow(ui::PickListDialog &dialog, int row) {
        QAbstractItemView *view = gridView(dialog);
        view->setCurrentIndex(
            view->model()->index(row, dialog.grid()->columnsModel()->columnOfField(dialog.definition().codeColumn)));
    }
    static QLineEdit *edit(ui::PickListDialog &dialog, const char *name) {
        return dialog.filterEdit(QString::fromLatin1(name));
    }
};

TEST_F(PickLists, EnterDoubleClickAndAcceptButtonTakeTheCurrentRowEscAndCancelNothing) {
    addSources(); // ordered by code: 2, 4, 9
    const QList<std::pair<const char *, std::function<void(ui::PickListDialog &)>>> accepts = {
        {"accept button",
         [](ui::PickListDialog &d) {
             selectRow(d, 1);
             accept(d);
         }},
        {"Enter",
         [](ui::PickListDialog &d) {
             selectRow(d, 1);
             QTest::keyClick(gridView(d), Qt::Key_Return);
         }},
        {"double click",
         [](ui::PickListDialog &d) {
             selectRow(d, 1);
             QAbstractItemView *view = gridView(d);
             const QPoint at = view->visualRect(view->currentIndex()).center();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
         }},
    };
    for (const auto &[how, drive] : accepts) {
        RecordingTarget browser(QStringLiteral("TForm53"));
        ask({.mode = "TForm10.Button3", .target = &browser}, drive);
        EXPECT_EQ(browser.log,
                  (QStringList{"text Edit34=4", "text Edit49=منبع چهار", "focus Edit34", "run MenuItem55"}))
            << how;
    }
    const QList<std::pair<const char *, std::function<void(ui::PickListDialog &)>>> cancels = {
        {"cancel button", cancel},
        {"Esc", [](ui::PickListDialog &d) { QTest::keyClick(gridView(d), Qt::Key_Escape); }},
    };
    for (const auto &[how, drive] : cancels) {
        RecordingTarget browser(QStringLiteral("TForm53"));
        EXPECT_FALSE(ask({.mode = "TForm10.Button3", .target = &browser}, drive)) << how;
        EXPECT_TRUE(browser.log.isEmpty()) << how;
        EXPECT_FALSE(list("TForm10").isVisible()) << how;
    }
}

// Nothing picked is nothing changed: in every mode of every list, Enter on the empty list closes it choosing nothing
// and leaves the boxes of the window asking it as they were; so does Esc, asked once of each list.
TEST_F(PickLists, EnterOnAnEmptyListOrEscWritesNothingInEveryMode) {
    QSet<QString> escaped;
    for (const ui::PickMode &mode : basedata::pickModes()) {
        SCOPED_TRACE(mode.name.toStdString());
        RecordingTarget entered(mode.caller);
        EXPECT_FALSE(ask({.mode = mode.name, .target = &entered},
                         [](ui::PickListDialog &d) { QTest::keyClick(gridView(d), Qt::Key_Return); }));
        EXPECT_EQ(entered.log, QStringList());
        EXPECT_FALSE(list(ui::PickMode::listOf(mode.name)).isVisible());
        if (escaped.contains(ui::PickMode::listOf(mode.name))) continue;
        escaped << ui::PickMode::listOf(mode.name);
        RecordingTarget left(mode.caller);
        EXPECT_FALSE(ask({.mode = mode.name, .target = &left},
                         [](ui::PickListDialog &d) { QTest::keyClick(gridView(d), Qt::Key_Escape); }));
        EXPECT_EQ(left.log, QStringList());
    }
    EXPECT_GE(escaped.size(), 10);
}

TEST_F(PickLists, APlainChoiceReturnsTheWholeRowAndCloses) {
    insert("list_proje", {{"cod_proje", "P1"}, {"onvan_proje", "پروژه يك"}, {"shahrstan", "شهر"}, {"pms", "X9"}});
    const auto choice = ask({.list = "TForm13"}, accept);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->code, "P1");
    EXPECT_EQ(choice->title, "پروژه يك");
    EXPECT_EQ(choice->text("shahrstan"), "شهر");
    EXPECT_EQ(choice->text("pms"), "X9");
    EXPECT_FALSE(list("TForm13").isVisible());
}

TEST_F(PickLists, AModeWithoutStepsLeavesTheListOpenExceptTheDocumentList) {
    insert("shahr", {{"Cod", 1}, {"Shahr", "شهر"}});
    insert("list_asnad", {{"Cod", 1}, {"onvan_asnad", "چك"}});
    RecordingTarget cover(QStringLiteral("TForm85"));
    bool stayedOpen = false;
    EXPECT_FALSE(ask({.mode = "TForm11.Button13", .target = &cover}, [&](ui::PickListDialog &d) {
        accept(d);
        stayedOpen = d.isVisible();
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(cover.log.isEmpty());

    RecordingTarget register8(QStringLiteral("TForm8"));
    EXPECT_TRUE(ask({.mode = "TForm157.Button9", .target = &register8}, accept));
    EXPECT_FALSE(list("TForm157").isVisible());
    EXPECT_TRUE(register8.log.isEmpty());
}

TEST_F(PickLists, AChoiceReachesOnlyTheWindowThatAsked) {
    addPlans();
    RecordingTarget sourcesOfPlan(QStringLiteral("TForm96"));
    RecordingTarget search(QStringLiteral("TForm39"));
    ask({.mode = "TForm9.Button19", .target = &sourcesOfPlan}, accept);
    const QStringList first = sourcesOfPlan.log;
    ASSERT_EQ(first.size(), 2);
    ask({.mode = "TForm9.Button12", .target = &search}, [](ui::PickListDialog &d) {
        selectRow(d, 2);
        accept(d);
    });
    EXPECT_EQ(sourcesOfPlan.log, first);
    EXPECT_EQ(search.log, QStringList{"text Edit1=7"});

    // A mode of one window asked by another writes nowhere.
    RecordingTarget agreements(QStringLiteral("Tform51"));
    RecordingTarget withPaid(QStringLiteral("Tform131"), {QStringLiteral("Edit25")});
    addSources();
    ask({.mode = "TForm10.Tform131", .target = &agreements}, accept);
    EXPECT_TRUE(agreements.log.isEmpty());
    ask({.mode = "TForm10.Tform131", .target = &withPaid}, accept);
    EXPECT_TRUE(agreements.log.isEmpty());
    EXPECT_TRUE(withPaid.log.contains("run Button18"));
}

TEST_F(PickLists, ARefusedColumnWriteStopsThePick) {
    insert("Tarh", {{"tarh", "12"}, {"Nam", "طرح"}});
    RecordingTarget entry(QStringLiteral("TForm54"));
    entry.readOnly = true;
    EXPECT_TRUE(ask({.mode = "TForm9.Button14", .target = &entry}, accept));
    EXPECT_TRUE(entry.log.isEmpty()); // no second column, no flag
}

TEST_F(PickLists, NumberFiltersCompareNumbersAndTextFiltersMatchLiterally) {
    insert("Sarfasl", {{"Cod", 12}, {"Sarfasl", "ab cd"}});
    insert("Sarfasl", {{"Cod", 12}, {"Sarfasl", "xy"}});
    insert("Sarfasl", {{"Cod", 120}, {"Sarfasl", "ab"}});
    insert("sharkat", {{"Cod", 7}, {"sharkat", "شركت هفت"}});
    insert("sharkat", {{"Cod", 17}, {"sharkat", "شرکت O'Neil"}});
    insert("sharkat", {{"Cod", 8}, {"sharkat", "100% كار"}});

    ask({.list = "TForm12"}, [](ui::PickListDialog &d) {
        edit(d, "Edit1")->setText("12");
        edit(d, "Edit2")->setText("ab");
        EXPECT_EQ(shownRows(d), QStringList{"12|ab cd"});
        cancel(d);
    });
    struct Case {
        const char *code;
        const char *name;
        QStringList rows;
        bool codeColoured;
    };
    const QList<Case> cases = {
        {"7", "", {"7|شركت هفت"}, false},
        {"7a", "", {}, true},
        {"۷", "", {"7|شركت هفت"}, false}, // Persian digits are the same number
        {"٧", "", {"7|شركت هفت"}, false}, // and Arabic-Indic ones
        {"1,7", "", {}, true},            // a separator makes no code: it is not read as 17
        {"17.5", "", {}, true},
        {"", "O'Neil", {"17|شرکت O'Neil"}, false},
        {"", "0%", {"8|100% كار"}, false},
        {"", "%", {"8|100% كار"}, false},
        {"", "شرکت", {"7|شركت هفت", "17|شرکت O'Neil"}, false}, // Persian kaf typed finds the Arabic one too
        {"", "'", {"17|شرکت O'Neil"}, false},
    };
    for (const Case &c : cases) {
        ask({.list = "TForm77"}, [&c](ui::PickListDialog &d) {
            edit(d, "Edit1")->setText(QString::fromUtf8(c.code));
            edit(d, "Edit2")->setText(QString::fromUtf8(c.name));
            EXPECT_EQ(shownRows(d), c.rows) << c.code << " / " << c.name;
            EXPECT_EQ(edit(d, "Edit1")->property("invalid").toBool(), c.codeColoured) << c.code;
            cancel(d);
        });
    }
}

// The plan and project lists match their codes as text; the Persian layout they ask for types Persian digits, which
// must find what the same Latin digits find, typed key by key or set by a caller, and a blank typed after the code
// while the user is still in the box finds the code too.
TEST_F(PickLists, CodeFiltersFindWithPersianAndArabicIndicDigitsWhatLatinDigitsFind) {
    addPlans();
    insert("list_proje", {{"cod_proje", "30508072001"}, {"onvan_proje", "پروژه يك"}});
    insert("list_proje", {{"cod_proje", "30508072002"}, {"onvan_proje", "پروژه دو"}});
    insert("list_proje", {{"cod_proje", "4100"}, {"onvan_proje", "پروژه سه"}});
    struct Case {
        const char *list;
        const char *latin;
        const char *other; // the same code in Persian or Arabic-Indic digits
    };
    const QList<Case> cases = {{"TForm9", "12", "۱۲"},        {"TForm9", "12", "١٢"},
                               {"TForm13", "72002", "۷۲۰۰۲"}, {"TForm13", "305080", "٣٠۵۰٨۰"}, // both kinds in one code
                               {"TForm9", "12", " ۱۲ "},      {"TForm13", "72002", "۷۲۰۰۲  "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.other);
        QStringList found;
        ask({.list = c.list}, [&](ui::PickListDialog &d) {
            edit(d, "Edit1")->clear(); // a list reopens with its texts but unfiltered until they change
            edit(d, "Edit1")->setText(QString::fromUtf8(c.latin));
            found = shownRows(d);
            cancel(d);
        });
        ASSERT_FALSE(found.isEmpty());
        ask({.list = c.list}, [&](ui::PickListDialog &d) {
            QLineEdit *box = edit(d, "Edit1");
            box->clear();
            box->setFocus();
            for (QChar ch : QString::fromUtf8(c.other))
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            EXPECT_EQ(shownRows(d), found);
            box->setText(QString::fromUtf8(c.other));
            EXPECT_EQ(shownRows(d), found);
            cancel(d);
        });
    }
}

TEST_F(PickLists, PlanListReopensWithItsTextsButEveryPlanUntilAKeystroke) {
    addPlans();
    ask({.list = "TForm9"}, [](ui::PickListDialog &d) {
        QTest::keyClicks(edit(d, "Edit1"), "12");
        EXPECT_EQ(shownRows(d), (QStringList{"12|طرح مدرسه", "120|طرح راه"}));
        cancel(d);
    });
    ask({.list = "TForm9"}, [](ui::PickListDialog &d) {
        EXPECT_EQ(edit(d, "Edit1")->text(), "12");
        EXPECT_EQ(shownRows(d).size(), 3);
        QTest::keyClick(edit(d, "Edit1"), Qt::Key_0);
        EXPECT_EQ(shownRows(d), QStringList{"120|طرح راه"});
        cancel(d);
    });
    // The small lists keep their filter from one use to the next.
    insert("sharkat", {{"Cod", 7}, {"sharkat", "الف"}});
    insert("sharkat", {{"Cod", 8}, {"sharkat", "ب"}});
    ask({.list = "TForm77"}, [](ui::PickListDialog &d) {
        edit(d, "Edit1")->setText("8");
        cancel(d);
    });
    ask({.list = "TForm77"}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d), QStringList{"8|ب"});
        cancel(d);
    });
}

TEST_F(PickLists, ProjectListAskedWithAPlanShowsItsProjectsUntilTheFirstKeystroke) {
    insert("list_proje", {{"cod_proje", "P1"}, {"onvan_proje", "پروژه يك"}, {"tarh", "12"}});
    insert("list_proje", {{"cod_proje", "P2"}, {"onvan_proje", "پروژه دو"}, {"tarh", ""}});
    insert("list_proje", {{"cod_proje", "P3"}, {"onvan_proje", "پروژه سه"}});
    insert("list_proje", {{"cod_proje", "P4"}, {"onvan_proje", "پروژه چهار"}, {"tarh", "13"}});
    insert("atbar_ablagi", {{"proje", "P2"}, {"barname", "12"}});
    insert("atbar_ablagi", {{"proje", "P4"}, {"barname", "12"}}); // its own plan is another one
    insert("atbar_ablagi", {{"proje", "P3"}, {"barname", "14"}});

    QString error;
    const auto plan12 = basedata::projectsOfPlanFilter(database, "12", &error);
    ASSERT_TRUE(plan12) << error.toStdString();
    ask({.list = "TForm13", .tableFilter = plan12}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d), (QStringList{"P1|پروژه يك|", "P2|پروژه دو|"}));
        QTest::keyClick(edit(d, "Edit2"), Qt::Key_Space);
        EXPECT_EQ(shownRows(d).size(), 4);
        cancel(d);
    });
    const auto noPlan = basedata::projectsOfPlanFilter(database, "", &error);
    ASSERT_TRUE(noPlan && noPlan->isEmpty());
    ask({.list = "TForm13", .tableFilter = noPlan}, [](ui::PickListDialog &d) {
        edit(d, "Edit2")->clear();
        EXPECT_EQ(shownRows(d).size(), 4);
        cancel(d);
    });
}

TEST_F(PickLists, CallersSetFilterTexts) {
    insert("list_proje", {{"cod_proje", "P1"}, {"onvan_proje", "الف"}, {"shahrstan", "شهرستان كرج"}});
    insert("list_proje", {{"cod_proje", "P2"}, {"onvan_proje", "ب"}, {"shahrstan", "تهران"}});
    ask({.list = "TForm13", .filterTexts = {{"Edit3", "کرج"}}}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d), QStringList{"P1|الف|شهرستان كرج"});
        cancel(d);
    });
    insert("gharardadha", {{"garardad", "G-1"}, {"onvan_sharkat", "شركت"}});
    insert("gharardadha", {{"garardad", "G-2"}, {"onvan_sharkat", "ديگر"}});
    ask({.list = "TForm123"}, [](ui::PickListDialog &d) {
        edit(d, "Edit2")->setText("G-2");
        cancel(d);
    });
    ask({.list = "TForm123", .filterTexts = {{"Edit1", ""}, {"Edit2", ""}}}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d).size(), 2);
        cancel(d);
    });
}

TEST_F(PickLists, ListsShowTheirColumnsInTheirOrder) {
    insert("paymankar", {{"Cod", 2}, {"paymankar", "ب"}});
    insert("paymankar", {{"Cod", 1}, {"paymankar", "پ"}});
    insert("paymankar", {{"Cod", 3}, {"paymankar", "الف"}});
    ask({.list = "TForm78"}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d), (QStringList{"1|پ", "2|ب", "3|الف"}));
        d.findChild<QRadioButton *>("RadioButton2")->click();
        EXPECT_EQ(shownRows(d), (QStringList{"3|الف", "2|ب", "1|پ"}));
        cancel(d);
    });
    ask({.list = "TForm78"}, [](ui::PickListDialog &d) { // the choice of order is kept
        EXPECT_EQ(shownRows(d).first(), "3|الف");
        cancel(d);
    });
    for (int code = 1; code <= 10; ++code)
        insert("zemanat_name", {{"ID", code}, {"Cod", QString::number(code)}, {"zamanat", "z"}});
    ask({.list = "TForm81"}, [](ui::PickListDialog &d) {
        EXPECT_EQ(shownRows(d).mid(0, 3), (QStringList{"1|z", "10|z", "2|z"})); // codes are text
        cancel(d);
    });
}

TEST_F(PickLists, EveryListShowsExactlyItsColumnsOverItsOwnDatabase) {
    for (const char *name :
         {"TForm11", "TForm12", "TForm15", "TForm56", "TForm157", "TForm77", "TForm78", "TForm80", "TForm81", "TForm82",
          "TForm83", "TForm84", "TForm123", "TForm146", "TForm9", "TForm10", "TForm13", "TForm36", "TForm38"}) {
        ask({.list = name}, [name](ui::PickListDialog &d) {
            auto *view = d.findChild<QTableView *>("vagzariDBGrid");
            QStringList shown;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (!view->isColumnHidden(c)) shown << view->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(shown.size(), d.definition().columns.size()) << name;
            EXPECT_FALSE(shown.contains(QString())) << name;
            const bool contracts = QByteArray(name) == "TForm123" || QByteArray(name) == "TForm146";
            EXPECT_EQ(d.definition().database == db::DatabaseRole::Contracts, contracts) << name;
            EXPECT_EQ(d.windowTitle().isEmpty(), !contracts) << name;
            cancel(d);
        });
    }
}

} // namespace

namespace {

// Keyboard layouts are a stand-in here; the lists that type Persian still ask for it.
TEST_F(PickLists, PersianListsAskForThePersianLayout) {
    using namespace vartash::ui;
    const QList<std::pair<const char *, bool>> cases = {
        {"TForm12", true}, {"TForm77", true}, {"TForm13", true}, {"TForm11", false}, {"TForm10", false}};
    for (const auto &[name, persian] : cases) {
        keyboard::activate(keyboard::kEnglishLayout);
        ask({.list = name}, cancel);
        EXPECT_EQ(keyboard::lastRequestedLayout() == keyboard::kPersianLayout, persian) << name;
    }
    keyboard::activate(keyboard::kEnglishLayout);
    ask({.list = "TForm78"}, [](ui::PickListDialog &d) {
        QTest::keyClick(d.filterEdit("Edit2"), Qt::Key_A);
        EXPECT_EQ(keyboard::lastRequestedLayout(), keyboard::kPersianLayout);
        cancel(d);
    });
}

} // namespace

namespace {

// F1 in a window that stays on top without being modal (a report's dialog), then in a plain window: the list is
// tied to the window asking it each time, and takes the on-top layer only from a caller that has it, so it is
// never drawn under its caller. So it is when the window's button asks it as the user clicks into that window, before
// the program hears that the window took the keys: the list stands above that window and hands the keys back to it.
TEST_F(PickLists, AListOpensAboveTheWindowAskingItEvenOneThatStaysOnTop) {
    addSources();
    struct Caller {
        const char *name;
        Qt::WindowFlags flags;
        bool askedBeforeItHasTheKeys = false;
    };
    const QList<Caller> callers = {
        {"report dialog on top", Qt::Dialog | Qt::WindowStaysOnTopHint},
        {"plain window", Qt::Window},
        {"report dialog again", Qt::Dialog | Qt::WindowStaysOnTopHint},
        {"plain window, its button clicked while another window holds the keys", Qt::Window, true},
    };
    QWidget elsewhere;
    elsewhere.resize(300, 200);
    for (const auto &[name, flags, askedBeforeItHasTheKeys] : callers) {
        QWidget caller(nullptr, flags);
        caller.resize(300, 200);
        caller.show();
        QWidget *holder = &caller;
        if (askedBeforeItHasTheKeys) {
            elsewhere.show();
            holder = &elsewhere;
        }
        QApplication::setActiveWindow(holder);
        ASSERT_TRUE(QTest::qWaitForWindowActive(holder, vartash::testing::kFaultBoundMs)) << name;
        ASSERT_FALSE(caller.isModal());
        bool checked = false;
        ui::WidgetPickTarget target(&caller);
        // The first rows ask as F1 does, naming no window: the list finds the window the user is in.
        ask({.list = "TForm10", .target = askedBeforeItHasTheKeys ? &target : nullptr},
            [&, name = name, flags = flags](ui::PickListDialog &d) {
                ASSERT_NE(d.windowHandle(), nullptr) << name;
                EXPECT_EQ(d.windowHandle()->transientParent(), caller.windowHandle()) << name;
                EXPECT_EQ(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint), flags.testFlag(Qt::WindowStaysOnTopHint))
                    << name;
                // A click in the list changes nothing of it.
                QAbstractItemView *view = gridView(d);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(view->model()->index(1, 0)).center());
                EXPECT_EQ(d.windowHandle()->transientParent(), caller.windowHandle()) << name;
                EXPECT_TRUE(d.isModal()) << name;
                checked = true;
                cancel(d);
            });
        EXPECT_TRUE(checked) << name;
        // Closed, the list hands the user back to the window that asked it.
        EXPECT_EQ(list("TForm10").windowHandle()->transientParent(), nullptr) << name;
        EXPECT_TRUE(QTest::qWaitFor([&caller] { return QApplication::activeWindow() == &caller; },
                                    vartash::testing::kFaultBoundMs))
            << name;
    }
}

} // namespace

namespace {

// The whole screen while a list asked from a report's dialog that stays on top is shown and clicked in: run under a
// window manager (the list must be drawn over the dialog).
TEST_F(PickLists, Screenshot) {
    const QString path = qEnvironmentVariable("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    addSources();
    QWidget caller(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    caller.setWindowTitle(QStringLiteral("4- جذب پروژه در يك منبع"));
    caller.resize(700, 500);
    caller.show();
    caller.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&caller, vartash::testing::kFaultBoundMs));
    ask({.list = "TForm10"}, [&path](ui::PickListDialog &d) {
        QTest::qWait(300);
        QAbstractItemView *view = gridView(d);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QTest::qWait(300);
        EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(path));
        cancel(d);
    });
}

} // namespace

// Every list's title and every filter matched by title is a name; every filter of every list matched against a name
// column finds the name as a Persian keyboard types it (Persian yeh and kaf), in any digits, with a joiner or a blank
// for it, and keeps the name as typed.
TEST_F(PickLists, NameFiltersFindTheNameAsAPersianKeyboardTypesIt) {
    const QString stored = QStringLiteral("شركت پي") + QChar(0x200C) + QStringLiteral("سازان نور ۲");
    const QStringList typings = {QStringLiteral("نور 2"), QStringLiteral("نور ٢"),
                                 QStringLiteral("شرکت پی") + QChar(0x200C) + QStringLiteral("سازان نور ۲"),
                                 QStringLiteral("پی سازان نور 2"), stored};
    int walked = 0;
    for (const ui::PickListDefinition &definition : basedata::pickListDefinitions()) {
        if (!definition.titleColumn.isEmpty()) {
            EXPECT_EQ(db::columnContents(definition.table, definition.titleColumn), db::ColumnContents::Name)
                << definition.name.toStdString() << " " << definition.titleColumn.toStdString();
        }
        for (const ui::PickFilterEdit &filter : definition.filters) {
            if (filter.kind == ui::PickFilterEdit::Kind::ContainsAnyLetterForm) {
                EXPECT_EQ(db::columnContents(definition.table, filter.column), db::ColumnContents::Name)
                    << definition.name.toStdString() << " " << filter.column.toStdString();
            }
            if (db::columnContents(definition.table, filter.column) != db::ColumnContents::Name) continue;
            ++walked;
            SCOPED_TRACE((definition.name + u' ' + filter.column).toStdString());
            QSqlQuery(database).exec(QStringLiteral("DELETE FROM ") + definition.table);
            insert(definition.table, {{filter.column, stored}, {definition.codeColumn, QStringLiteral("1")}});
            insert(definition.table,
                   {{filter.column, QStringLiteral("شركت پي") + QChar(0x200C) + QStringLiteral("سازان نور ۳")},
                    {definition.codeColumn, QStringLiteral("2")}});
            for (const QString &typed : typings) {
                SCOPED_TRACE(typed.toStdString());
                QStringList found;
                ask({.list = definition.name}, [&](ui::PickListDialog &d) {
                    QLineEdit *box = d.filterEdit(filter.objectName);
                    box->clear();
                    box->setFocus();
                    for (QChar ch : typed)
                        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                    EXPECT_EQ(box->text(), typed);
                    found = shownRows(d);
                    box->clear();
                    cancel(d);
                });
                ASSERT_EQ(found.size(), 1);
                EXPECT_TRUE(found.first().startsWith(QStringLiteral("1|"))) << found.first().toStdString();
            }
        }
    }
    EXPECT_GE(walked, 8);
}
