// libsodium, opened at the first password hash made or checked rather than when the program starts.
#pragma once

#include "common/lazy_library.h"

#include <sodium.h>

namespace vartash::db {

#define VARTASH_SODIUM_FUNCTIONS(X)                                                                                    \
    X(sodium_init)                                                                                                     \
    X(sodium_memcmp)                                                                                                   \
    X(randombytes_buf)                                                                                                 \
    X(crypto_pwhash_str_verify)                                                                                        \
    X(crypto_pwhash_argon2id_str)                                                                                      \
    X(crypto_pwhash_argon2id_str_needs_rehash)

// The functions of libsodium this program calls.
VARTASH_LAZY_TABLE(SodiumFunctions, VARTASH_SODIUM_FUNCTIONS)

// The library the build found (by its SONAME), opened at its first use.
LazyLibrary<SodiumFunctions> &sodiumLibrary();

// libsodium's functions, the library opened and initialised; null with *error (Persian, naming the file) when it
// cannot be had.
const SodiumFunctions *sodium(QString *error = nullptr);

} // namespace vartash::db
