#pragma once

#include <QString>

namespace vartash::db {

class Connections;

// The sample data set for a first look and for tests: chapters, a few credit sources, counties, headings,
// plans, projects, project and plan credit rows, expense lines, companies, contractors and contracts with
// realistic Persian titles. The program loads it with the documented option `--sample-data`. Rows already there
// are kept and nothing is loaded twice (the set is recognised by its plan numbers). Runs in one transaction per
// database.
bool loadSampleData(Connections &connections, QString *error);

} // namespace vartash::db
