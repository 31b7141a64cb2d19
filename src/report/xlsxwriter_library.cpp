#include "report/xlsxwriter_library.h"

// VARTASH_XLSXWRITER_FILE: the SONAME the build found (vartash_lazy_library in CMakeLists.txt).

namespace vartash::report {

LazyLibrary<XlsxwriterFunctions> &xlsxwriterLibrary() {
    static LazyLibrary<XlsxwriterFunctions> library{QStringLiteral(VARTASH_XLSXWRITER_FILE)};
    return library;
}

} // namespace vartash::report
