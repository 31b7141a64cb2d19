#pragma once

// A test run in which no case passed and none failed (every case skipped, or the filter chose none) says so in a line
// of its own after gtest's summary: ctest reports such an entry as skipped rather than passed (VARTASH_NO_CASE_RAN,
// defined by the build, is the line every entry's SKIP_REGULAR_EXPRESSION looks for). Listing the cases says nothing.

#include <gtest/gtest.h>

#include <cstdio>

namespace vartash::testing {

// RUN_ALL_TESTS() with that line.
inline int runAllTestsSayingWhenNoCaseRan() {
    const int result = RUN_ALL_TESTS();
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && ::testing::UnitTest::GetInstance()->successful_test_count() == 0)
        std::printf("%s\n", VARTASH_NO_CASE_RAN);
    return result;
}

} // namespace vartash::testing
