#pragma once
// The expense line under the browser's cursor, as the balance panel and the other windows read it.
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace vartash::expenses {

inline const QString kExpenseLinesTable = QStringLiteral("zir_form_sabt_hazina");

struct ExpenseLine {
    qint64 id = 0;
    QString project;        // proje
    QString projectTitle;   // onvan_proje
    QString source;         // manb
    QString sourceTitle;    // onvan_manb
    QString plan;           // barname
    QString planTitle;      // onvan_barname
    QString chapter;        // riz_fasl
    QString county;         // giranda
    QString contract;       // gharardad
    QString contractCode;   // k_g
    QString date;           // tarikh
    qint64 amount = 0;      // mablag
    QVariant code;          // cod, null when the line has none
    QString description;    // sharh_pardakht
    QString document;       // sharh
    QString remittance;     // havala
    QString remittanceDate; // t_havale
    QString statementType;  // noe_sorat_vaziyat
    QString stampUser;      // user_sabt

    static ExpenseLine fromRecord(const QSqlRecord &record);
};

// Where the browser stands: the project and source chosen in its header and the contract it is narrowed to.
struct ExpensePlacement {
    QString project;
    QString projectTitle;
    QString source;
    QString sourceTitle;
    QString contract;
    QString company;    // name of the chosen contract's company
    QString contractor; // name of the chosen contract's contractor
};

} // namespace vartash::expenses
