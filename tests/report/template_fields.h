#pragma once
// The fields of the compiled-in templates and the data the template tests lay them out with: what each field holds
// (an amount, a share, a count, a date, a code or a title), read from its name, its column in the schema and the
// formats it is printed with, and the widest values of each kind.
#include "report_test_support.h"

#include "db/schema.h"

#include <QDateTime>
#include <QDirIterator>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>

namespace vartash::report::test {

// What a field of a template holds, read from its name, its column in the schema and the formats it is
// printed with.
enum class FieldKind { Amount, Percent, Count, Date, Code, Title };

struct FieldUse {
    bool numberFormat = false;  // printed with a digit-grouping format
    bool decimalFormat = false; // printed with decimals (percentages)
    bool summed = false;        // inside SUM() or arithmetic
    bool plain = false;         // alone in a cell without a format, where a text of its digits prints as a code
};

inline const QRegularExpression &dateName() {
    static const QRegularExpression re(QStringLiteral(
        "(^|_)(tarikh|date|fromdate|todate|from|to|time)$|^(t_(havale?|garardad|gharardad|pardakhti|daryafti|chek_"
        "bime|chek_maliat|1)|date_|d_dabirkhane|d_kh_nezarat|r_t_)"));
    return re;
}

inline const QRegularExpression &titleName() {
    static const QRegularExpression re(QStringLiteral(
        "onvan|nam_|^nam$|title|sharh|mozo|place|organisation|name|bank|branch|shobe|masol|zihsab|modirkol|county|"
        "shahr|heading|goroh|sherkat|sharkat|paymankar|nazer|vagozari|subject|address|office|word|^t[0-9]?$|basis|"
        "province|ministry|vazyat$|vazeyat|sorat_vazyat$|noe_|user_|password|capital|plan$|source_line|group|manb_[12]_"
        "havale|"
        "kharaj|mahal|web"));
    return re;
}

// Column of that name in any table: amounts win over texts of the same name, the widest text over narrower.
inline std::optional<db::Column> schemaColumn(const QString &name) {
    std::optional<db::Column> found;
    for (const db::Table &table : db::allTables()) {
        for (const db::Column &c : table.columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) != 0) continue;
            if (!found || (c.isAmount() && !found->isAmount()) || (c.type == found->type && c.width > found->width))
                found = c;
        }
    }
    return found;
}

// Fields whose schema type or name reads wrongly: codes and row numbers the schema stores as 18-digit decimals,
// one-character boxes, a plan code named like a title, the fiscal year kept as a text, a chapter code or a
// county name held in a column that elsewhere holds an amount, a contract's supplement numbers and dates. `templateName` empty: in every template.
struct FieldMeaning {
    QString templateName;
    QRegularExpression field;
    FieldKind kind;
    int width;
};

inline const QList<FieldMeaning> &fieldMeanings() {
    static const QList<FieldMeaning> meanings = {
        {{}, QRegularExpression(QStringLiteral("^(cod|code|radif)$")), FieldKind::Count, 0},
        {{}, QRegularExpression(QStringLiteral("^(posti|shaba)_[0-9]+$")), FieldKind::Code, 1},
        {{}, QRegularExpression(QStringLiteral("^barname$")), FieldKind::Code, 12},
        {{}, QRegularExpression(QStringLiteral("^time_sabt$")), FieldKind::Date, 0},
        {{}, QRegularExpression(QStringLiteral("^sal$")), FieldKind::Code, 4},
        {{}, QRegularExpression(QStringLiteral("^d_manb[0-9]$")), FieldKind::Percent, 0},
        {QStringLiteral("negative_chapters"), QRegularExpression(QStringLiteral("^p_p$")), FieldKind::Code, 5},
        {QStringLiteral("petty_cash"), QRegularExpression(QStringLiteral("^t$")), FieldKind::Title, 50},
        {QStringLiteral("contractual_cover"), QRegularExpression(QStringLiteral("^t[13]?$")), FieldKind::Code, 12},
        {QStringLiteral("contractual_cover"), QRegularExpression(QStringLiteral("^t[24]$")), FieldKind::Date, 0},
    };
    return meanings;
}

