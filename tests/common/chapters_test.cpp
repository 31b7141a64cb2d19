/*
 * Pins the fixed chapter table: ten codes in slot order, each with a list title and a credit
 * title, some also sharing a group. Lookup by code returns a pointer into that data, or null when
 * no code matches exactly.
 */
#include "common/chapters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vartash;

namespace {

TEST(Chapters, tenCodesInSlotOrderWithBothTitleSets) {
    const QStringList codes = {u"10100"_s, u"10200"_s, u"10300"_s, u"20100"_s, u"30100"_s,
                               u"40100"_s, u"50100"_s, u"60100"_s, u"70100"_s, u"70200"_s};
    // This must stop the test on failure, since at(i) below requires ten entries.
    ASSERT_EQ(chapters().size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(chapters().at(i).slot, i + 1);
        EXPECT_EQ(chapters().at(i).code, codes.at(i));
    }
    // The credit windows' titles differ from the list's by blanks and by the letter kaf.
    for (const Chapter &chapter : chapters()) {
        // simplified() trims the ends and reduces inner runs of blanks to one; the replacement
        // then turns Persian kaf into Arabic kaf.
        QString credit = chapter.creditTitle.simplified();
        credit.replace(QChar(0x06A9), QChar(0x0643));
        EXPECT_EQ(credit, chapter.listTitle) << chapter.code.toStdString();
    }
    EXPECT_NE(findChapter(u"10200"_s)->creditTitle, findChapter(u"10200"_s)->listTitle);
    EXPECT_TRUE(findChapter(u"40100"_s)->creditTitle.startsWith(u' '));
    EXPECT_NE(findChapter(u"70100"_s)->creditTitle, findChapter(u"70100"_s)->listTitle);
    EXPECT_EQ(findChapter(u"40100"_s)->group, QString());
    EXPECT_EQ(findChapter(u"70200"_s)->group, findChapter(u"70100"_s)->group);
    // Codes are text compared exactly.
    EXPECT_EQ(findChapter(u"10100 "_s), nullptr);
}

} // namespace
