#pragma once

#include <QString>

namespace vartash::db {

// Salted password hashes stored as text with their scheme: "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>".
// Used for the built-in secrets of the settings file and available to the user passwords of the users table.
namespace SecretHash {

QString make(const QString &clear, int iterations = 20000);
// True when the text carries a scheme this module understands.
bool isHash(const QString &stored);
// Exact comparison: a hash is checked by recomputing, a clear stored value by comparing code points.
bool verify(const QString &stored, const QString &typed);

} // namespace SecretHash

} // namespace vartash::db
