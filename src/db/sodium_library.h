// libsodium, linked with the program; its functions are called through a table so that a test can stand a missing
// library in (LazyLibrary::Substitute).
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

// The linked library's functions.
LazyLibrary<SodiumFunctions> &sodiumLibrary();

// libsodium's functions, the library initialised; null with *error (Persian) when it could not be initialised (or
// a test stands a missing file in).
const SodiumFunctions *sodium(QString *error = nullptr);

} // namespace vartash::db
