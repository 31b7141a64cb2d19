/*
 * Turns a cover row, its contract row and the installation's settings into the data of a printed
 * payment order. The settings are read first into a PaymentOrderIdentity, by way of a lookup
 * function, so any source of keys can supply them. PaymentOrder::data then checks the net payable
 * and, if it is above 0, fills a one-row dataset and a set of named parameters. Texts printed one
 * character to a box are split by boxes() and passed as numbered parameters, counted from 1.
 */
#include "covers/contractual/payment_order.h"

#include "common/amount.h"
#include "common/amount_words.h"
#include "covers/contractual_cover_print.h"
#include "db/settings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

QString orderText(const QVariantMap &row, const QString &column) {
    // A column missing from the row gives an invalid variant and is treated like a null one.
    const QVariant v = row.value(column);
    return v.isNull() ? u""_s : v.toString();
}

} // namespace

PaymentOrderIdentity PaymentOrderIdentity::fromSettings(const db::InstallationSettings &settings) {
    // The lambda holds the settings by reference, which is enough because fromLookup calls it only
    // while it runs and does not keep it.
    return fromLookup([&settings](const QString &key) { return settings.value(key).toString(); }, settings.homeDir());
}

PaymentOrderIdentity PaymentOrderIdentity::fromLookup(const std::function<QString(const QString &key)> &lookup,
                                                      const QString &baseDir) {
    auto value = [&lookup](const QString &key) { return lookup(u"PaymentOrder/"_s + key); };
    PaymentOrderIdentity id;
    id.applicantName = value(u"applicant_name"_s);
    id.applicantMobile = value(u"applicant_mobile"_s);
    id.organisationName = value(u"organisation_name"_s);
    id.nationalId = value(u"national_id"_s);
    id.telephone = value(u"telephone"_s);
    id.postalCode = value(u"postal_code"_s);
    id.accountNumber = value(u"account_number"_s);
    id.formReference = value(u"form_reference"_s);
    // Adds thirteen entries whatever the settings hold, so the entry at index i stays condition i
    // + 1 even when an earlier one is empty.
    for (int i = 1; i <= 13; ++i) id.conditions << value(u"condition_%1"_s.arg(i));
    const QDir base(baseDir);
    for (int i = 1; i <= 3; ++i) {
        const QString file = value(u"picture_%1"_s.arg(i));
        // An empty name still adds a null image. Without it, a missing picture_2 would move
        // picture_3 into the second place.
        id.pictures << (file.isEmpty() ? QImage() : QImage(base.filePath(file)));
    }
    return id;
}

QString PaymentOrder::templatePath() {
    return coverTemplate(u"payment_order"_s);
}

QString PaymentOrder::emptyAmountMessage() {
    return u"مبلغ قایل پرداخت خالی می باشد"_s;
}

std::optional<qint64> PaymentOrder::payableAmount(const QVariant &netPayable) {
    const qint64 amount = amountFromVariant(netPayable);
    // Zero and negative amounts end the same way, with no value, and data() then returns nothing.
    if (amount <= 0) return std::nullopt;
    return amount;
}

QString PaymentOrder::amountInWords(qint64 amount) {
    return numberToPersianWords(amount) + u"  ريال "_s;
}

QStringList PaymentOrder::boxes(const QString &text, int count) {
    QStringList out;
    // Short texts leave the boxes at the end empty: "12" in 4 boxes gives "1", "2", "", "". With
    // "12345" in 3 boxes the loop gives "1", "2", "3", and the step below turns the last into
    // "345". The check on count keeps last() from being called on an empty list.
    for (int i = 0; i < count; ++i) out << (i < text.size() ? QString(text.at(i)) : QString());
    // A longer text keeps its tail in the last box rather than losing it.
    if (count > 0 && text.size() > count) out.last() = text.mid(count - 1);
    return out;
}

std::optional<report::ReportData> PaymentOrder::data(const QVariantMap &cover, const QVariantMap &contract,
                                                     const PaymentOrderIdentity &identity) {
    const std::optional<qint64> amount = payableAmount(cover.value(u"mablag_gabel_pardakht"_s));
    if (!amount) return std::nullopt;
    report::ReportData d;
    report::ReportDataset rows({u"mablag_gabel_pardakht"_s, u"chek_khales"_s, u"t_chek_khales"_s, u"bank"_s, u"sanad"_s,
                                u"onvan_sharkat"_s, u"onvan_paymankar"_s});
    // Values are matched to the dataset's columns by position, so this list and the column list
    // above must keep the same order.
    rows.addRow(QVariantList{QString::number(*amount), orderText(cover, u"chek_khales"_s),
                             orderText(cover, u"t_chek_khales"_s), orderText(cover, u"bank"_s),
                             orderText(cover, u"sanad"_s), orderText(contract, u"onvan_sharkat"_s),
                             orderText(contract, u"onvan_paymankar"_s)});
    d.setDataset(u"rows"_s, rows);
    d.setParameter(u"words"_s, amountInWords(*amount));
    d.setParameter(u"babat"_s,
                   orderText(contract, u"onvan_sharkat"_s) + u" "_s + orderText(contract, u"onvan_paymankar"_s));
    // The country letters take the first two boxes, which leaves 24 for the number stored in
    // shaba. With an empty shaba those 24 are still set, as empty texts.
    const QStringList iban = boxes(u"IR"_s + orderText(cover, u"shaba"_s), 26);
    for (int i = 0; i < iban.size(); ++i) d.setParameter(u"shaba_%1"_s.arg(i + 1), iban.at(i));
    const QStringList postal = boxes(identity.postalCode, 10);
    for (int i = 0; i < postal.size(); ++i) d.setParameter(u"posti_%1"_s.arg(i + 1), postal.at(i));
    d.setParameter(u"applicant_name"_s, identity.applicantName);
    d.setParameter(u"applicant_mobile"_s, identity.applicantMobile);
    d.setParameter(u"organisation_name"_s, identity.organisationName);
    d.setParameter(u"national_id"_s, identity.nationalId);
    d.setParameter(u"telephone"_s, identity.telephone);
    d.setParameter(u"account_number"_s, identity.accountNumber);
    d.setParameter(u"form_reference"_s, identity.formReference);
    for (int i = 0; i < identity.conditions.size(); ++i)
        d.setParameter(u"condition_%1"_s.arg(i + 1), identity.conditions.at(i));
    // A null image is passed on too, so the picture numbers match those of the settings.
    for (int i = 0; i < identity.pictures.size(); ++i)
        d.setParameter(u"picture_%1"_s.arg(i + 1), identity.pictures.at(i));
    return d;
}

} // namespace vartash::covers
