// The navigation table on its own: every entry there, well formed, and the edition choices.
#include "frame/mainwindow/navigation.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace vartash::frame;

// First looks for duplicate ids over the whole table, then for each listed id. The list is a
// minimum: an entry missing from it does not fail the test, so a new entry's presence is guarded
// only once its id is added here.
TEST(NavigationTable, HoldsEveryEntryOnceWithItsCaption) {
    const QStringList expected = {
        // quick bar
        "Action1", "Action2", "Action3", "Action4", "Action6", "Action5", "message", "network", "Action7", "Action8",
        "Action10",
        // base data
        "a_fosol", "a_manb", "a_sarfasl", "a_shahrstan", "a_cod_hazine", "a_tarh", "a_proje", "a_peymankar",
        "a_sherkat", "a_nazer", "a_vaziyat", "a_nahve_ajra", "a_noe_vagozari", "Action12",
        // data entry
        "v_tozie", "v_tozie_takhsis", "a_m_tarh", "a_m_proje", "a_m_proje_ablaghi", "a_m_proje_ostani", "MenuItem1",
        "N22", "a_sabt_gharardad", "v_sabt", "v_rokesh_peymani", "v_rokesh_amani", "v_rokesh_movaghat",
        // reports
        "r1", "r2", "N92", "N94", "r3", "r4", "r5", "r6", "MenuItem5", "MenuItem7", "r7", "MenuItem8", "MenuItem10",
        "N77", "r8", "r9", "N62", "N64", "r10", "E1", "N34", "N24", "N29", "N26", "N40", "N48", "N42", "N891", "N881",
        "N871", "N50", "N892", "N882", "N872", "N59", "r11", "r12", "r_seporde", "r_mojodi_jensi", "N35", "N38",
        "darkhast_vajh", "Action11", "MenuItem14", "MenuItem16", "N55", "N57", "N61", "N67", "N79", "N87", "N88",
        "N481", "N461", "N482", "N76", "N81", "N83", "N141", "N151", "N161",
        // facilities, help, exit, top band
        "t_serch", "Action9", "t_karbar", "t_karbaran_shabake", "t_message", "t_pic", "t_sazmandehi", "t_taghir",
        "MenuItem3", "MenuItem4", "t_masolin", "menu", "r_system", "r_help", "r_about", "kh_user", "kh_stanby",
        "kh_off", "N74", "N75",
        // themes and the window's own menu
        "skay", "silver", "firoze", "ghahvei", "bej", "N13", "N91"};
    // Entries are looked up by id through findNavigationEntry, which gives back a single entry, so
    // two with the same id could not both be reached that way.
    QSet<QString> seen;
    for (const NavigationEntry &entry : navigationEntries()) {
        EXPECT_FALSE(seen.contains(entry.id)) << "twice: " << entry.id.toStdString();
        seen.insert(entry.id);
    }
    for (const QString &id : expected) {
        const NavigationEntry *entry = findNavigationEntry(id);
        // The pointer is dereferenced next, so a missing id ends the test here instead of being
        // reported along with others.
        ASSERT_NE(entry, nullptr) << id.toStdString();
        // One entry of the chapter pop-up has never had a caption.
        if (id != QLatin1String("N59")) {
            EXPECT_FALSE(entry->caption.isEmpty()) << id.toStdString();
        }
    }
}

