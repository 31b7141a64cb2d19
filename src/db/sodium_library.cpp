#include "db/sodium_library.h"

// VARTASH_SODIUM_FILE: the SONAME the build found (vartash_lazy_library in CMakeLists.txt).

namespace vartash::db {

LazyLibrary<SodiumFunctions> &sodiumLibrary() {
    static LazyLibrary<SodiumFunctions> library{QStringLiteral(VARTASH_SODIUM_FILE)};
    return library;
}

const SodiumFunctions *sodium(QString *error) {
    const SodiumFunctions *functions = sodiumLibrary().functions(error);
    // Safe to call again and from any thread: after the first time it only answers that it is done.
    if (functions && functions->sodium_init() < 0) {
        if (error) *error = QStringLiteral("کتابخانه «%1» آماده نشد").arg(QStringLiteral(VARTASH_SODIUM_FILE));
        return nullptr;
    }
    return functions;
}

} // namespace vartash::db
