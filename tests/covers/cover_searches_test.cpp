// The cover and clearance searches: criteria narrow, unticking widens, texts match literally, the chosen row moves
// its window.
#include "cover_fixture.h"
#include "covers/clearance/clearance_window.h"
#include "covers/cover_searches.h"
#include "covers/temporary/temporary_cover_window.h"
#include "covers/trust/trust_cover_window.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Each test gets its own registry, context and year file. The search and the window it moves are
// opened through that one registry, which is how a choice in the first can reach the second.
class CoverSearchTest : public CoverYear {
protected:
    // The searches are registered on the first call only. That call also fills context, so a test
    // must call open() before it registers another window with the same context.
    ui::SearchWindow *open(const QString &name) {
        if (!registered) {
            // Each request is noted before it is answered, refused ones included. The answer reads
            // deleteRight at that moment, so a test can switch it between two clicks.
            context.rightsTest = [this](const ui::RightsRequest &r) {
                asked << r.right;
                return deleteRight ? ui::RightsOutcome::Allowed : ui::RightsOutcome::RefusedSilently;
            };
            context.registry = &registry;
            context.databaseOverride = ui::ownDatabases([this] { return db; });
            registerCoverSearches(registry, context);
            registered = true;
        }
        // The window's own name is passed as the search mode as well.
        registry.open(name, {false, false, {{ui::searchkeys::kMode, name}}});
        return registry.windowAs<ui::SearchWindow>(name);
    }
    // Reading the rows moves the search's cursor and leaves it on the last one. A button pressed
    // afterwards acts on that row, so the tests narrow the list to a single row before they
    // choose.
    QStringList shown(ui::SearchWindow *search, const QString &column) {
        QStringList out;
        for (int row = 0; row < search->cursor()->rowCount(); ++row) {
            search->cursor()->moveTo(row);
            out << search->cursor()->text(column);
        }
        return out;
    }
    // setText replaces the whole text, so criteria do not pile up in a box, and an empty text
    // lifts the criterion. The edit must be the object name of a line edit in that window.
    void type(ui::SearchWindow *search, const QString &edit, const QString &text) {
        search->findChild<QLineEdit *>(edit)->setText(text);
    }

    ui::WindowRegistry registry;
    ui::WindowContext context;
    bool registered = false;
    bool deleteRight = true;
    // Compared as a whole list, so an additional request or one for another right would fail the
    // test too.
    QList<ui::Right> asked;
};

TEST_F(CoverSearchTest, EachCriterionNarrowsUntickingWidensAndTextsMatchLiterally) {
    // The values overlap on purpose: 512 contains 12, 345 contains 34, and two rows share
    // remittance 345. The quote and the underscore are characters that SQL text or a LIKE pattern
    // could treat specially.
    const struct {
        const char *tarh, *proje, *havale, *garardad, *title;
    } rows[] = {{"12", "P1", "345", "G'1", "O'Neil"},
                {"12", "P2", "346", "G-2", "north"},
                {"99", "P1", "345", "G-3", "south"},
                {"512", "P3", "34", "G_4", "east"}};
    for (const auto &r : rows)
        db::insertRow(db, u"rokesh_peymani"_s,
                      {{u"tarh"_s, QString::fromUtf8(r.tarh)},
                       {u"proje"_s, QString::fromUtf8(r.proje)},
                       {u"havale"_s, QString::fromUtf8(r.havale)},
                       {u"garardad"_s, QString::fromUtf8(r.garardad)},
                       {u"onvan_proje"_s, QString::fromUtf8(r.title)}});
    ui::SearchWindow *search = open(kContractualSearch);
    EXPECT_EQ(search->windowTitle(), u"جستجو ركورد خاص"_s);
    EXPECT_EQ(search->cursor()->rowCount(), 4);
    // Edit1 opens only with its check box, while Edit5 can be typed in from the start.
    EXPECT_FALSE(search->findChild<QLineEdit *>(u"Edit1"_s)->isEnabled());
    EXPECT_TRUE(search->findChild<QLineEdit *>(u"Edit5"_s)->isEnabled());

    search->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
    type(search, u"Edit1"_s, u"12"_s);
    // The plan is matched by containment, so 512 is found along with both rows of plan 12.
    EXPECT_EQ(shown(search, u"garardad"_s), (QStringList{u"G'1"_s, u"G-2"_s, u"G_4"_s}));
    type(search, u"Edit5"_s, u"345"_s); // the remittance equals, it does not contain
    // Criteria are joined: G-3 has remittance 345 too, but its plan 99 still fails the first box.
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"G'1"_s});
    // Unticking empties the box and drops its criterion, which brings G-3 back while the
    // remittance still holds.
    search->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(false);
    EXPECT_TRUE(search->findChild<QLineEdit *>(u"Edit1"_s)->text().isEmpty());
    EXPECT_EQ(shown(search, u"garardad"_s), (QStringList{u"G'1"_s, u"G-3"_s}));
    type(search, u"Edit5"_s, u"3'4a"_s); // letters and a quote: no error, nothing found
    EXPECT_EQ(search->cursor()->rowCount(), 0);
    // The remittance is emptied first, since the text that matches nothing would keep the list
    // empty whatever Edit7 says.
    type(search, u"Edit5"_s, {});
    type(search, u"Edit7"_s, u"G'"_s);
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"G'1"_s});
    type(search, u"Edit7"_s, u"_"_s); // "_" is no wildcard
    // As a LIKE wildcard the underscore would stand for any one character and bring back all four
    // rows.
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"G_4"_s});
    type(search, u"Edit7"_s, {});
    search->findChild<QCheckBox *>(u"CheckBox2"_s)->setChecked(true);
    type(search, u"Edit4"_s, u"'N"_s);
    // Of the titles only O'Neil holds a quote followed by N; north has the letter without the
    // quote.
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"G'1"_s});
}