// Checks the rules that tie an entry's fields together. Which fields matter depends on its command
// and access rule, so each block below applies only to the entries concerned.
TEST(NavigationTable, EntriesAreWellFormed) {
    // Both spellings occur among the targets, such as "TForm39" and "Tform2", so either case of
    // the F is accepted. The anchors demand at least one digit and nothing after the digits.
    const QRegularExpression windowName(QStringLiteral("^T[Ff]orm\\d+$"));
    for (const NavigationEntry &entry : navigationEntries()) {
        const std::string id = entry.id.toStdString();
        // Children are placed in their parent's pop-up menu, so a parent that is missing or has
        // another command would leave them without a place.
        if (!entry.parent.isEmpty()) {
            const NavigationEntry *parent = findNavigationEntry(entry.parent);
            ASSERT_NE(parent, nullptr) << id;
            EXPECT_EQ(parent->command, NavigationCommand::PopUp) << id;
        }
        if (entry.command == NavigationCommand::OpenWindow) {
            EXPECT_TRUE(windowName.match(entry.target).hasMatch()) << id;
            EXPECT_TRUE(entry.mode == OpenMode::Modal || entry.mode == OpenMode::Modeless ||
                        entry.mode == OpenMode::FireButton)
                << id;
        }
        // A pop-up without children would open as an empty menu.
        if (entry.command == NavigationCommand::PopUp) {
            EXPECT_FALSE(navigationChildren(entry.id).empty()) << id;
        }
        // Reuse goes exactly one step deep. This rules out chains and cycles, and lets a caption
        // be taken from the reused entry without searching further.
        if (entry.command == NavigationCommand::Reuse) {
            const NavigationEntry *reused = findNavigationEntry(entry.reuses);
            ASSERT_NE(reused, nullptr) << id;
            EXPECT_NE(reused->command, NavigationCommand::Reuse) << id;
        }
        // The variant is checked only for the two rules named here. Values 1 to 8 pass; 0 or 9
        // would fail.
        if (entry.access == AccessRule::RightsTest || entry.access == AccessRule::ReadOnlyByRights) {
            EXPECT_TRUE(int(entry.rightsVariant) >= 1 && int(entry.rightsVariant) <= 8) << id;
        }
    }
}

// List equality is sensitive to order, so moving an entry within one of the spelled-out places
// fails here. The base data and reports panels are held only by their number of entries, 14 and
// 16.
TEST(NavigationTable, PlacesHoldTheirEntriesInOrder) {
    auto ids = [](NavigationPlace place) {
        QStringList list;
        // Keeps the order in which the table delivers the entries; sorting here would defeat the
        // comparisons below.
        for (const NavigationEntry *entry : navigationEntriesAt(place)) list << entry->id;
        return list;
    };
    EXPECT_EQ(ids(NavigationPlace::QuickBar),
              QStringList({"Action1", "Action2", "Action3", "Action4", "Action6", "Action5", "message", "network",
                           "Action7", "Action8", "Action10"}));
    EXPECT_EQ(ids(NavigationPlace::ExitPanel), QStringList({"kh_user", "kh_stanby", "kh_off"}));
    EXPECT_EQ(ids(NavigationPlace::ThemeMenu), QStringList({"skay", "silver", "firoze", "ghahvei", "bej"}));
    EXPECT_EQ(ids(NavigationPlace::TopBandPicture), QStringList({"N74", "N75"}));
    EXPECT_EQ(ids(NavigationPlace::BaseDataPanel).size(), 14);
    EXPECT_EQ(ids(NavigationPlace::ReportsPanel).size(), 16);
    // The panels are expected in the order the table gives them, which is not that of the numbers
    // in their names: CategoryPanel6 comes second and CategoryPanel3 last.
    QStringList panels;
    for (const CategoryPanelInfo &panel : categoryPanels()) panels << panel.objectName;
    EXPECT_EQ(panels, QStringList({"CategoryPanel1", "CategoryPanel6", "CategoryPanel2", "CategoryPanel4",
                                   "CategoryPanel5", "CategoryPanel3"}));
}

struct EditionCase {
    const char *edition;
    const char *monitoring; // target of the monitoring entry, "" when it does nothing
    const char *companies;  // target of the companies entry
};

class NavigationEditionTest : public ::testing::TestWithParam<EditionCase> {};

// Asks the table directly for the target, with no window or registry involved. An empty string is
// a valid answer, meaning that the entry opens nothing in that edition.
TEST_P(NavigationEditionTest, EditionChoosesTheTarget) {
    const EditionCase &c = GetParam();
    const QString edition = QString::fromLatin1(c.edition);
    EXPECT_EQ(navigationTargetFor(*findNavigationEntry(QStringLiteral("Action8")), edition),
              QString::fromLatin1(c.monitoring));
    EXPECT_EQ(navigationTargetFor(*findNavigationEntry(QStringLiteral("a_sherkat")), edition),
              QString::fromLatin1(c.companies));
}

