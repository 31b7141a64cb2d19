// The installation's map from a named year to the database read for it.
#include "db/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace Qt::StringLiterals;

// Three routes end in the same result: the default handed in for 89 is currentYearDatabase(), 87
// is set to current, and 85 is set to 05, which equals the fiscal_year above. 88 shows that a
// setting beats the default: 86 comes back, not 88.
TEST(FinalContractYearMap, NamedYearsFollowTheSettingElseTheScreensDefault) {
    QTemporaryDir home;
    db::InstallationSettings settings(home.path());
    settings.setValue(u"Installation/fiscal_year"_s, u"05"_s);
    settings.setValue(u"YearDatabases/88"_s, u"86"_s);
    settings.setValue(u"YearDatabases/87"_s, u"current"_s);
    settings.setValue(u"YearDatabases/85"_s, u"05"_s); // the installation's own year is the database in use
    const QString current = db::InstallationSettings::currentYearDatabase();
    struct Case {
        QString named, screenDefault, expected;
    };
    // 86 has no setting of its own, so it gets the default handed in, as 89 does the second time.
    for (const Case &c : QList<Case>{{u"89"_s, current, u""_s},
                                     {u"89"_s, u"89"_s, u"89"_s},
                                     {u"88"_s, u"88"_s, u"86"_s},
                                     {u"87"_s, u"87"_s, u""_s},
                                     {u"85"_s, u"85"_s, u""_s},
                                     {u"86"_s, u"86"_s, u"86"_s}})
        EXPECT_EQ(settings.yearDatabase(c.named, c.screenDefault), c.expected) << c.named.toStdString();
}