TEST_F(CoverSearchTest, TheClearanceSearchAsksTheDeleteRightAndMovesTheClearanceWindow) {
    const qint64 first = db::insertRow(db, u"mofasa_hesab"_s, {{u"proje"_s, u"P1"_s}, {u"k_g"_s, u"1"_s}});
    const qint64 second = db::insertRow(db, u"mofasa_hesab"_s, {{u"proje"_s, u"P22"_s}, {u"k_g"_s, u"2"_s}});
    // The search comes first because open() puts the rights test, registry and database into the
    // context that the clearance window is registered with next.
    ui::SearchWindow *search = open(kClearanceSearch);
    registerClearanceWindow(registry, context);
    auto *clearance = registry.windowAs<ClearanceWindow>(kClearanceWindow);
    // Opening on the first record by its id gives a known starting point, so staying and moving
    // can be told apart.
    registry.open(kClearanceWindow, {false, false, {{clearancekeys::id, first}}});
    EXPECT_EQ(clearance->recordCursor()->identity().toLongLong(), first);
    type(search, u"Edit1"_s, u"22"_s);
    // The choice below acts on the search's current row, so exactly one row, P22, must be left.
    ASSERT_EQ(search->cursor()->rowCount(), 1);
    deleteRight = false;
    search->findChild<QPushButton *>(u"BitBtn3"_s)->click();
    EXPECT_EQ(clearance->recordCursor()->identity().toLongLong(), first);
    deleteRight = true;
    search->findChild<QPushButton *>(u"BitBtn3"_s)->click();
    EXPECT_EQ(clearance->recordCursor()->identity().toLongLong(), second);
    // One request per click, the refused one included; opening the two windows asked for nothing.
    EXPECT_EQ(asked, (QList<ui::Right>{ui::Right::Delete, ui::Right::Delete}));
    // The form's box must follow as well, not just the record cursor behind it.
    EXPECT_EQ(clearance->findChild<QLineEdit *>(u"proje"_s)->text(), u"P22"_s);
}

TEST_F(CoverSearchTest, TheTrustSearchNarrowsByPlanProjectAndExactRemittanceAndMovesTheTrustCover) {
    const struct {
        const char *tarh, *proje, *havala, *date;
    } rows[] = {{"12", "P1", "345", "99/12/29"}, {"12", "P2", "3456", "00/01/05"}, {"99", "P1", "345", "05/02/01"}};
    QList<qint64> ids;
    for (const auto &r : rows)
        ids << db::insertRow(db, u"rokesh_amani"_s,
                             {{u"tarh"_s, QString::fromUtf8(r.tarh)},
                              {u"proje"_s, QString::fromUtf8(r.proje)},
                              {u"havala"_s, QString::fromUtf8(r.havala)},
                              {u"t_havala"_s, QString::fromUtf8(r.date)},
                              {u"manb"_s, QString::fromUtf8(r.proje)}});
    ui::SearchWindow *search = open(kTrustSearch);
    // The context is copied here, after open() has filled it, so the trust window shares the
    // rights test and the registry.
    CoverContext cover{context, {}};
    cover.databaseOverride = ui::ownDatabases([this] { return db; });
    registerTrustCoverWindow(registry, cover);
    auto *trust = registry.windowAs<TrustCoverWindow>(kTrustCoverWindow);
    registry.open(kTrustCoverWindow, {});
    EXPECT_EQ(trust->covers()->identity().toLongLong(), ids[0]);

    // 3456 stays in the middle, so the rows are not sorted by t_havala as plain text, which would
    // put 00/01/05 first.
    EXPECT_EQ(shown(search, u"havala"_s), (QStringList{u"345"_s, u"3456"_s, u"345"_s}));
    type(search, u"Edit5"_s, u"345"_s); // the remittance equals, it does not contain
    // Two covers carry remittance 345, so the date column is used to tell them apart.
    EXPECT_EQ(shown(search, u"t_havala"_s), (QStringList{u"99/12/29"_s, u"05/02/01"_s}));
    search->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
    type(search, u"Edit1"_s, u"9"_s);
    // Only plan 99 contains a 9, which leaves the third of the inserted rows.
    EXPECT_EQ(shown(search, u"t_havala"_s), QStringList{u"05/02/01"_s});
    search->findChild<QPushButton *>(u"BitBtn3"_s)->click();
    // The identity is what proves the move: the first cover also has remittance 345, so the text
    // in the box alone would not.
    EXPECT_EQ(trust->covers()->identity().toLongLong(), ids[2]);
    EXPECT_EQ(trust->findChild<QLineEdit *>(u"havala"_s)->text(), u"345"_s);
    EXPECT_EQ(asked, QList<ui::Right>{ui::Right::Delete});
}

