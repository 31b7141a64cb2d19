// Libraries opened at their first use: the calls go through the table, and a missing file or function is refused
// with a Persian sentence naming it, never with a crash.
#include "common/lazy_library.h"

#include <gtest/gtest.h>

using namespace vartash;

namespace {

// bind hands over each symbol name with a reference to its pointer, through which the lookup fills
// the table. The pointer's type must match the real function, because a lookup by name cannot
// check signatures.
struct MathFunctions {
    double (*cos)(double) = nullptr;
    double (*sqrt)(double) = nullptr;
    template <class Each> void bind(Each &&each) {
        each("cos", cos);
        each("sqrt", sqrt);
    }
};

// One name exists and one does not, so the file opens and the refusal comes from the function
// lookup alone.
struct MathWithAMissingFunction {
    double (*cos)(double) = nullptr;
    double (*missing)(double) = nullptr;
    template <class Each> void bind(Each &&each) {
        each("cos", cos);
        each("vartash_no_such_function", missing);
    }
};

TEST(LazyLibrary, callsGoThroughTheTableLookedUpOnce) {
    LazyLibrary<MathFunctions> library(QStringLiteral("libm.so.6"));
    QString error;
    const MathFunctions *math = library.functions(&error);
    ASSERT_NE(math, nullptr) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(math->cos(0.0), 1.0);
    EXPECT_EQ(math->sqrt(16.0), 4.0);
    // The second call returns the same table, so callers may ask again each time; the error
    // argument may be left out.
    EXPECT_EQ(library.functions(), math);
}

TEST(LazyLibrary, aMissingFileOrFunctionIsRefusedNamingIt) {
    LazyLibrary<MathFunctions> missingFile(QStringLiteral("/nonexistent/libvartash-missing.so.1"));
    QString error;
    EXPECT_EQ(missingFile.functions(&error), nullptr);
    EXPECT_EQ(error, QStringLiteral("کتابخانه «/nonexistent/libvartash-missing.so.1» بارگذاری نشد"));
    // The answer stays: the file is not tried again at every call.
    error.clear();
    // The error text was cleared first, so finding it filled shows that a repeated call reports
    // the reason again and not just null.
    EXPECT_EQ(missingFile.functions(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());

    LazyLibrary<MathWithAMissingFunction> missingFunction(QStringLiteral("libm.so.6"));
    // One missing function refuses the whole table, although cos could be found; a caller never
    // receives a table with a null entry.
    EXPECT_EQ(missingFunction.functions(&error), nullptr);
    EXPECT_EQ(error, QStringLiteral("تابع «vartash_no_such_function» در کتابخانه «libm.so.6» پیدا نشد"));
}

TEST(LazyLibrary, aSubstituteStandsInOnlyWhileItLives) {
    LazyLibrary<MathFunctions> library(QStringLiteral("libm.so.6"));
    {
        // While this object lives, the library answers for the substitute file name. The inner
        // braces matter: its destruction there brings the real file back for the calls below.
        LazyLibrary<MathFunctions>::Substitute missing(library, QStringLiteral("libvartash-missing.so.1"));
        QString error;
        EXPECT_EQ(library.functions(&error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("libvartash-missing.so.1"))) << error.toStdString();
    }
    QString error;
    ASSERT_NE(library.functions(&error), nullptr) << error.toStdString();
    EXPECT_EQ(library.functions()->cos(0.0), 1.0);
    EXPECT_EQ(library.functions()->sqrt(16.0), 4.0);
}

} // namespace
