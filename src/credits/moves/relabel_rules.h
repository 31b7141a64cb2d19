// Moves of rows between plan codes and credit sources: one project to another source, and the renumbering of a
// plan (everywhere, in one project, in one source, or the plan moved to another source). The codes are taken as
// typed into the window's boxes and read as the rows store them (Persian digits as Latin, blanks around dropped).
// Each change is a few set-based updates in one transaction over the databases it writes, checked first so that it
// never makes two credit rows share their key; it only relabels codes and their copied titles, never amounts or
// audit stamps.
//
//   const credits::BulkOutcome done = credits::moveProjectSource(perYear, contracts, move, progress);
//   if (done.status == credits::BulkOutcome::Status::Refused) ui::showWarning(this, done.message);
#pragma once

#include "credits/bulk_outcome.h"

namespace vartash::credits {

// A project's expense lines dated first..last (as text, inclusive; an empty first date is no lower bound), all
// its credit rows and its contracts, from one source to another.
struct SourceMove {
    QString project;
    QString fromSource;
    QString toSource;
    QString firstDate;
    QString lastDate;
};

// Refused: a field other than the first date empty (the fill-in message), a first date after the last (in century
// order), a target source `Manb` does not hold (the no-such-record message), or a credit row that would share
// project, plan and source with another.
// NothingFound when no row carried the project and source.
BulkOutcome moveProjectSource(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const SourceMove &move,
                              const Progress &progress = {});

enum class Renumbering {
    Everywhere = 1, // the old plan code becomes the new one in plan rows, project rows and expense lines
    OneProject,     // in the project's credit rows and lines; the plan rows follow through the roll-up
    OneSource,      // in the rows of one source
    MoveSource      // the plan's rows of one source go to another source; contracts too, lines within dates
};

struct PlanRenumber {
    Renumbering operation = Renumbering::Everywhere;
    QString oldPlan;
    QString newPlan;
    QString project; // OneProject
    QString source;  // OneSource
    QString plan;    // MoveSource: the plan, and its sources and date range
    QString fromSource;
    QString toSource;
    QString firstDate;
    QString lastDate;
};

// Refused: a move whose first date comes after its last (in century order), the plan that must exist (the new plan,
// or the plan of a move) is not in `Tarh` (its message names the code), the target source of a move is not in
// `Manb`, or two rows would share their key. Contracts keep their plan code; only the move of a plan to another
// source touches them.
BulkOutcome renumberPlan(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const PlanRenumber &request,
                         const Progress &progress = {});

} // namespace vartash::credits
