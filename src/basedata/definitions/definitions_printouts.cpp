/*
 * Turns rows and records into the named datasets and parameters that the print templates read, and
 * registers those templates. Both builders follow the same path: fill a dataset row by row, add
 * the organisation's record as a dataset of its own, then set the parameters. Values are matched
 * to columns by position, so the order in which they are appended must follow the column list.
 * Nothing is queried here.
 */
#include "basedata/definitions/definitions_printouts.h"

#include "db/record_cursor.h"

// The templates are resources of this static library, registered by hand.
static void initDefinitionTemplateResources() {
    // The macro declares an external function, so it has to be expanded outside any namespace;
    // inside one, the linker would look for the wrong name.
    Q_INIT_RESOURCE(definitions_templates);
}

namespace vartash::basedata::definitions {

namespace {

report::ReportDataset recordDataset(const QSqlRecord &record) {
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        values << record.value(i);
    }
    report::ReportDataset dataset(columns);
    // A record without fields gives a dataset with no columns and no row; any other gives exactly
    // one row, even if its values are null.
    if (!columns.isEmpty()) dataset.addRow(values);
    return dataset;
}

} // namespace

void registerDefinitionTemplates() {
    // The initialiser of a local static runs once, on the first call, so later calls do nothing.
    static const bool done = [] {
        initDefinitionTemplateResources();
        return true;
    }();
    Q_UNUSED(done);
}

QString withPersianDigits(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        // The digits keep their distance from zero: "7" becomes U+06F0 + 7 = U+06F7. Other
        // characters stay, so in a password only the digits change.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return out;
}

report::ReportData listPrintData(const db::RecordCursor &rows, const QStringList &columns,
                                 const QSqlRecord &organisation, const QString &dateOfDay) {
    report::ReportDataset list(columns);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QVariantList values;
        // Reading by column name in the order of the list keeps each value under its heading.
        for (const QString &column : columns) values << rows.valueAt(row, column);
        list.addRow(values);
    }
    report::ReportData data;
    data.setDataset(QStringLiteral("rows"), list);
    data.setDataset(QStringLiteral("masolin"), recordDataset(organisation));
    data.setParameter(QStringLiteral("date_of_day"), dateOfDay);
    return data;
}

report::ReportData sheetPrintData(const QList<QSqlRecord> &companies, const QSqlRecord &organisation,
                                  const QString &dateOfDay, const SheetNotice &notice) {
    const QStringList columns = {QStringLiteral("ID"),
                                 QStringLiteral("Cod"),
                                 QStringLiteral("sharkat"),
                                 QStringLiteral("user_company"),
                                 QStringLiteral("pas"),
                                 QStringLiteral("code_persian"),
                                 QStringLiteral("password_persian")};
    report::ReportDataset sheets(columns);
    for (const QSqlRecord &company : companies) {
        const QVariant code = company.value(QStringLiteral("Cod"));
        // A null code prints as empty text, in both its plain and its Persian form.
        const QString codeText = code.isNull() ? QString() : code.toString();
        const QString password = company.value(QStringLiteral("pas")).toString();
        // These seven values follow the order of the column list above; a new column needs its
        // value at the same position.
        sheets.addRow(QVariantList{company.value(QStringLiteral("ID")), codeText,
                                   company.value(QStringLiteral("sharkat")),
                                   company.value(QStringLiteral("user_company")), password, withPersianDigits(codeText),
                                   withPersianDigits(password)});
    }
    report::ReportData data;
    data.setDataset(QStringLiteral("companies"), sheets);
    data.setDataset(QStringLiteral("masolin"), recordDataset(organisation));
    data.setParameter(QStringLiteral("date_of_day"), dateOfDay);
    data.setParameter(QStringLiteral("organisation_name"), notice.organisationName);
    data.setParameter(QStringLiteral("web_address"), notice.webAddress);
    return data;
}

} // namespace vartash::basedata::definitions