// The "Kelmut" row shows that edition ids are matched by exact case: "kelmut" gets TForm111 and
// Tform73, while "Kelmut" gets no monitoring and Tform136, like an edition such as "zorib".
INSTANTIATE_TEST_SUITE_P(Editions, NavigationEditionTest,
                         ::testing::Values(EditionCase{"vorn", "TForm111", "Tform73"},
                                           EditionCase{"kelmut", "TForm111", "Tform73"},
                                           EditionCase{"zorib", "", "Tform136"}, EditionCase{"qavu", "", "Tform136"},
                                           EditionCase{"lamik", "", "Tform136"}, EditionCase{"Kelmut", "", "Tform136"}),
                         [](const ::testing::TestParamInfo<EditionCase> &info) {
                             // "kelmut" and "Kelmut" differ only in case. The suffix makes the
                             // second "Kelmut_upper", so the two test names stay distinct even
                             // where case is ignored.
                             return std::string(info.param.edition) + (info.param.edition[0] == 'K' ? "_upper" : "");
                         });

// The second argument of navigationRequest is the outcome of the rights rule. The results are
// checked as plain maps, before a window receives them.
TEST(NavigationTable, RequestCarriesWhatTheEntryAsks) {
    const QVariantMap byContract = navigationRequest(*findNavigationEntry(QStringLiteral("N87")), false);
    EXPECT_EQ(byContract.value(QStringLiteral("values")).toMap().value(QStringLiteral("Edit1")).toString(),
              QStringLiteral("1"));
    // Passing false does not clear gridReadOnly here: the restrictions on the projects window
    // belong to the entry itself and do not depend on the user's rights.
    const QVariantMap projects = navigationRequest(*findNavigationEntry(QStringLiteral("a_proje")), false);
    EXPECT_TRUE(projects.value(QStringLiteral("gridReadOnly")).toBool());
    EXPECT_EQ(projects.value(QStringLiteral("readOnlyControls")).toStringList(),
              QStringList({"DBEdit6", "DBEdit4", "DBEdit5", "DBEdit7"}));
    EXPECT_EQ(projects.value(QStringLiteral("disabledControls")).toStringList(), QStringList({"BitBtn19"}));
    // With true, the request carries both the name of the table to protect and the flag that
    // protects it.
    const QVariantMap browser = navigationRequest(*findNavigationEntry(QStringLiteral("v_sabt")), true);
    EXPECT_EQ(browser.value(QStringLiteral("readOnlyTable")).toString(), QStringLiteral("ADOTable1"));
    EXPECT_TRUE(browser.value(QStringLiteral("tableReadOnly")).toBool());
}

} // namespace

// Follows the entry down two levels: its own children, then those of a_m_proje_ostani. The test
// stands outside the unnamed namespace, but the using directive in there still makes the table's
// names visible here.
TEST(NavigationTable, ProjectAgreementEntryOffersTheNotifiedRegisterBesideTheProvincialScreens) {
    QStringList captions, targets;
    for (const NavigationEntry *child : navigationChildren(QStringLiteral("a_m_proje"))) {
        captions << child->caption;
        targets << child->target;
    }
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("ابلاغي"), QStringLiteral("استاني")}));
    // Only the first child has its target compared. The provincial side is checked through the
    // pop-up's children, whose order counts too: Tform51 before Tform131.
    EXPECT_EQ(targets.first(), QStringLiteral("TForm64"));
    QStringList provincial;
    for (const NavigationEntry *child : navigationChildren(QStringLiteral("a_m_proje_ostani")))
        provincial << child->target;
    EXPECT_EQ(provincial, (QStringList{QStringLiteral("Tform51"), QStringLiteral("Tform131")}));
    EXPECT_EQ(findNavigationEntry(QStringLiteral("v_tozie_takhsis"))->target, QStringLiteral("TForm70"));
}
