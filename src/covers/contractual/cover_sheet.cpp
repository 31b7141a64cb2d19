/*
 * Holds the values of one cover row in a hash keyed by column name and records which columns were
 * written after loading. Reading a record fills the hash without marking anything as changed;
 * later writes pass through setValue, which does the marking. Computed amounts take a guarded path
 * that either stores the figure or leaves the column alone and keeps a refusal text. That text is
 * put together from the column's caption, found in the window's label tables, and from the
 * remittance number held in the sheet itself.
 */
#include "covers/contractual/cover_sheet.h"

#include "common/amount.h"
#include "covers/contractual/cover_texts.h"

#include <QSqlField>

using namespace Qt::StringLiterals;

namespace vartash::covers {

const QList<TaxColumn> &valueAddedTaxColumns() {
    // The rate comes from this table and not from the digit in the name: afzode2 carries 5, while
    // the others happen to carry their own digit.
    static const QList<TaxColumn> columns = {{u"afzode2"_s, 5},  {u"afzode_4"_s, 4}, {u"afzode_3"_s, 3},
                                             {u"afzode_6"_s, 6}, {u"afzode_8"_s, 8}, {u"afzode_9"_s, 9}};
    return columns;
}

const QStringList &deductionColumns() {
    static const QStringList columns = {u"10vaj_zaman"_s,
                                        u"5vaj_zaman"_s,
                                        u"5malyat"_s,
                                        u"6beme"_s,
                                        u"alahesab_jary"_s,
                                        u"pish_pardakht_sanavate"_s,
                                        u"alahesab_sanavati"_s,
                                        u"tamin_ajtamai"_s,
                                        u"jareme_dirkard"_s,
                                        u"seporde_movagat"_s,
                                        u"bedehi"_s,
                                        u"bedehi2"_s,
                                        u"bedehi3"_s,
                                        u"pish_pardakht_jary"_s,
                                        u"10vajh_zaman_asnad"_s,
                                        u"5vajh_zaman_asnad"_s,
                                        u"6beme_asnad"_s};
    return columns;
}

CoverSheet CoverSheet::fromRecord(const QSqlRecord &record) {
    CoverSheet sheet;
    // Inserts directly instead of through setValue, so a freshly read sheet has no changed
    // columns. If two fields share a name, the later one wins.
    for (int i = 0; i < record.count(); ++i) sheet.m_values.insert(record.fieldName(i), record.value(i));
    return sheet;
}

QString CoverSheet::text(const QString &column) const {
    // A column that was never read gives an invalid variant, which counts as null here, so a
    // missing column and a null one both read as empty.
    const QVariant v = m_values.value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 CoverSheet::amount(const QString &column) const {
    return amountFromVariant(m_values.value(column));
}

void CoverSheet::setValue(const QString &column, const QVariant &value) {
    m_values.insert(column, value);
    // A column is listed once, at its first write, even if the new value equals the old one.
    if (!m_changed.contains(column)) m_changed << column;
}

namespace {

// The caption the window shows for a column, without its colon; the column's name when it shows none.
QString columnCaption(const QString &column) {
    // The tax columns come first because kColumnLabels has no entry for them; without this step
    // afzode2 would be named by its raw column name instead of by its rate, 5.
    for (const TaxColumn &c : valueAddedTaxColumns())
        if (c.column == column) return u"ارزش افزوده %"_s + QString::number(c.rate);
    const QHash<QString, QString> panel = {{sheetcol::prepaymentPaid, texts::kPrepaymentLabel},
                                           {sheetcol::currentOnAccount, texts::kCurrentOnAccountLabel},
                                           {sheetcol::priorOnAccount, texts::kPriorOnAccountLabel}};
    // Falls back from the window's label to the panel's label and then to the column name.
    // Trimming comes before the colon test because some labels end in blanks: "x : " becomes "x
    // :", then "x " and finally "x".
    QString caption = texts::kColumnLabels.value(column, panel.value(column, column)).trimmed();
    if (caption.endsWith(u':')) caption = caption.chopped(1).trimmed();
    return caption;
}

} // namespace

bool CoverSheet::setComputedAmount(const QString &column, WideAmount value) {
    // The range is checked on the wide value, before the cast to qint64 could cut it. On refusal
    // the column is not marked as changed either.
    if (fitsAmountColumn(value)) {
        setAmount(column, qint64(value));
        return true;
    }
    refuse(amountOutOfRangeText(columnCaption(column), source(), value));
    return false;
}

void CoverSheet::refuse(const QString &why) {
    // Later reasons are dropped. clearChanges does not reset the refusal, so it stays for the life
    // of this sheet object.
    if (m_refusal.isEmpty()) m_refusal = why;
}

QString CoverSheet::source() const {
    const QString remittance = text(sheetcol::remittance);
    return remittance.isEmpty() ? texts::kPrintCaption : texts::kPrintCaption + u"، حواله "_s + remittance;
}

} // namespace vartash::covers
