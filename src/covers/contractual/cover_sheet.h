#pragma once
// One row of `rokesh_peymani` as the computations see it: values by column name, amounts read as whole rials (an
// empty or unreadable amount counts 0), and the columns a computation changed, so that the window writes only those.
#include "common/money_arithmetic.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

namespace vartash::covers {

// Column names of the sheet that the computations read and write.
namespace sheetcol {
using namespace Qt::StringLiterals;
inline const QString id = u"ID"_s;
inline const QString plan = u"tarh"_s;
inline const QString planTitle = u"onvan_tarh"_s;
inline const QString project = u"proje"_s;
inline const QString projectTitle = u"onvan_proje"_s;
inline const QString contractCode = u"k_g"_s;
inline const QString contract = u"garardad"_s;
inline const QString remittance = u"havale"_s;
inline const QString remittanceDate = u"tarikh"_s;
inline const QString statementType = u"sorat_vazyat"_s;
inline const QString cumulativeWork = u"kol_karkard_vazyat"_s;
inline const QString previousWork = u"kol_karkard_gabli"_s;
inline const QString gross = u"mablag_navije"_s;
inline const QString employerInsurance = u"5beme_karfarma"_s;
inline const QString statementTotal = u"jam_kol_sorat_vazyat"_s;
inline const QString valueAddedTaxApplies = u"afzode"_s;
inline const QString lateCompensation = u"sod"_s;
inline const QString priorPrepaymentOff = u"kasr_p_sanavati"_s;
inline const QString projectStatus = u"vaziat_proje"_s;
inline const QString retention10 = u"10vaj_zaman"_s;
inline const QString retention5 = u"5vaj_zaman"_s;
inline const QString tax = u"5malyat"_s;
inline const QString insurance = u"6beme"_s;
inline const QString retention10Bonds = u"10vajh_zaman_asnad"_s;
inline const QString retention5Bonds = u"5vajh_zaman_asnad"_s;
inline const QString insuranceBonds = u"6beme_asnad"_s;
inline const QString priorPrepaymentSettlement = u"pish_pardakht_sanavate"_s;
inline const QString currentPrepaymentSettlement = u"pish_pardakht_jary"_s;
inline const QString totalDeductions = u"jam_kosorat"_s;
inline const QString netPayable = u"mablag_gabel_pardakht"_s;
inline const QString paymentSource = u"cod_manb1"_s;
inline const QString paymentSource2 = u"cod_manb2"_s;
inline const QString fundingSource = u"cod_tamin_atbar"_s;
inline const QString fundingSourceTitle = u"onvan_mahal"_s;
inline const QString remainingBefore = u"mande_e_p_feli"_s;
inline const QString remainingAfter = u"mande_e_p_ghabli"_s;
inline const QString prepaymentPaid = u"pish_pardakht"_s;
inline const QString currentOnAccount = u"alal_jary"_s;
inline const QString priorOnAccount = u"alal_sanavati"_s;
inline const QString currentPercent = u"darsad_pardakhti_p_p"_s;
inline const QString priorPercent = u"darsad_pardakhti_p_p_s"_s;
} // namespace sheetcol

// The value added tax columns with their rates, in the order the statement total adds them.
struct TaxColumn {
    QString column;
    int rate;
};
const QList<TaxColumn> &valueAddedTaxColumns();

// The seventeen columns whose sum is the total deductions.
const QStringList &deductionColumns();

class CoverSheet {
public:
    CoverSheet() = default;
    static CoverSheet fromRecord(const QSqlRecord &record);

    QVariant value(const QString &column) const { return m_values.value(column); }
    QString text(const QString &column) const; // null reads as the empty text
    qint64 amount(const QString &column) const;
    bool isEmpty(const QString &column) const { return text(column).isEmpty(); }

    void setValue(const QString &column, const QVariant &value);
    void setAmount(const QString &column, qint64 value) { setValue(column, value); }
    void setText(const QString &column, const QString &value) { setValue(column, value); }

    // A computed amount, written only when its column holds it; otherwise the column keeps its value and the sheet
    // keeps the refusal, which names the column by its caption and the cover by its remittance. False then.
    bool setComputedAmount(const QString &column, WideAmount value);
    // Keeps why a computation cannot go on (the first reason only); a refused sheet is not written.
    void refuse(const QString &why);
    const QString &refusal() const { return m_refusal; }
    // Where the sheet's figures come from, as a refusal names it.
    QString source() const;

    // Columns written since the sheet was read, in the order first written.
    const QStringList &changedColumns() const { return m_changed; }
    void clearChanges() { m_changed.clear(); }

private:
    QVariantHash m_values;
    QStringList m_changed;
    QString m_refusal;
};

} // namespace vartash::covers
