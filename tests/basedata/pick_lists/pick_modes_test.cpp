// Every mode of every list, asked by a recording stand-in named as its caller: accept writes exactly these texts
// into exactly these controls or columns, then focuses, runs or flags what follows; cancel writes nothing.
#include "pick_list_fixture.h"

#include "basedata/pick_lists/pick_modes.h"

#include <QSet>

using namespace picklist_testing;

namespace {

// One question put to one list, with the log it must leave behind. A mode may have several cases
// when its writes depend on what the caller shows. TForm9.Button8 asked by TForm67 writes the code
// to Edit19 if that control is shown and to DBEdit144 if it is not, so it needs one case for each.
struct ModeCase {
    // The part before the dot names the list and must be a key of rowOfList(): "TForm10.Button14"
    // is asked of TForm10.
    const char *mode;
    const char *caller;
    // isControlShown() answers true for these names alone, so an empty list makes every control
    // count as not shown.
    QStringList shown;    // controls of the caller that are shown
    // Compared with the whole log, so the order counts, and a line too many fails as surely as a
    // missing one.
    QStringList expected; // {code} and {title} stand for the list's one row
};

// One row per list: code and title as the list shows them.
const QMap<QString, QPair<QString, QString>> &rowOfList() {
    // Both the inserted rows and the expected texts are taken from here, so a changed code or
    // title stays in step on both sides. TForm123 and TForm146 share the code G-1 because both are
    // fed from a single gharardadha row, one showing its company and the other its contractor. A
    // list without an entry would yield two empty strings from value(), not an error.
    static const QMap<QString, QPair<QString, QString>> rows = {
        {"TForm11", {"3", "شهر سه"}},       {"TForm12", {"12", "سرفصل دوازده"}},
        {"TForm15", {"10100", "فصل اول"}},  {"TForm56", {"H1", "هزينه يك"}},
        {"TForm157", {"1", "چك"}},          {"TForm77", {"7", "شركت هفت"}},
        {"TForm78", {"5", "پيمانكار پنج"}}, {"TForm80", {"2", "امانی"}},
        {"TForm81", {"1", "بانكي"}},        {"TForm82", {"2", "ناظر دو"}},
        {"TForm83", {"2", "در حال اجرا"}},  {"TForm84", {"2", "موقت"}},
        {"TForm123", {"G-1", "شركت هفت"}},  {"TForm146", {"G-1", "پيمانكار پنج"}},
        {"TForm9", {"12", "طرح دوازده"}},   {"TForm10", {"4", "منبع چهار"}},
        {"TForm13", {"P1", "پروژه يك"}},    {"TForm36", {"1", "توليدي"}},
        {"TForm38", {"1", "ضابطه يك"}},
    };
    return rows;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ModeCase &c, std::ostream *os) {
    *os << c.mode << " for " << c.caller;
}

// The log of three hideControl() calls, in the order they must come. The TForm10 cases that use it
// expect these lines after the texts and before the closing run: with Edit25 shown, "text
// Edit25=4", the title in DBEdit4, the three hides, then "run Button18".
QStringList ticksHidden() {
    return {"hide CheckBox1", "hide CheckBox2", "hide CheckBox3"};
}

// Read twice: to generate the PickModes tests and by CoversEveryModeOfTheLists, so a mode added to
// the lists needs at least one case here before the suite passes. A case's position becomes part
// of its test name, so a case inserted in the middle renumbers those after it.
const QList<ModeCase> &modeCases() {
    // Where a mode branches on a shown control, the cases cover the branches side by side.
    // TForm10.Button14 with Edit4 shown expects "text Edit4=4", the title in column onvan_manb and
    // "run Button7". With nothing shown, the code goes to column manb instead and no action runs.
    static const QList<ModeCase> cases = {
        // Counties.
        {"TForm11.Button1",
         "TForm42",
         {},
         {"column shahrestan={code}", "column onvan_shahrestan={title}", "focus DBEdit22"}},
        {"TForm11.Button2", "TForm8", {}, {"column shahrstan2={title}"}},
        {"TForm11.Button6", "TForm69", {}, {"text Edit18={title}"}},
        {"TForm11.Button10", "TForm71", {}, {"text Edit2={title}"}},
        {"TForm11.Button11", "TForm39", {}, {"text Edit35={title}"}},
        {"TForm11.Button12", "TForm135", {}, {"text Edit2={title}"}},
        {"TForm11.Button15", "TForm151", {}, {"text Edit18={title}"}},
        // Headings.
        {"TForm12.Button1",
         "TForm54",
         {},
         {"column cod={code}", "text DBEdit5={code}", "text DBedit6={title}", "focus DBEdit5"}},
        {"TForm12.Button2", "TForm54", {}, {"text Edit3={code}", "text Edit4={title}", "focus Edit3"}},
        {"TForm12.Button3", "TForm54", {}, {"text Edit10={code}", "text Edit6={title}", "focus Edit10"}},
        {"TForm12.Button4", "TForm39", {}, {"text Edit30={code}"}},
        {"TForm12.Button5", "TForm54", {}, {"text Edit13={code}", "text Edit12={title}", "focus Edit12"}},
        // Chapters.
        {"TForm15.Button1", "TForm33", {}, {"text Edit13={code}"}},
        {"TForm15.Button2",
         "TForm54",
         {},
         {"column riz_fasl={code}", "text DBEdit2={code}", "text DBEdit18={title}", "focus DBEdit2"}},
        // Expense codes.
        {"TForm56.Button1",
         "TForm54",
         {},
         {"column cod_hazine={code}", "text DBEdit21={code}", "text DBEdit24={title}"}},
        {"TForm56.Button3", "TForm39", {}, {"text Edit29={code}"}},
        {"TForm56.Button2", "TForm137", {}, {"column onvan_hazine={title}"}},
        // Document titles.
        {"TForm157.Button1", "TForm54", {}, {"column noe_pardakht={title}"}},
        {"TForm157.Button2", "TForm54", {}, {"text ComboBox3={title}"}},
        {"TForm157.Button3", "TForm54", {}, {"text ComboBox4={title}"}},
        {"TForm157.Button4", "TForm54", {}, {"text ComboBox5={title}"}},
        {"TForm157.Button5", "TForm39", {}, {"text ComboBox3={title}"}},
        {"TForm157.Button6", "TForm158", {}, {"text Edit2={title}"}},
        // Companies and contractors.
        {"TForm77.Button1", "TForm42", {}, {"column sharkat={code}", "column onvan_sharkat={title}", "focus DBEdit13"}},
        {"TForm77.Button2", "TForm111", {}, {"text Edit2={title}"}},
        {"TForm77.Button3", "TForm141", {}, {"text Edit2={code}", "text Edit1={title}"}},
        {"TForm77.Button5", "TForm151", {}, {"text Edit2={title}"}},
        {"TForm78.Button1",
         "TForm42",
         {},
         {"column paymankar={code}", "column onvan_paymankar={title}", "focus DBEdit15"}},
        {"TForm78.Button2", "TForm141", {}, {"text Edit3={title}", "text Edit4={code}"}},
        // The contract register's lists.
        {"TForm80.Button1", "TForm42", {}, {"column payman={code}", "column onvan_payman={title}", "focus DBEdit20"}},
        {"TForm81.Button1",
         "TForm42",
         {},
         {"column zemanatname={code}", "column onvan_zemanatname={title}", "focus DBEdit33"}},
        {"TForm82.Button1", "TForm42", {}, {"column nazer={code}", "column onvan_nazer={title}", "focus DBEdit35"}},
        {"TForm83.Button1",
         "TForm42",
         {},
         {"column vazeyat_proje={code}", "column onvan_vazeyat_proje={title}", "focus DBEdit38"}},
        {"TForm84.Button1",
         "TForm42",
         {},
         {"column vagozari={code}", "column onvan_vagozari={title}", "focus DBEdit18"}},
        {"TForm84.Button2", "TForm65", {}, {"text Edit36={title}"}},
        // Contracts.
        {"TForm123.Button1", "TForm111", {}, {"text Edit4={code}"}},
        {"TForm123.Button2", "TForm143", {}, {"text Edit1={title}", "text Edit3={code}"}},
        {"TForm123.Button16", "TForm111", {}, {"column gharardad={code}", "run saveRow"}},
        {"TForm146.Button2", "TForm143", {}, {"text Edit8={title}", "text Edit3={code}"}},
        // Plans.
        {"TForm9.Button24", "TForm158", {}, {"text Edit3={code}"}},
        {"TForm9.Button23", "TForm151", {}, {"text Edit1={code}"}},
        {"TForm9.Button21", "TForm133", {}, {"text Edit3={code}"}},
        {"TForm9.Button20", "TForm145", {}, {"text Edit1={code}"}},
        {"TForm9.Button19", "TForm96", {}, {"text Edit1={code}", "text Edit2={title}"}},
        {"TForm9.Button10", "TForm69", {}, {"text Edit10={code}", "text Edit16={title}"}},
        {"TForm9.Button12", "TForm39", {}, {"text Edit1={code}"}},
        {"TForm9.Button8", "TForm67", {"Edit19"}, {"text Edit19={code}", "text DBEdit147={title}", "focus Edit19"}},
        {"TForm9.Button8", "TForm67", {}, {"text DBEdit144={code}", "text DBEdit147={title}", "focus DBEdit144"}},
        {"TForm9.Button2", "Tform51", {"DBEdit1"}, {"text DBEdit1={code}", "text DBEdit3={title}"}},
        {"TForm9.Button2", "Tform51", {}, {"text Edit19={code}", "text DBEdit3={title}"}},
        {"TForm9.Button22", "Tform131", {"DBEdit1"}, {"text DBEdit1={code}", "text DBEdit3={title}"}},
        {"TForm9.Button22", "Tform131", {}, {"text Edit19={code}", "text DBEdit3={title}"}},
        {"TForm9.Button4", "TForm32", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm9.Button11", "TForm107", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm9.Button13", "TForm41", {}, {"text Edit14={code}"}},
        {"TForm9.Button14", "TForm54", {}, {"column barname={code}", "column onvan_barname={title}", "flag Button10"}},
        {"TForm9.Button15", "TForm108", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm9.Button7", "TForm64", {}, {"text Edit1={code}", "run Button1"}},
        {"TForm9.Button9", "TForm70", {"Edit19"}, {"text Edit19={code}", "text DBEdit147={title}", "focus Edit19"}},
        // Credit sources.
        {"TForm10.Button34", "TForm111", {}, {"column t2={title}"}},
        {"TForm10.Button33", "TForm158", {}, {"text Edit1={title}"}},
        {"TForm10.Button31", "TForm53", {}, {"text Edit79={title}", "text Edit81={code}"}},
        {"TForm10.Button32", "TForm53", {}, {"text Edit80={title}", "text Edit82={code}"}},
        {"TForm10.Button30", "TForm145", {}, {"text Edit2={title}", "text Edit3={code}"}},
        {"TForm10.Button28", "TForm134", {}, {"text Edit2={code}"}},
        {"TForm10.Button29", "TForm134", {}, {"text Edit3={code}"}},
        {"TForm10.Button26", "TForm129", {}, {"text Edit17={code}", "text Edit18={title}"}},
        {"TForm10.Button3",
         "TForm53",
         {},
         {"text Edit34={code}", "text Edit49={title}", "focus Edit34", "run MenuItem55"}},
        {"TForm10.Button10", "TForm69", {}, {"text Edit11={code}", "text Edit15={title}"}},
        {"TForm10.Button16", "TForm104", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm10.Button20", "TForm115", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm10.Button12", "TForm41", {}, {"text Edit8={code}", "text Edit9={title}"}},
        {"TForm10.Button13", "TForm71", {}, {"text Edit10={code}", "text Edit11={title}"}},
        {"TForm10.Button14", "TForm42", {"Edit4"}, {"text Edit4={code}", "column onvan_manb={title}", "run Button7"}},
        {"TForm10.Button14", "TForm42", {}, {"column manb={code}", "column onvan_manb={title}"}},
        {"TForm10.Button15", "TForm39", {}, {"text Edit27={code}"}},
        {"TForm10.Button9", "TForm67", {}, {"text Edit25={code}", "run Button24"}},
        {"TForm10.Button2", "Tform51", {"DBEdit2"}, {"text DBEdit2={code}", "text DBEdit4={title}"}},
        {"TForm10.Button2",
         "Tform51",
         {"Edit25"},
         QStringList{"text Edit25={code}", "text DBEdit4={title}"} + ticksHidden() + QStringList{"run Button18"}},
        {"TForm10.Tform131",
         "Tform131",
         {"Edit25"},
         QStringList{"text Edit25={code}", "text DBEdit4={title}"} + ticksHidden() + QStringList{"run Button18"}},
        {"TForm10.Tform131",
         "Tform131",
         {"DBEdit2", "Edit7"},
         QStringList{"text DBEdit2={code}", "text Edit7={code}", "text DBEdit4={title}", "drop"} + ticksHidden() +
             QStringList{"run Button10"}},
        {"TForm10.Button4", "TForm28", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm10.Button5", "TForm30", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm10.Button6", "TForm32", {}, {"text Edit2={code}", "text Edit6={title}"}},
        {"TForm10.Button7", "TForm33", {}, {"text Edit10={code}"}},
        {"TForm10.Button8", "TForm54", {}, {"column manb={code}", "column onvan_manb={title}", "flag Button10"}},
        {"TForm10.Button17", "TForm107", {}, {"text Edit2={code}", "text Edit6={title}"}},
        {"TForm10.Button18", "TForm108", {}, {"text Edit2={code}", "text Edit6={title}"}},
        {"TForm10.Button19", "TForm110", {}, {"text Edit1={code}", "text DBEdit9={title}"}},
        {"TForm10.Button21", "TForm116", {}, {"text Edit1={code}", "text Edit2={title}"}},
        {"TForm10.Button23", "TForm85", {}, {"column cod_tamin_atbar={code}", "run Button64"}},
        {"TForm10.Button24", "TForm85", {}, {"column manb_1_havale={title}"}},
        {"TForm10.Button25", "TForm85", {}, {"column manb_2_havale={title}"}},
        {"TForm10.Button27", "TForm133", {}, {"text Edit1={code}", "text Edit2={title}"}},
        {"TForm10.Button11", "TForm70", {}, {"text Edit25={code}", "run Button24"}},
        // Projects.
        {"TForm13.Button13", "TForm134", {}, {"text Edit1={code}"}},
        {"TForm13.Button1", "Tform51", {"DBEdit6"}, {"text DBEdit6={code}", "text DBEdit7={title}"}},
        {"TForm13.Button1", "Tform51", {}, {"text Edit14={code}", "text DBEdit7={title}"}},
        {"TForm13.Tform131", "Tform131", {}, {"text Edit14={code}", "text DBEdit7={title}"}},
        {"TForm13.Button2", "TForm33", {}, {"text Edit2={code}"}},
        {"TForm13.Button5", "TForm69", {}, {"text Edit12={code}", "text Edit17={title}"}},
        {"TForm13.Button6",
         "TForm86",
         {"Edit15"},
         {"drop", "run Button8", "text Edit15={code}", "text DBEdit43={title}"}},
        {"TForm13.Button6", "TForm86", {}, {"text DBEdit42={code}", "text DBEdit43={title}"}},
        {"TForm13.Button7", "TForm39", {}, {"text Edit4={code}"}},
        {"TForm13.Button8", "TForm53", {}, {"text Edit33={code}", "text Edit48={title}", "focus Edit33"}},
        {"TForm13.Button9", "TForm54", {}, {"column proje={code}", "column onvan_proje={title}", "flag Button10"}},
        {"TForm13.Button12", "TForm41", {}, {"text Edit16={code}"}},
        {"TForm13.Button14", "TForm151", {}, {"text Edit12={code}"}},
        {"TForm13.Button17", "TForm159", {}, {"text Edit3={code}"}},
        {"TForm13.Button4", "TForm64", {}, {"text Edit2={code}", "run MenuItem55"}},
        // The inquiry-letter register.
        {"TForm36.Button1", "TForm8", {}, {"column noe_vahed={title}"}},
        {"TForm38.TForm8", "TForm8", {}, {"column cod_zabte={title}"}},
    };
    return cases;
}

// WithParamInterface is added to the fixture rather than deriving from TestWithParam, which would
// bring in a second Test base. Each case gets its own fixture object, and with it a new temporary
// directory, database connection and set of lists.
class PickModes : public PickListFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    // The base part must come first, since it opens the connection and creates the tables that the
    // inserts need.
    void SetUp() override {
        PickListFixture::SetUp();
        // The rows are in place before any dialog exists, because list() builds one only when it
        // is first asked for.
        insertOneRowEach();
    }

    // Gives each list exactly one row to show, so the tests can accept without selecting anything
    // first. Eighteen rows serve nineteen lists, as two of them share the contract row. The table
    // atbar_ablagi is created by the fixture but stays empty here.
    void insertOneRowEach() {
        // Returns the pair by value, so the names bound to it below do not depend on the map.
        const auto row = [](const char *list) { return rowOfList().value(QString::fromLatin1(list)); };
        // Inserts a list's code and title under the column names of its table, which differ from
        // table to table. The row lambda is captured by reference, which holds because codeTitle
        // is used only inside this function.
        const auto codeTitle = [this, &row](const char *table, const char *list, const char *codeColumn,
                                            const char *titleColumn, bool numericCode) {
            const auto [code, title] = row(list);
            // A numeric code is bound as an integer, "12" becoming 12, and any other as text. The
            // flag must be false for codes such as "H1" or "P1", which toLongLong() would turn
            // into 0. The title is bound as text either way.
            insert(table,
                   {{codeColumn, numericCode ? QVariant(code.toLongLong()) : QVariant(code)}, {titleColumn, title}});
        };
        // Stores Cod = 3 as an integer, which the list must hand back as the text "3".
        codeTitle("shahr", "TForm11", "Cod", "Shahr", true);
        codeTitle("Sarfasl", "TForm12", "Cod", "Sarfasl", true);
        // The code 10100 is all digits yet goes in as text, so the flag cannot be guessed from the
        // look of the code.
        codeTitle("Fosol", "TForm15", "Cod", "Fasl", false);
        codeTitle("cod_hazine", "TForm56", "cod_hazine", "onvan_hazine", false);
        codeTitle("list_asnad", "TForm157", "Cod", "onvan_asnad", true);
        codeTitle("sharkat", "TForm77", "Cod", "sharkat", true);
        codeTitle("paymankar", "TForm78", "Cod", "paymankar", true);
        codeTitle("ajrae_payman", "TForm80", "Cod", "ajra_pay", true);
        // Another code of digits bound as text, here "1".
        codeTitle("zemanat_name", "TForm81", "Cod", "zamanat", false);
        codeTitle("nazer", "TForm82", "Cod", "nazer", true);
        codeTitle("vazyat_proje", "TForm83", "Cod", "vazyat", true);
        codeTitle("vagozari_proje", "TForm84", "Cod", "vagozari_proje", true);
        // The code column carries the table's own name in lower case, and the title is in Nam.
        codeTitle("Tarh", "TForm9", "tarh", "Nam", false);
        codeTitle("Manb", "TForm10", "Cod", "Manb", true);
        codeTitle("list_proje", "TForm13", "cod_proje", "onvan_proje", false);
        codeTitle("noe_vahed", "TForm36", "cod_vahed", "vahed", true);
        codeTitle("cod_zabt", "TForm38", "cod_zabt", "zabt", true);
        // One row feeds two lists: the code G-1 and the company title come from the entry of
        // TForm123, the contractor title from that of TForm146. The two entries must therefore
        // keep the same code. A second row here would appear in both lists and leave it open which
        // one accept takes.
        insert("gharardadha", {{"garardad", row("TForm123").first},
                               {"onvan_sharkat", row("TForm123").second},
                               {"onvan_paymankar", row("TForm146").second}});
    }
};

// Asks twice with the same request, cancelling first and accepting second. list() keeps the dialog
// it built, so the second round also shows that a cancelled list can be asked again and still
// gives the full result.
TEST_P(PickModes, AcceptWritesWhatTheModeSaysAndCancelNothing) {
    const ModeCase &c = GetParam();
    const QString modeName = QString::fromLatin1(c.mode);
    // The row is found through the list part of the mode name, so every mode of a list expects the
    // same code and title.
    const auto [code, title] = rowOfList().value(ui::PickMode::listOf(modeName));
    QStringList expected;
    // Taken by value because replace() changes the string in place and the case is shared and
    // const. For TForm13.Button4 "text Edit2={code}" becomes "text Edit2=P1", while "run
    // MenuItem55" has no placeholder and stays as it is.
    for (QString line : c.expected)
        expected << line.replace(QLatin1String("{code}"), code).replace(QLatin1String("{title}"), title);

    // A named const copy, so that begin() and end() below belong to the same list.
    const QStringList shownList = c.shown;
    RecordingTarget caller(QString::fromLatin1(c.caller), QSet<QString>(shownList.begin(), shownList.end()));
    const ui::PickRequest request{.mode = modeName, .target = &caller};

    // ask() presses the button from a timer once the dialog is visible, and an empty optional
    // means that nothing was chosen. EXPECT rather than ASSERT lets the accept round run even if
    // this fails.
    EXPECT_FALSE(ask(request, cancel));
    // Checked before the second round adds to the log. An empty log here also means that the
    // comparison further down sees the lines of accept alone.
    EXPECT_TRUE(caller.log.isEmpty()) << caller.log.join(", ").toStdString();

    const auto choice = ask(request, accept);
    // Must stop the test when empty, since the lines below dereference the optional.
    ASSERT_TRUE(choice);
    // The returned choice is checked apart from the log, because a mode may write only one of the
    // two: TForm11.Button2 writes the title and never the code.
    EXPECT_EQ(choice->code, code);
    EXPECT_EQ(choice->title, title);
    // Compares the complete log in order, so a focus or run that came before the texts would fail.
    // The joined log is added to show the whole sequence on one line.
    EXPECT_EQ(caller.log, expected) << caller.log.join(", ").toStdString();
    // Fetches the same cached dialog, which must be closed again once the choice has been
    // delivered.
    EXPECT_FALSE(list(ui::PickMode::listOf(modeName)).isVisible());
}

// Test names may hold only letters, digits and underscores, so the dot is replaced. The index
// keeps names unique where a mode has several cases. The first case, "TForm11.Button1" at index 0,
// becomes "TForm11_Button1_0".
std::string caseName(const ::testing::TestParamInfo<ModeCase> &info) {
    std::string name = std::string(info.param.mode) + "_" + std::to_string(info.index);
    for (char &ch : name)
        if (ch == '.') ch = '_';
    return name;
}

// Each table entry becomes a test of its own, which can be run alone by filtering on the mode in
// its name.
INSTANTIATE_TEST_SUITE_P(EveryMode, PickModes, ::testing::ValuesIn(modeCases()), caseName);

// The table above names every mode the lists know, and nothing more.
TEST(PickModeTable, CoversEveryModeOfTheLists) {
    // A set, so the several cases of one mode count once.
    QSet<QString> tested;
    for (const ModeCase &c : modeCases()) tested << QString::fromLatin1(c.mode);
    QSet<QString> known;
    for (const ui::PickMode &mode : basedata::pickModes()) {
        // Tested before the insert, because the set would silently swallow a mode that is
        // registered twice.
        EXPECT_FALSE(known.contains(mode.name)) << "twice: " << mode.name.toStdString();
        known << mode.name;
    }
    // Equality works in both directions: it fails for a registered mode without a case and for a
    // case whose mode is not registered.
    EXPECT_EQ(tested, known);
}

} // namespace
