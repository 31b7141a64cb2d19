#include "db/column_contents.h"

#include "common/typed_date.h"
#include "db/number_columns.h"
#include "db/schema.h"

#include <QHash>
#include <QRegularExpression>

namespace vartash::db {

namespace {

// Per table, its code columns, its "yy/mm/dd" date columns, its "yyyy/mm/dd" date columns and its name columns
// ("|"-separated, as the schema spells them), each by what the column holds, not by what its rows look like: a number
// or code is a code, a name, title or free text is never one even where every row holds digits (a county name
// «ناحيه ۲»). A column is a date only when every writer stores one form in it (the audit stamp's `date_sabt` is the
// date of the day as "yy/mm/dd"; a cheque date's completion writes "yyyy/mm/dd").
// The names are every column a user types a name or title into and finds rows by: the organisation and its people,
// counties and cities, companies, contractors, payees and recipients, supervisors, banks and branches, the titles of
// plans, projects, sources, chapters, costs, guarantees, documents and states. Texts the office writes as sentences
// (descriptions, subjects, addresses, messages), statement types the reports compare as written, stamps, user names
// and passwords are no names.
struct Declaration {
    const char *table;
    const char *codes;
    const char *dates;
    const char *fullYearDates = "";
    const char *names = "";
};

const Declaration kDeclarations[] = {
    // Base data.
    {"masolin", "sal", "", "", "nam_dasgah1|nam_dasgah2|modirkol1|modirkol2|masol1|masol2|zihsab1|zihsab2|shahrstan"},
    {"user_pas", "shahrstan", ""},
    {"Sarfasl", "", "date_sabt", "", "Sarfasl"},
    {"zemanat_name", "Cod", "", "", "zamanat"},
    {"Tarh", "tarh|cod", "date_sabt", "", "Nam"},
    {"list_proje", "cod_proje|pms|tarh|manb|cod_shahrstan", "date_sabt", "", "onvan_proje|shahrstan|onvan_shahrstan"},
    {"sharkat", "", "date_sabt", "", "sharkat"},
    {"Fosol", "Cod", "date_sabt", "", "Fasl"},
    {"Manb", "", "date_sabt", "", "Manb"},
    {"shahr", "", "date_sabt", "", "Shahr|onvan_goroh"},
    {"cod_hazine", "cod_hazine", "date_sabt", "", "onvan_hazine"},
    {"paymankar", "", "date_sabt", "", "paymankar"},
    {"nazer", "", "date_sabt", "", "nazer"},
    {"list_asnad", "", "date_sabt", "", "onvan_asnad"},
    {"vazyat_proje", "", "date_sabt", "", "vazyat"},
    // `ajrae_payman.date_sabt` and `vagozari_proje.date_sabt` are free text: their editors stamp the Gregorian date
    // of the day as "yyyy/mm/dd", which no "yy/mm/dd" date reading would keep.
    {"ajrae_payman", "", "", "", "ajra_pay"},
    {"vagozari_proje", "", "", "", "vagozari_proje"},
    {"noe_vahed", "", "", "", "vahed|goroh_sanati"},
    {"cod_zabt", "", "", "", "zabt"},

    // Credits. A credit row's `shahrstan` is its project's county by name, copied from the project and matched by
    // name by the county reports.
    {"atbar_ablagi", "barname|proje|cod_manb|mvafghat_nameh|takhsis|daryafti",
     "t_mvafghat_nameh|t_takhsis|t_daryafti|date_sabt", "", "onvan_barname|onvan_proje|shahrstan|onvan_manb"},
    {"sabt_takhsis", "barname|cod_manb|mvafghat_nameh|takhsis|daryafti",
     "t_mvafghat_nameh|t_takhsis|t_daryafti|date_sabt", "", "onvan_barname|onvan_manb"},
    // Expenses and tracking.
    // An expense line's document number (`sharh`) is a number; its county (`giranda`) is a name, and so is its
    // payment's description (`sharh_pardakht`), in which the payment detail finds a payee by name; its statement
    // (`sorat_vazyat`) is matched by the reports against the statement type's text, blanks and all: free text.
    {"zir_form_sabt_hazina", "proje|manb|barname|riz_fasl|cod_hazine|havala|gharardad|k_g|shomare_sanad|sharh",
     "tarikh|t_havale|date_sabt", "",
     "onvan_proje|onvan_manb|onvan_barname|onvan_riz_fasl|giranda|onvan_giranda|onvan_hazine|sherkat|peymankar"
     "|sharh_pardakht"},
    {"monitor", "havale|gharardad|sal", "date_sabt", "", "sherkat"},
    {"payam", "proje", "date_sabt", "", "onvan_proje"},
    // Contracts.
    {"gharardadha",
     "proje|barname|manb|k_g|sharkat|paymankar|vagozari|payman|shahrestan|zemanatname|nazer|vazeyat_proje|garardad"
     "|garardad2|garardad3|shomare_vazyat|sal",
     "t_vazyat|t_garardad|t_garardad2|t_garardad3", "",
     "onvan_proje|onvan_barname|onvan_manb|onvan_sharkat|onvan_paymankar|onvan_vagozari|onvan_payman"
     "|onvan_shahrestan|onvan_zemanatname|onvan_nazer|onvan_vazeyat_proje|shahr"},
    {"sorat_riz_sherkat", "havala|sh_gharardad", "tarikh"},
    // The review database's documents: the project, city, company and the people who supervised and confirmed.
    {"asnad", "", "", "", "name_proje|shahr|sherkat|nazer_abniye|nazer_tasisat|sar_nazer|taeid_konande"},
    // Cover sheets. Cheque and document numbers are codes; the contractual and trust covers' cheque dates are
    // completed to "yyyy/mm/dd", the temporary cover's eight-letter ones hold "yy/mm/dd".
    {"rokesh_peymani",
     "tarh|proje|k_g|garardad|havale|cod_manb1|cod_manb2|cod_manb3|cod_tamin_atbar|fasl_pardakht|shomare_sorat_vazyat"
     "|chek_bime|chek_maliat|chek_khales|chek_seporde|sanad|shaba",
     "tarikh|date_sabt", "t_chek_bime|t_chek_maliat|t_chek_khales",
     "onvan_bedehi1|onvan_bedehi2|onvan_bedehi3|shobe|onvan_mahal|onvan_tarh|onvan_proje|shobe_bank|bank"},
    {"rokesh_amani", "havala|proje|tarh|fasl_pardakhti|manb|chek_bime|chek_maliat|sanad", "t_havala|date_sabt",
     "t_chek_bime|t_chek_maliat", "onvan_manb|onvan_manb2|onvan_manb3|onvan_bedehi|shobe|onvan_proje|onvan_tarh"},
    {"rokesh_movaghat", "k_g|garardad|havala|tarh|proje|fasl_pardakhti|chek_bime|chek_maliat|sanad",
     "t_havala|date_sabt|t_chek_bime|t_chek_maliat", "", "shobe|onvan_tarh|onvan_proje"},
    // The clearance sheet: per body, the numbers and dates of its debt letter and its clearance letter.
    {"mofasa_hesab",
     "proje|k_g|bedehi_sh_darai|bedehi_sh_bime|bedehi_sh_felezat|bedehi_sh_fani|bedehi_sh_shahrdari|bedehi_sh_made38"
     "|bedehi_sh_seporde_m|bedehi_sh_seporde_g|mofasa_sh_darai|mofasa_sh_bime|mofasa_sh_felezat|mofasa_sh_fani"
     "|mofasa_sh_shahrdari|mofasa_sh_made38|mofasa_sh_seporde_m|mofasa_sh_seporde_g",
     "bedehi_t_darai|bedehi_t_bime|bedehi_t_felezat|bedehi_t_fani|bedehi_t_shahrdari|bedehi_t_made38"
     "|bedehi_t_seporde_m|bedehi_t_seporde_g|mofasa_t_darai|mofasa_t_bime|mofasa_t_felezat|mofasa_t_fani"
     "|mofasa_t_shahrdari|mofasa_t_made38|mofasa_t_seporde_m|mofasa_t_seporde_g",
     "", "onvan_proje"},
    // Credit notification and distribution.
    {"zir_form_ablagh", "tarh|proje|manb|ablagh", "tarikh|date_sabt", "", "onvan_tarh|onvan_proje|onvan_manb"},
    {"tozie_tarh", "barname|manb|proje", "date_sabt", "", "onvan_barname|onvan_manb|onvan_proje"},
    {"tozie_tarh_takhsis", "barname|manb|proje", "date_sabt", "", "onvan_barname|onvan_manb|onvan_proje"},
    // Other reports.
    {"havale_kham", "sh_havale|gharardad|tarh|proje", "t_havale|t_erja|t_gharardad", "",
     "onvan_tarh|onvan_proje|sherkat|onvan_paymankar|onvan_hazine"},
    {"analiz_sanavati", "proje|tarh|manb|k_g", "", "", "onvan_proje|onvan_tarh|onvan_manb"},
    {"havale", "havala|gharardad|proje", "tarikh", "", "sherkat|onvan_proje"},
    {"main_information", "shomare_name", "", "", "moteghazi|organ|shahrstan2|karshenas"},
};

// The copies of names: each column the program fills from a declared name column, found by what its writes do (the
// pick lists' modes, the lookups of a code that bring its title along, the title refresh), with the column copied.
struct CopyDeclaration {
    const char *table;
    const char *column;
    const char *fromTable;
    const char *fromColumn;
};

const CopyDeclaration kCopies[] = {
    // The expense line: its heading's title as the heading code is looked up or picked, and its payment kind, picked
    // from the treasury document titles (the covers and reports match it as a title, "اسناد خزانه" or not).
    {"zir_form_sabt_hazina", "sarfasl", "Sarfasl", "Sarfasl"},
    {"zir_form_sabt_hazina", "noe_pardakht", "list_asnad", "onvan_asnad"},
    // The payment tracking row: the source title of the line it follows, or the one picked.
    {"monitor", "t2", "Manb", "Manb"},
    // The inquiry-letter register: the unit type and the criterion picked.
    {"main_information", "noe_vahed", "noe_vahed", "vahed"},
    {"main_information", "cod_zabte", "cod_zabt", "zabt"},
    // The contractual cover: the two remittances' source titles picked.
    {"rokesh_peymani", "manb_1_havale", "Manb", "Manb"},
    {"rokesh_peymani", "manb_2_havale", "Manb", "Manb"},
    // Its project status, copied from the contract's as the contract is taken (and typed over).
    {"rokesh_peymani", "vaziat_proje", "gharardadha", "onvan_vazeyat_proje"},
    // The raw remittance register: the state title of the contract picked.
    {"havale_kham", "noe_vaziyat", "gharardadha", "onvan_vazeyat_proje"},
};

struct Declared {
    QList<DeclaredColumn> list;
    QHash<QString, ColumnContents> byKey; // "table\ncolumn"
};

QString key(const QString &table, const QString &column) {
    return table + QLatin1Char('\n') + column;
}

Declared buildDeclared() {
    Declared d;
    QHash<QString, const Declaration *> byTable;
    for (const Declaration &decl : kDeclarations) {
        if (byTable.contains(QString::fromLatin1(decl.table))) qFatal("column contents: %s declared twice", decl.table);
        byTable.insert(QString::fromLatin1(decl.table), &decl);
    }
    for (const Table &table : allTables()) {
        const Declaration *decl = byTable.take(table.name);
        if (!decl) continue;
        for (const auto &[names, contents] :
             {std::pair{decl->codes, ColumnContents::Code}, std::pair{decl->dates, ColumnContents::Date},
              std::pair{decl->fullYearDates, ColumnContents::FullYearDate},
              std::pair{decl->names, ColumnContents::Name}}) {
            for (const QString &name : QString::fromLatin1(names).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const Column *column = table.column(name);
                // Only texts are read: a declaration of a missing or numeric column is a slip in this table.
                if (!column || (column->type != ColumnType::Text && column->type != ColumnType::FixedText))
                    qFatal("column contents: %s.%s is no text column", qPrintable(table.name), qPrintable(name));
                d.list.append({table.name, name, contents});
                d.byKey.insert(key(table.name, name), contents);
            }
        }
    }
    if (!byTable.isEmpty()) qFatal("column contents: unknown table %s", qPrintable(byTable.begin().key()));
    // A copy of a name is a name; one declared otherwise, or a copy of a column that is no name, is a slip here.
    for (const CopyDeclaration &copy : kCopies) {
        const QString table = QString::fromLatin1(copy.table), column = QString::fromLatin1(copy.column);
        if (d.byKey.value(key(QString::fromLatin1(copy.fromTable), QString::fromLatin1(copy.fromColumn)),
                          ColumnContents::Free) != ColumnContents::Name)
            qFatal("column contents: %s.%s copies %s.%s, which is no name", copy.table, copy.column, copy.fromTable,
                   copy.fromColumn);
        const Table *t = findTable(table);
        const Column *c = t ? t->column(column) : nullptr;
        if (!c || (c->type != ColumnType::Text && c->type != ColumnType::FixedText))
            qFatal("column contents: %s.%s is no text column", copy.table, copy.column);
        const auto declared = d.byKey.constFind(key(table, column));
        if (declared != d.byKey.cend() && *declared != ColumnContents::Name)
            qFatal("column contents: %s.%s copies a name but is declared otherwise", copy.table, copy.column);
        if (declared == d.byKey.cend()) {
            d.list.append({table, column, ColumnContents::Name});
            d.byKey.insert(key(table, column), ColumnContents::Name);
        }
    }
    return d;
}

const Declared &declared() {
    static const Declared d = buildDeclared();
    return d;
}

} // namespace

ColumnContents columnContents(const QString &table, const QString &column) {
    return declared().byKey.value(key(table, column), ColumnContents::Free);
}

const QList<DeclaredColumn> &declaredColumns() {
    return declared().list;
}

QString codeAsStored(QStringView typed) {
    return latinDigits(QStringView(withoutInvisibleMarks(typed)).trimmed());
}

TypedValue readTyped(ColumnContents contents, QStringView typed) {
    switch (contents) {
    case ColumnContents::Code:
        return {codeAsStored(typed), {}};
    case ColumnContents::Date:
    case ColumnContents::FullYearDate: {
        if (typed.trimmed().isEmpty()) return {};
        if (contents == ColumnContents::FullYearDate && !typed.contains(u'/')) {
            // Digits alone are no date here: the check names the whole text as a year no date has.
            const QString text = latinDigits(typed.trimmed());
            return {QString(), {DateCheckResult::Failure::Year, yearOutOfRangeMessage(text)}};
        }
        const TypedDate date = readTypedDate(typed);
        if (!date.ok() || contents == ColumnContents::Date) return {date.stored, date.check};
        return {fourDigitYear(QStringView(date.stored).first(2)) + date.stored.sliced(2), date.check};
    }
    case ColumnContents::Free:
    case ColumnContents::Name:
        break;
    }
    return {typed.toString(), {}};
}

TypedValue readTyped(const QString &table, const QString &column, QStringView typed) {
    return readTyped(columnContents(table, column), typed);
}

QString dateRefusalText(const QString &title, QStringView typed, const DateCheckResult &check) {
    if (title.isEmpty()) return check.message;
    return QStringLiteral("«%1»: «%2» پذيرفته نشد؛ %3").arg(title, typed.trimmed().toString(), check.message.trimmed());
}

QString lookupText(const QString &table, const QString &column, QStringView typed) {
    if (columnContents(table, column) == ColumnContents::Code) return codeAsStored(typed);
    return typed.toString();
}

namespace {

// "yyyy/mm/dd" in Latin digits, a whole date of the date rule: the date of the day the audit stamp writes when the
// organisation record keeps its fiscal year in four digits, as every workstation stamps it.
bool isFourDigitYearDate(const QString &text) {
    static const QRegularExpression shape(QStringLiteral("^1[34][0-9]{2}/[0-9]{2}/[0-9]{2}$"));
    return shape.match(text).hasMatch() && readTypedDate(text).ok();
}

// Whether the column holds the ten characters of such a date; an eight-letter date column never takes one.
bool holdsFourDigitYearDate(const QString &table, const QString &column) {
    const Table *t = findTable(table);
    const Column *c = t ? t->column(column) : nullptr;
    return c && c->width >= 10;
}

} // namespace

std::optional<QVariant> valueToStore(const QString &table, const QString &column, const QVariant &value,
                                     QString *refusal) {
    if (value.typeId() != QMetaType::QString) return value;
    const ColumnContents contents = columnContents(table, column);
    // A column of numbers takes the number a text reads as (a code read as a code first), never the text.
    if (numberKind(table, column) != NumberKind::None)
        return numberToStore(table, column,
                             contents == ColumnContents::Code ? codeAsStored(value.toString()) : value.toString(),
                             refusal);
    if (contents == ColumnContents::Free || contents == ColumnContents::Name) return value;
    const QString text = value.toString();
    if (contents == ColumnContents::Date && isFourDigitYearDate(text) && holdsFourDigitYearDate(table, column))
        return value;
    const TypedValue typed = readTyped(contents, text);
    if (!typed.ok()) {
        if (refusal)
            *refusal = dateRefusalText(QStringLiteral("ستون %1 جدول %2").arg(column, table), text, typed.check);
        return std::nullopt;
    }
    if (typed.stored == text) return value;
    // An empty text stays a text: a column that takes no null takes the empty text.
    return QVariant(typed.stored.isEmpty() ? QStringLiteral("") : typed.stored);
}

bool readValuesToStore(const QString &table, QList<QPair<QString, QVariant>> &values, QString *refusal) {
    QList<QPair<QString, QVariant>> read = values;
    for (auto &[column, value] : read) {
        const std::optional<QVariant> stored = valueToStore(table, column, value, refusal);
        if (!stored) return false;
        value = *stored;
    }
    values = std::move(read);
    return true;
}

} // namespace vartash::db
