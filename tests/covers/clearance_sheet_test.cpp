// Finding or starting the clearance sheet of a contract.
#include "cover_fixture.h"
#include "covers/clearance/clearance_sheet.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Checks how ClearanceSheet::findOrStart tells a stored sheet from a new one: project and contract
// code together are the key. Starting a sheet only hands back its values, so the test inserts the
// row itself before it asks again for the same pair.
class ClearanceSheetTest : public CoverYear {};

TEST_F(ClearanceSheetTest, OneSheetPerProjectAndContractCode) {
    using O = ClearanceStart::Outcome;
    EXPECT_EQ(ClearanceSheet::findOrStart(db, u""_s, u"t"_s, u"1"_s).outcome, O::Nothing);

    const ClearanceStart first = ClearanceSheet::findOrStart(db, u"P1"_s, u"پروژه"_s, u"1"_s);
    ASSERT_EQ(first.outcome, O::Started);
    EXPECT_EQ(db::countRows(db, u"mofasa_hesab"_s, {}), 0); // started, not written
    const qint64 id = db::insertRow(
        db, u"mofasa_hesab"_s,
        {{u"proje"_s, first.project}, {u"onvan_proje"_s, first.projectTitle}, {u"k_g"_s, first.contractCode}});
    ASSERT_GT(id, 0);

    const ClearanceStart again = ClearanceSheet::findOrStart(db, u"P1"_s, u"پروژه"_s, u"1"_s);
    EXPECT_EQ(again.outcome, O::Found);
    EXPECT_EQ(again.id, id);
    // The first and last pairs change one half of the key each, and "P1 " differs from the stored
    // project by its trailing blank alone, so the match must not trim.
    for (const auto &[project, code] :
         {std::pair{u"P1"_s, u"2"_s}, std::pair{u"P1 "_s, u"1"_s}, std::pair{u"P2"_s, u"1"_s}})
        EXPECT_EQ(ClearanceSheet::findOrStart(db, project, u""_s, code).outcome, O::Started);

    const ClearanceStart tooLong = ClearanceSheet::findOrStart(db, u"P1"_s, u""_s, u"123456"_s);
    EXPECT_EQ(tooLong.outcome, O::Refused);
    EXPECT_FALSE(tooLong.message.isEmpty());
}
