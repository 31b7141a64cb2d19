// libxlsxwriter, opened at the first spreadsheet export rather than when the program starts (with it come
// libminizip and libcrypto, the dearest libraries to open).
#pragma once

#include "common/lazy_library.h"

#include <xlsxwriter.h>

namespace vartash::report {

// A list to be expanded by another macro: whatever is passed as X is applied to each name in turn,
// so the table below is built from this one place. A function the export starts to call has to be
// added here to get its entry, spelled as xlsxwriter.h declares it. Each line but the last ends in
// a backslash with nothing after it; a name added after lxw_strerror needs one put on that line
// first. A // comment cannot stand inside the list, since the joined lines would make it swallow
// the names that follow.
#define VARTASH_XLSXWRITER_FUNCTIONS(X)                                                                                \
    X(workbook_new)                                                                                                    \
    X(workbook_add_worksheet)                                                                                          \
    X(workbook_add_format)                                                                                             \
    X(workbook_close)                                                                                                  \
    X(worksheet_right_to_left)                                                                                         \
    X(worksheet_set_paper)                                                                                             \
    X(worksheet_set_landscape)                                                                                         \
    X(worksheet_fit_to_pages)                                                                                          \
    X(worksheet_set_column)                                                                                            \
    X(worksheet_set_row)                                                                                               \
    X(worksheet_merge_range)                                                                                           \
    X(worksheet_write_number)                                                                                          \
    X(worksheet_write_string)                                                                                          \
    X(worksheet_set_h_pagebreaks)                                                                                      \
    X(format_set_font_name)                                                                                            \
    X(format_set_font_size)                                                                                            \
    X(format_set_reading_order)                                                                                        \
    X(format_set_text_wrap)                                                                                            \
    X(format_set_align)                                                                                                \
    X(format_set_bold)                                                                                                 \
    X(format_set_num_format)                                                                                           \
    X(format_set_left)                                                                                                 \
    X(format_set_right)                                                                                                \
    X(format_set_top)                                                                                                  \
    X(format_set_bottom)                                                                                               \
    X(format_set_left_color)                                                                                           \
    X(format_set_right_color)                                                                                          \
    X(format_set_top_color)                                                                                            \
    X(format_set_bottom_color)                                                                                         \
    X(lxw_strerror)

// The functions of libxlsxwriter the spreadsheet export calls.
VARTASH_LAZY_TABLE(XlsxwriterFunctions, VARTASH_XLSXWRITER_FUNCTIONS)

// The library the build found (by its SONAME), opened at its first use.
LazyLibrary<XlsxwriterFunctions> &xlsxwriterLibrary();

} // namespace vartash::report
