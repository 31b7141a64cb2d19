#include "db/sodium_library.h"

namespace vartash::db {

namespace {

SodiumFunctions linkedFunctions() {
    SodiumFunctions functions;
#define VARTASH_LINKED_SLOT(name) functions.name = &::name;
    VARTASH_SODIUM_FUNCTIONS(VARTASH_LINKED_SLOT)
#undef VARTASH_LINKED_SLOT
    return functions;
}

} // namespace

LazyLibrary<SodiumFunctions> &sodiumLibrary() {
    static LazyLibrary<SodiumFunctions> library{QStringLiteral("libsodium"), linkedFunctions()};
    return library;
}

const SodiumFunctions *sodium(QString *error) {
    const SodiumFunctions *functions = sodiumLibrary().functions(error);
    // Safe to call again and from any thread: after the first time it only answers that it is done.
    if (functions && functions->sodium_init() < 0) {
        if (error) *error = QStringLiteral("کتابخانه «libsodium» آماده نشد");
        return nullptr;
    }
    return functions;
}

} // namespace vartash::db