inline FieldKind kindOf(const QString &templateName, const QString &name, const FieldUse &use, int *width) {
    const QString n = name.toLower();
    for (const FieldMeaning &m : fieldMeanings()) {
        if (!m.templateName.isEmpty() && !templateName.startsWith(m.templateName)) continue;
        if (!m.field.match(n).hasMatch()) continue;
        *width = m.width;
        return m.kind;
    }
    const std::optional<db::Column> column = schemaColumn(n);
    *width = column ? column->width : 0;
    if (use.decimalFormat || n.startsWith(u"darsad") || n.startsWith(u"pct") || n.contains(QStringLiteral("darsad")))
        return FieldKind::Percent;
    if (use.numberFormat || use.summed) return FieldKind::Amount;
    if (column && column->isAmount()) return FieldKind::Amount;
    if (column && column->type == db::ColumnType::Integer) return FieldKind::Count;
    if (dateName().match(n).hasMatch()) return FieldKind::Date;
    if (titleName().match(n).hasMatch()) return FieldKind::Title;
    if (column && (column->type == db::ColumnType::Text || column->type == db::ColumnType::FixedText))
        return FieldKind::Code;
    return FieldKind::Amount;
}

// A Persian title of `length` characters in words of ordinary length.
inline QString persianTitle(int length) {
    static const QStringList words = {QStringLiteral("احداث"),     QStringLiteral("تکمیل"),   QStringLiteral("ساختمان"),
                                      QStringLiteral("بیمارستان"), QStringLiteral("شهرستان"), QStringLiteral("آموزشی"),
                                      QStringLiteral("مرکز"),      QStringLiteral("بهداشت"),  QStringLiteral("روستای")};
    QString out;
    for (int i = 0; out.size() < length; ++i)
        out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + words.at(i % 9);
    return out.left(length).trimmed();
}

// Each of 3 rows: amounts are a third of the widest figure of `digits` digits, so that their total is the widest too.
inline QVariant widestValue(FieldKind kind, int width, int digits) {
    switch (kind) {
    case FieldKind::Amount:
        return QString(digits, u'3').toLongLong();
    case FieldKind::Percent:
        return QVariant(999.99);
    case FieldKind::Count:
        return QVariant(qint64(99'999));
    case FieldKind::Date:
        return QStringLiteral("1399/12/29");
    case FieldKind::Code:
        return QString(width > 0 ? qBound(1, width > 20 ? 12 : width, 12) : 4, u'9');
    case FieldKind::Title:
        return persianTitle(width > 0 ? qMin(width, 255) : 60);
    }
    return {};
}

inline void collectUses(const QJsonValue &value, const QString &format, QHash<QString, FieldUse> *uses) {
    static const QRegularExpression expression(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    static const QRegularExpression identifier(QStringLiteral("`([^`]+)`|'[^']*'|([A-Za-z_$][\\w.$#%]*)"));
    static const QSet<QString> words = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                        QStringLiteral("MIN"), QStringLiteral("MAX"),   QStringLiteral("IIF"),
                                        QStringLiteral("ABS"), QStringLiteral("ROUND"), QStringLiteral("FORMAT"),
                                        QStringLiteral("div"), QStringLiteral("mod"),   QStringLiteral("and"),
                                        QStringLiteral("or"),  QStringLiteral("not")};
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray()) collectUses(v, format, uses);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject object = value.toObject();
    const QString itemFormat = object.value(QStringLiteral("format")).toString();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != u"text" || !it.value().isString()) {
            collectUses(it.value(), itemFormat, uses);
            continue;
        }
        auto matches = expression.globalMatch(it.value().toString());
        while (matches.hasNext()) {
            const QString source = matches.next().captured(1);
            const bool arithmetic = source.contains(QRegularExpression(QStringLiteral("SUM\\(|[-+*/]")));
            auto ids = identifier.globalMatch(source);
            while (ids.hasNext()) {
                const auto m = ids.next();
                QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                if (name.isEmpty() || words.contains(name) || name.endsWith(u'#') ||
                    source.mid(m.capturedEnd(), 1) == u"(")
                    continue;
                if (name.compare(QStringLiteral("page"), Qt::CaseInsensitive) == 0 ||
                    name.compare(QStringLiteral("running"), Qt::CaseInsensitive) == 0)
                    continue;
                FieldUse &use = (*uses)[name];
                use.numberFormat = use.numberFormat || (itemFormat.contains(u'#') && !itemFormat.contains(u'.'));
                // A share computed from amounts prints with decimals; the amounts themselves stay amounts.
                use.decimalFormat = use.decimalFormat || (itemFormat.contains(u'.') && !arithmetic);
                use.summed = use.summed || arithmetic;
                use.plain = use.plain || (itemFormat.isEmpty() && m.capturedLength() == source.trimmed().size());
            }
        }
    }
}

