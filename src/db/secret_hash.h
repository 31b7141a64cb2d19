#pragma once

#include <QString>

namespace vartash::db {

// Salted password hashes stored as text with their scheme. New hashes are Argon2id from libsodium
// ("$argon2id$v=19$m=...,t=...,p=1$<salt>$<hash>", about 50-100 ms a check); the older
// "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>" still verifies. Used for the built-in secrets of the settings
// file and for the user passwords of the users table.
namespace SecretHash {

// libsodium is initialised at the first hash made or checked. Should it fail to initialise, no hash is made and none
// matches; make() and verify() say why in *error, in Persian.

// The cost of a new Argon2id hash: Interactive for every stored secret; Cheapest (the least the scheme allows)
// only for throw-away installations such as the tests' template.
enum class Cost { Interactive, Cheapest };
// "" with *error set when no hash could be made (the library could not be initialised, or the memory the hash works
// in could not be had).
QString make(const QString &clear, Cost cost, QString *error = nullptr);
// A new hash at the run's cost: Interactive, unless a throw-away run (the test executables) lowered it.
QString make(const QString &clear, QString *error = nullptr);
void setRunCost(Cost cost);
// True when the text carries a scheme this module understands.
bool isHash(const QString &stored);
// True when the stored text should be replaced by a fresh hash once the clear value is known: a clear value, an
// older scheme, or Argon2id with a lower cost than the run's.
bool needsRehash(const QString &stored);
// Exact comparison: a hash is checked by recomputing, a clear stored value by comparing code points. An empty
// stored text never matches, nor does a hash whose stored cost passes a cap far above the costs this program writes
// (it is not computed, so a planted cost cannot stall a sign-in). Each stored text is checked at most once per typed value in a run: the answer is
// remembered under a keyed digest of the pair, never the typed text itself. False with *error set when a hash could
// not be checked because the library could not be initialised (such a refusal is not remembered).
bool verify(const QString &stored, const QString &typed, QString *error = nullptr);
// How many hashes verify() has computed in this run (for tests of the cost of a sign-in).
int computedChecks();

} // namespace SecretHash

} // namespace vartash::db
