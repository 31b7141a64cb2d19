#pragma once
// The rule applied line by line, the obvious way: every selected line is read whole and tested in C++. Used only
// to check the engine.
#include "absorption/absorption.h"

#include <QHash>

namespace reference {

using vartash::absorption::AbsorptionRequest;
using vartash::absorption::Key;
using vartash::absorption::KeyFigures;

// Figures per key as the engine reports them; false with *error when a query failed.
bool compute(const QSqlDatabase &db, const AbsorptionRequest &request, QHash<Key, KeyFigures> *out, QString *error);

// Differences between two sets of figures, one line each, empty when they agree. Keys missing on one side must
// read zeros on the other.
QStringList differences(const QHash<Key, KeyFigures> &expected, const vartash::absorption::AbsorptionResult &actual);

} // namespace reference
