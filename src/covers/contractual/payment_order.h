#pragma once
// The inter-bank electronic payment order of a contractual cover: the net payable in digits and in words, paid from
// the organisation's account to the contractor's IBAN. The organisation's identifiers, its signatory, the bank's
// printed conditions and the form's pictures are settings of the installation.
#include "report/report_data.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace vartash::db {
class InstallationSettings;
}

namespace vartash::covers {

struct PaymentOrderIdentity {
    QString applicantName, applicantMobile;
    QString organisationName, nationalId, telephone, postalCode, accountNumber;
    QString formReference;  // the bank's reference of the form, printed sideways
    QStringList conditions; // the bank's numbered conditions, one a line
    QList<QImage> pictures; // up to three; a missing file leaves its place empty

    // Keys "PaymentOrder/..." of the installation; picture files are named relative to the installation folder.
    static PaymentOrderIdentity fromSettings(const db::InstallationSettings &settings);
    // The same keys read through any lookup of settings; picture files are named relative to `baseDir`.
    static PaymentOrderIdentity fromLookup(const std::function<QString(const QString &key)> &value,
                                           const QString &baseDir = {});
};

class PaymentOrder {
public:
    static QString templatePath();
    // "مبلغ قایل پرداخت خالی می باشد"
    static QString emptyAmountMessage();
    // The net payable when it is a whole number above 0; otherwise nothing is printed.
    static std::optional<qint64> payableAmount(const QVariant &netPayable);
    // The amount in words followed by "  ريال ".
    static QString amountInWords(qint64 amount);
    // One character a box, `count` boxes, the text right-aligned into them from the left as written.
    static QStringList boxes(const QString &text, int count);

    // What the template reads, for the cover's row and its contract row; nothing when the net payable is not
    // above 0.
    static std::optional<report::ReportData> data(const QVariantMap &cover, const QVariantMap &contract,
                                                  const PaymentOrderIdentity &identity);
};

} // namespace vartash::covers