// A field a template prints: its name (without its dataset), what it holds, its column's width and how it is used.
struct TemplateField {
    QString templateName;
    QString name;
    FieldKind kind = FieldKind::Title;
    int width = 0;
    FieldUse use;
};

// Data for a template: `masterRows` master rows, every other dataset one row, every name also a parameter (with its
// first row's value); `valueOf` gives each field's value in a row.
inline ReportData templateData(const QJsonObject &json, const QString &master, int masterRows,
                               const std::function<QVariant(const TemplateField &, int row)> &valueOf) {
    const QString templateName = json.value(QStringLiteral("name")).toString();
    QHash<QString, FieldUse> uses;
    collectUses(json.value(QStringLiteral("bands")), QString(), &uses);
    collectUses(json.value(QStringLiteral("groups")), QString(), &uses);
    QHash<QString, QMap<QString, TemplateField>> datasets;
    ReportData data;
    data.printTime = QDateTime(QDate(2026, 12, 14), QTime(10, 0)); // two layouts of the same data print alike
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        QString name = it.key();
        if (name.startsWith(u'$')) name.remove(0, 1);
        const qsizetype dot = name.indexOf(u'.');
        TemplateField field;
        field.templateName = templateName;
        field.name = dot < 0 ? name : name.mid(dot + 1);
        field.use = it.value();
        field.kind = kindOf(templateName, field.name, field.use, &field.width);
        datasets[dot < 0 ? master.toLower() : name.left(dot).toLower()].insert(field.name, field);
        data.setParameter(field.name, valueOf(field, 0));
    }
    for (auto it = datasets.cbegin(); it != datasets.cend(); ++it) {
        ReportDataset set(it.value().keys());
        for (int r = 0; r < (it.key() == master.toLower() ? masterRows : 1); ++r) {
            QVariantList row;
            for (const TemplateField &field : it.value()) row << valueOf(field, r);
            set.addRow(row);
        }
        data.setDataset(it.key(), set);
    }
    return data;
}

// Data for a template: three master rows, every other dataset one row, every name also a parameter; amounts of
// `digits` digits, as numbers or, `amountsAsText`, those the template formats as figures as the texts an ODBC
// installation hands decimals over as.
// `texts` (by field name in lower case) replace the widest values of those fields.
inline ReportData widestData(const QJsonObject &json, const QString &master, int digits, bool amountsAsText = false,
                             const QHash<QString, QVariant> &texts = {}) {
    return templateData(json, master, 3, [&](const TemplateField &field, int) {
        QVariant value = widestValue(field.kind, field.width, digits);
        if (amountsAsText && field.kind == FieldKind::Amount && field.use.numberFormat && !field.use.plain)
            value = QString::number(value.toLongLong());
        return texts.value(field.name.toLower(), value);
    });
}

// Every template among the compiled-in resources (a JSON file with bands).
inline QStringList templatePaths() {
    QStringList paths;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).object().contains(u"bands"))
            paths << path;
    }
    paths.sort();
    return paths;
}

// Every `count`th compiled-in template from the `index`th: a walk over every template cut into parts that run as
// entries of their own, side by side.
inline QStringList templateShard(int index, int count) {
    QStringList shard;
    const QStringList paths = templatePaths();
    for (int i = index; i < paths.size(); i += count) shard << paths.at(i);
    return shard;
}

// A compiled-in template laid out over the widest values of its fields, amounts of `digits` digits; an empty
// document, after a failure, when the template does not load.
inline ReportDocument widestDocument(const QString &path, int digits = 15, bool amountsAsText = false,
                                     const QHash<QString, QVariant> &texts = {}) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << path.toStdString() << ": " << file.errorString().toStdString();
        return {};
    }
    const QByteArray json = file.readAll();
    QString error;
    const ReportTemplate reportTemplate = ReportTemplate::fromJson(json, &error);
    if (!reportTemplate.isValid()) {
        ADD_FAILURE() << path.toStdString() << ": " << error.toStdString();
        return {};
    }
    return layoutReport(reportTemplate, widestData(QJsonDocument::fromJson(json).object(), reportTemplate.masterDataset,
                                                   digits, amountsAsText, texts));
}

} // namespace vartash::report::test