TEST_F(CoverSearchTest, TheTemporarySearchNarrowsByContractAndExactRemittanceAndMovesTheTemporaryCover) {
    const struct {
        const char *garardad, *proje, *havala;
    } rows[] = {{"G-12", "P1", "345"}, {"G-3", "P1", "3456"}, {"X'12", "P2", "345"}};
    QList<qint64> ids;
    for (const auto &r : rows)
        ids << db::insertRow(db, u"rokesh_movaghat"_s,
                             {{u"garardad"_s, QString::fromUtf8(r.garardad)},
                              {u"k_g"_s, u"1"_s},
                              {u"proje"_s, QString::fromUtf8(r.proje)},
                              {u"havala"_s, QString::fromUtf8(r.havala)}});
    // Opened before the cover window is registered, as the context copied below is filled by this
    // call.
    ui::SearchWindow *search = open(kTemporarySearch);
    EXPECT_EQ(search->objectName(), u"TForm100"_s);
    CoverContext cover{context, {}};
    cover.databaseOverride = ui::ownDatabases([this] { return db; });
    registerTemporaryCoverWindow(registry, cover);
    auto *temporary = registry.windowAs<TemporaryCoverWindow>(kTemporaryCoverWindow);
    registry.open(kTemporaryCoverWindow, {});
    EXPECT_EQ(temporary->covers()->identity().toLongLong(), ids[0]);

    EXPECT_EQ(shown(search, u"garardad"_s), (QStringList{u"G-12"_s, u"G-3"_s, u"X'12"_s}));
    type(search, u"Edit6"_s, u"12"_s); // the contract contains the text
    EXPECT_EQ(shown(search, u"garardad"_s), (QStringList{u"G-12"_s, u"X'12"_s}));
    type(search, u"Edit6"_s, u"'"_s); // a quote is a letter like any other
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"X'12"_s});
    // The contract text is lifted first; otherwise the quote would still hold and G-12 could not
    // appear in the next result.
    type(search, u"Edit6"_s, QString());
    type(search, u"Edit5"_s, u"345"_s); // the remittance equals, it does not contain
    EXPECT_EQ(shown(search, u"garardad"_s), (QStringList{u"G-12"_s, u"X'12"_s}));
    search->findChild<QCheckBox *>(u"CheckBox2"_s)->setChecked(true);
    type(search, u"Edit3"_s, u"2"_s);
    // The 2 is looked for in the project, P2. Contract G-12 contains a 2 as well, so a search in
    // the contract column would have kept both rows.
    EXPECT_EQ(shown(search, u"garardad"_s), QStringList{u"X'12"_s});

    // Without the delete right the temporary cover stays where it was; with it, it moves to the chosen row.
    deleteRight = false;
    search->findChild<QPushButton *>(u"BitBtn3"_s)->click();
    EXPECT_EQ(temporary->covers()->identity().toLongLong(), ids[0]);
    deleteRight = true;
    search->findChild<QPushButton *>(u"BitBtn3"_s)->click();
    EXPECT_EQ(temporary->covers()->identity().toLongLong(), ids[2]);
    // The refused click is in the list as well, so the right is asked anew at each click and not
    // remembered.
    EXPECT_EQ(asked, (QList<ui::Right>{ui::Right::Delete, ui::Right::Delete}));
}
