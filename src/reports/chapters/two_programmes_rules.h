// The credit balance of the two programmes of the first chapter: each has one project credit row (project and
// source) for its credit and allocation and one expense coding for its payments. Nothing is written.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vartash::reports::chapters {

struct Programme {
    QString title;   // the row's caption on the printout
    QString project; // `proje` of its credit rows
    QString source;  // `cod_manb` of its credit rows
    QString coding;  // `cod_hazine` of its payment lines
};

// Reads a setting by key with a default; an empty function gives the defaults.
using SettingReader = std::function<QVariant(const QString &key, const QVariant &defaultValue)>;
// The two programmes from the installation settings ("TwoProgrammes/..."), the office's values by default.
QList<Programme> twoProgrammes(const SettingReader &setting);

struct ProgrammeBalance {
    qint64 storedCredit = 0;     // sum of `jam_atabr` of the programme's credit rows
    qint64 storedAllocation = 0; // sum of `jam_tajhsis`
    qint64 paid = 0;
    // The stored totals are what remains: credit and allocation are printed with the paid sum added back (added
    // when the balance is computed, which refuses a sum past 64 bits), and what remains of them is the stored total.
    qint64 credit = 0;
    qint64 allocation = 0;
    qint64 creditRemainder() const { return storedCredit; }
    qint64 allocationRemainder() const { return storedAllocation; }
};

class TwoProgrammesRules {
public:
    // One balance per programme, in order, all read in one snapshot; nullopt with *error on a database error or a
    // printed figure past 64 bits.
    static std::optional<QList<ProgrammeBalance>> compute(const QSqlDatabase &db, const QList<Programme> &programmes,
                                                          QString *error);
};

} // namespace vartash::reports::chapters
