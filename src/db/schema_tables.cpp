// Every table of the system as data. Each definition is a list of "name:type" separated by "|"; a "{a,b}" or
// "{1..16}" part of a name expands to one column per item (zero-padded when the bound is written "01").
// Types: id identity, int integer, dN decimal(N,0), big 64-bit integer, tN nvarchar(N), cN char(N), dt datetime,
// f float, img picture data.
#include "db/schema.h"

#include <QRegularExpression>

namespace vartash::db {

namespace {

// Turns one column name into the list of names it stands for. The first brace group is split into
// items, and each item, joined to the rest of the name, goes through expand again. Several groups
// therefore multiply, with the leftmost changing slowest: "shahr{01..14}_{10100,10200}" gives
// shahr01_10100, shahr01_10200, shahr02_10100 and so on, 28 names. A name without a brace comes
// back alone, which ends the recursion.
QStringList expand(const QString &name) {
    const int open = name.indexOf(QLatin1Char('{'));
    if (open < 0) return {name};
    // The first '}' after the '{' closes the group, so groups can follow one another but cannot
    // nest, and a definition must close each brace it opens.
    const int close = name.indexOf(QLatin1Char('}'), open);
    const QString head = name.left(open);
    const QString body = name.mid(open + 1, close - open - 1);
    const QString tail = name.mid(close + 1);
    QStringList items;
    const int dots = body.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        const QString from = body.left(dots);
        const QString to = body.mid(dots + 2);
        // Only the lower bound decides the padding. With "01..14" the width is 2 and 1 becomes
        // "01"; with "1..16" the width is 0 and the numbers are not padded.
        const int width = from.startsWith(QLatin1Char('0')) ? int(from.size()) : 0;
        // Both bounds are included, so {1..3} gives three items. A lower bound above the upper one
        // gives no items, and so no columns.
        for (int i = from.toInt(); i <= to.toInt(); ++i)
            items << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    } else {
        // Items are taken exactly as written: a space after a comma would become part of the
        // column name, and an empty item would leave just the text around the braces.
        items = body.split(QLatin1Char(','));
    }
    QStringList out;
    // The head ends before the first brace and needs no expanding itself, so it is put in front
    // only after the item and the tail have been expanded.
    for (const QString &item : items)
        for (const QString &rest : expand(item + tail)) out << head + rest;
    return out;
}

// Builds one column from a finished name and its type word. Whole words are compared before the
// first letter is looked at, because "dt" also begins with the d of the decimals: tested later, it
// would become a decimal whose width, read from "t", is 0.
Column makeColumn(const QString &name, const QString &type) {
    Column c;
    c.name = name;
    if (type == QLatin1String("id")) {
        c.type = ColumnType::Identity;
        // The types written as whole words carry no length, so their width is set to 0; the letter
        // types store the number that follows the letter.
        c.width = 0;
    } else if (type == QLatin1String("int")) {
        c.type = ColumnType::Integer;
        c.width = 0;
    } else if (type == QLatin1String("big")) {
        c.type = ColumnType::BigInt;
        c.width = 0;
    } else if (type == QLatin1String("dt")) {
        c.type = ColumnType::DateTime;
        c.width = 0;
    } else if (type == QLatin1String("f")) {
        c.type = ColumnType::Float;
        c.width = 0;
    } else if (type == QLatin1String("img")) {
        c.type = ColumnType::Image;
        c.width = 0;
    } else if (type.startsWith(QLatin1Char('d'))) {
        c.type = ColumnType::Decimal;
        // "d18" gives 18. toInt answers 0 for a missing or unreadable number and does not stop the
        // program, so a letter type must be followed by digits.
        c.width = type.mid(1).toInt();
    } else if (type.startsWith(QLatin1Char('t'))) {
        c.type = ColumnType::Text;
        c.width = type.mid(1).toInt();
    } else if (type.startsWith(QLatin1Char('c'))) {
        c.type = ColumnType::FixedText;
        c.width = type.mid(1).toInt();
    } else {
        // qFatal ends the program, so a type word that is not understood cannot pass as a column
        // with no type. Only words that match no full name and do not begin with d, t or c get
        // this far.
        qFatal("schema: unknown column type %s", qPrintable(type));
    }
    return c;
}

// Parses one definition into a Table. All names that come out of one part share its type, and the
// columns keep the order of the text.
Table table(const char *name, DatabaseRole role, const QString &definition) {
    Table t;
    t.name = QString::fromUtf8(name);
    t.database = role;
    // Empty parts are dropped, so a leading or doubled '|' adds no column. The shared fragments
    // that begin with '|' can therefore be placed anywhere in a definition.
    for (const QString &part : definition.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // The type is what follows the last colon. Trimming affects only the ends of the part, so
        // a space inside a name survives, as in "user name".
        const int colon = p.lastIndexOf(QLatin1Char(':'));
        const QString type = p.mid(colon + 1);
        for (const QString &n : expand(p.left(colon))) t.columns << makeColumn(n, type);
    }
    return t;
}

// Starts with '|' so that it can be appended directly to a finished column. Tables whose stamp has
// other types or names write it out instead: atbar_ablagi needs date_sabt:c18, and noe_vahed calls
// the column data_sabt.
const QString kStamp = QStringLiteral("|user_sabt:t50|date_sabt:c10|time_sabt:dt");
// Adds five decimal columns. atbar_ablagi has the same five in another order and lists them
// itself.
const QString kPaid = QStringLiteral("|{t_p,p_p,a_h,h_g,jam_pardakht}:d18");
// A bare item list: the definition that uses it supplies the braces around it, as in "fasl_{" +
// kChapters8 + "}:d18", which gives fasl_10100 to fasl_70200. A brace inside the constant would
// break that group.
const QString kChapters8 = QStringLiteral("10100,10200,10300,20100,30100,60100,70100,70200");
// The same codes as kChapters8 plus 40100 and 50100. The two lists are separate, so a new code has
// to be added to each one that needs it.
const QString kChapters10 = QStringLiteral("10100,10200,10300,20100,30100,40100,50100,60100,70100,70200");
// Four groups of four items, 16 decimal columns for each table that appends it: fasl_aval to
// fasl_haftom, then the same names ending in _t and in _d, then t_p_aval to t_p_haftom.
const QString kFaslGroups =
    QStringLiteral("|fasl_{aval,dovom,shishom,haftom}:d18|fasl_{aval,dovom,shishom,haftom}_t:d18"
                   "|fasl_{aval,dovom,shishom,haftom}_d:d18|t_p_{aval,dovom,shishom,haftom}:d18");
// Eight items, again without braces. Each use in mofasa_hesab makes eight columns, so one item
// added here adds five columns to that table.
const QString kBodies = QStringLiteral("darai,bime,felezat,fani,shahrdari,made38,seporde_m,seporde_g");

// Builds the whole list, one table() call per table. The spellings are the column names
// themselves, odd ones included: changing jam_tajhsis here would name a different column.
// Neighbouring string literals join before the + operators apply, so a brace list may run over
// several source lines.
QList<Table> buildTables() {
    using R = DatabaseRole;
    QList<Table> t;

    // Application frame.
    t << table("masolin", R::PerYear,
               "ID:id|nam_dasgah1:t50|nam_dasgah2:t50|modirkol1:t50|modirkol2:t50|masol1:t50|masol2:t50|zihsab1:t50"
               "|zihsab2:t50|sal:t50|date:t50|programing:t50|t:t255|t2:t255|t3:t255|t4:t255"
               "|{atbar,takhsis,daryafti,pardakhti,mande,tankha}:t50|shahrstan:t255|image:img|im:img"
               "|{jam_atbar,jam_takhsis,jam_daryafti}:d18|manb{1..3}:t50|atbar_manb{1..3}:d18|mande_manb{1..3}:d18"
               "|takhsis_manb{1..3}:d18|daryafti_manb{1..3}:d18|mojodi:d18|mande_mojodi:d18|payam:t2000"
               "|send_sms:t8|error_sms_tel:t50|tankha_asnad:t50|pardakhti_asnad:t50|mande_asnad_{1..3}:d18");
    // The hyphen in computer-name makes it an irregular SQL identifier, so a statement that uses
    // the column must quote the name.
    t << table("user2", R::PerYear, "user:t50|password:t50|date_sabt:t50|time_sabt:dt|computer-name:t50|vahed:t50");
    // `password` is wider than the 50 characters of old so that it can hold a salted hash.
    t << table("user_pas", R::PerYear,
               "user name:t50|password:t255|insert:t50|delet:t50|read:t50|all:t50|tabe:t50|Semat:t50|shahrstan:t50"
               "|image:t50|vahed:t50|ac_kardis:t5|menu:t50");
    t << table("Message", R::PerYear,
               "user:t50|computer:t50|text:t50|data:t50|time:dt|sendto_user:t50|sendto_comp:t50|alarm:t50|vahed:t50");

    // Base data.
    t << table("Sarfasl", R::PerYear, "ID:id|Cod:d18|Sarfasl:t50" + kStamp);
    // ID is a plain integer here, not an identity, so the database does not number the rows and an
    // insert has to supply the value. Both date_sabt and time_sabt are datetime, which is why
    // kStamp is not used.
    t << table("zemanat_name", R::PerYear, "ID:int|Cod:t50|zamanat:t255|user_sabt:t50|date_sabt:dt|time_sabt:dt");
    // Two adjoining groups multiply: {t_p_,p_p_,a_h_,h_g_} with its five endings gives 20 columns,
    // from t_p_aval to h_g_haftom. These groups include sevom, which the fasl_ groups above them
    // do not have.
    t << table("Tarh", R::PerYear,
               "ID:id|tarh:t50|Nam:t150|cod:t50|{atbar,takhsis,daryafti}:d18" + kPaid +
                   "|{darsad_t,darsad_p_a,darsad_p_t,darsad_p_d}:d18"
                   "|{atbar_ablag,takhsis_ablag,daryafti_ablag,darsad_t_ablag,darsad_p_a_ablag,darsad_p_t_ablag,"
                   "darsad_p_d_ablag}:d18"
                   "|fasl_{aval,dovom,shishom,haftom}:d18|fasl_{aval,dovom,shishom,haftom}_t:d18"
                   "|fasl_{aval,dovom,shishom,haftom}_d:d18"
                   "|{t_p_,p_p_,a_h_,h_g_}{aval,dovom,sevom,shishom,haftom}:d18"
                   "|jam_pardakht_{aval,dovom,sevoml,shishom,haftom}:d18" +
                   kStamp);
    t << table("list_proje", R::PerYear,
               "ID:id|cod_proje:t50|onvan_proje:t150|shahrstan:t50|pms:t50|tarh:t50|manb:t50|cod_shahrstan:t50"
               "|onvan_shahrstan:t50|{atbar,takhsis,daryafti}:d18" +
                   kPaid + kStamp);
    // The stamp falls in the middle of this table because columns keep the order of the text. Code
    // that reads by position would be upset by moving it.
    t << table("sharkat", R::PerYear,
               "ID:id|Cod:d18|sharkat:t50|vaziyat:t50|code_company:d19|user_company:t50|pas:t50" + kStamp +
                   "|{sanad,tarikh,atebarat,zihesabi,modir,vaziyat_sanad,user}:t50|chek:c10|baygani:c10"
                   "|Cod_lock:d18|date_lock:t50|time_lock:t50");
    // Cod is text here but a decimal in Sarfasl, Manb and shahr. Text keeps leading zeros, so
    // comparing it with those columns needs a deliberate conversion.
    t << table("Fosol", R::PerYear,
               "ID:id|Cod:t50|Fasl:t50" + kStamp + "|{atbar,takhsis,daryafti}:d18" + kPaid + "|mande:d18");
    // Takes the longer code list, so it has ten f_ columns, including f_40100 and f_50100, which
    // have no counterpart among the fasl_ columns of shahr.
    t << table("Manb", R::PerYear,
               "ID:id|Cod:d18|Manb:t50" + kStamp + "|{atbar,takhsis,daryafti}:d18" + kPaid + "|f_{" + kChapters10 +
                   "}:d18|darsad:t50");
    // Eight fasl_ columns and three series of ten: a_manb1 to a_manb10, then p_manb and d_manb
    // alike. The numbers are not padded, so code that builds these names must write a_manb1, not
    // a_manb01. The upgrade steps also name tel1.
    t << table("shahr", R::PerYear,
               "ID:id|Cod:d18|Shahr:t50|tel1:t50|goroh:int|onvan_goroh:t50" + kStamp + "|jam:d18|fasl_{" + kChapters8 +
                   "}:d18|a_manb{1..10}:d18|p_manb{1..10}:d18|d_manb{1..10}:d18");
    t << table("cod_hazine", R::PerYear, "ID:id|cod_hazine:t50|onvan_hazine:t150|mablagh:d18|jam:d18" + kStamp);
    // Cod is an ordinary decimal beside the identity ID. A definition holds only names and types,
    // so nothing in it says that Cod must be unique.
    t << table("paymankar", R::PerYear, "ID:id|Cod:d18|paymankar:t50|vaziyat:t50" + kStamp);
    t << table("nazer", R::PerYear, "ID:id|Cod:d18|nazer:t50" + kStamp);
    t << table("list_asnad", R::PerYear, "ID:id|Cod:d18|onvan_asnad:t100" + kStamp);
    t << table("vazyat_proje", R::PerYear, "ID:id|Cod:d18|vazyat:t50" + kStamp);
    t << table("ajrae_payman", R::PerYear, "ID:id|Cod:d18|ajra_pay:t50" + kStamp);
    t << table("vagozari_proje", R::PerYear, "ID:id|Cod:d18|vagozari_proje:t50" + kStamp);
    // vahed is char(50), and SQL Server pads such values with trailing blanks; trim them before
    // showing or comparing them in code.
    t << table("noe_vahed", R::PerYear,
               "ID:id|cod_vahed:d18|vahed:c50|goroh_sanati:t50|cod_zabte:t50|terefe:t50|movafeghat:d18"
               "|mokhalefat:d18|t2:d18|t3:t50|t4:t50|user_sabt:t50|data_sabt:c10|time_sabt:dt");
    // data_sabt is a datetime here but char(10) in noe_vahed, so the two columns cannot share one
    // way of reading or writing the date.
    t << table("cod_zabt", R::PerYear, "ID:id|cod_zabt:d18|zabt:t50|user_sabt:t50|data_sabt:dt|time_sabt:dt");

    // Credits.
    t << table("atbar_ablagi", R::PerYear,
               "ID:id|barname:t50|onvan_barname:t150|proje:t50|onvan_proje:t150|shahrstan:t50|cod_manb:t50"
               "|onvan_manb:t50|{mvafghat_nameh,takhsis,daryafti}:t50|{t_mvafghat_nameh,t_takhsis,t_daryafti}:c10"
               "|atbar{1..16}:d18|atabr{17..18}:d18|takhsis{1..18}:d18|daryafti{1..18}:d18"
               "|{jam_atabr,jam_tajhsis,jam_daryafti}:d18" +
                   kFaslGroups +
                   "|user_sabt:t50|date_sabt:c18|time_sabt:dt|tozihat:t4000|{a_h,p_p,h_g,t_p,jam_pardakht}:d18"
                   "|sort:t50|manfi:t50|chand_manb:t50|mande:d18|goroh:int");
    // The first numbered series changes its spelling on the way: atbar1 to atbar16, atabr17 to
    // atabr19, then atbar20. Code that builds the name from a number must switch at 17 and back at
    // 20, while takhsis and daryafti run evenly from 1 to 20.
    t << table("sabt_takhsis", R::PerYear,
               "ID:id|barname:t50|onvan_barname:t150|cod_manb:t50|onvan_manb:t50|mvafghat_nameh:t50"
               "|t_mvafghat_nameh:c10|takhsis:t50|t_takhsis:c10|daryafti:t50|t_daryafti:c10"
               "|atbar{1..16}:d18|atabr{17..19}:d18|atbar20:d18|takhsis{1..20}:d18|daryafti{1..20}:d18"
               "|{jam_atabr,jam_tajhsis,jam_daryafti}:d18" +
                   kFaslGroups + "|user_sabt:t50|date_sabt:c18|time_sabt:dt|tozihat:d18" + kPaid +
                   "|sort:t50|jam_pardakht_asnad:d18");

    // Expenses and tracking.
    t << table("zir_form_sabt_hazina", R::PerYear,
               "ID:id|proje:t50|onvan_proje:t150|manb:t50|onvan_manb:t150|barname:t50|onvan_barname:t150"
               "|riz_fasl:t50|onvan_riz_fasl:t150|giranda:t150|onvan_giranda:t150|tarikh:t50|mablag:d18|cod:f"
               "|sarfasl:t50|noe_pardakht:t50|sharh_pardakht:t500|cod_hazine:t50|onvan_hazine:t50|havala:t50"
               "|t_havale:t10|sharh:t50|sorat_vazyat:t50|kharaj_shomol:t50|shomare_sanad:t50"
               "|noe_sorat_vaziyat:t150|arzesh_afzode:t50|gharardad:t50|k_g:t50|sherkat:t50|peymankar:t50" +
                   kStamp + "|t:t50|{atbar,takhsis,daryafti,atbar_ablag,daryafti_ablag}:d18" + kPaid +
                   "|jam_proje:d18|jam_gh:d18|t4:d18|goroh:int|chek:int|r:t50|t2:t50|t3:t50");
    {
        // The 16 columns that do not belong to a stage. The text ends without '|' because each
        // stage appended below begins with one.
        QString monitor = QStringLiteral(
            "id:id|radif:d18|sherkat:t100|havale:t50|gharardad:t50|noe_sanad:t50|sal:t50|date_sabt:t50"
            "|tozihat:t200|t2:t50|t:d18|chek:d18|vaziyat_gh:t2|sorat_vaziyat:t50|page:f|cod_company:d18");
        // Holds the four column names of one stage. They are written out because they follow no
        // single pattern: residgi goes with user_residegi, and sodor_chek with date_chek.
        struct Dept {
            const char *state, *user, *date, *time;
        };
        // The order of the rows is the order of the columns in the table. Nine rows with six
        // columns each add 54 to the fixed 16, 70 in all.
        const Dept depts[] = {
            {"dabirkhane1", "user_dabirkhane_1", "date_dabirkhane1", "time_dabirkhane1"},
            {"residgi", "user_residegi", "date_residgi", "time_residgi"},
            {"etebarat", "user_etebarat", "date_etebarat", "time_etebarat"},
            {"tanzim_hesab", "user_tanzim", "date_tanzim", "time_tanzim"},
            {"sodor_chek", "user_sodor", "date_chek", "time_chek"},
            {"pms", "user_pms", "date_pms", "time_pms"},
            {"dabirkhane", "user_dabir2", "date_dabirkhane2", "time_dabirkhane2"},
            {"zihesab", "user_zihesab", "date_zihesab", "time_zihesab"},
            {"baygani", "user_baygani", "date_baygani", "time_baygani"},
        };
        // The date and time names are used twice, the second time with v_ in front. The pms row
        // gives pms, user_pms, date_pms, time_pms, v_date_pms and v_time_pms; only the user column
        // is 20 characters wide, the others 50.
        for (const Dept &d : depts)
            monitor +=
                QStringLiteral("|%1:t50|%2:t20|%3:t50|%4:t50|v_%3:t50|v_%4:t50")
                    .arg(QLatin1String(d.state), QLatin1String(d.user), QLatin1String(d.date), QLatin1String(d.time));
        // The only table with the Tracking role. runSchemaUpgrade has no step for that role and
        // does not widen its columns.
        t << table("monitor", R::Tracking, monitor);
    }
    t << table("payam", R::PerYear, "ID:id|proje:t50|onvan_proje:t255|payam:t2000" + kStamp);

    // Contracts.
    t << table("gharardadha", R::Contracts,
               "ID:id|proje:t50|onvan_proje:t150|barname:t50|onvan_barname:t150|manb:t50|onvan_manb:t150|k_g:t50"
               "|sharkat:t50|onvan_sharkat:t50|paymankar:t50|onvan_paymankar:t50|adres:t500|vagozari:t50"
               "|onvan_vagozari:t50|payman:t50|onvan_payman:t50|shahrestan:t50|onvan_shahrestan:t50"
               "|modate_ajra:t50|minos:t50|polos:t50|or:t50|sal:t50|zemanatname:t50|onvan_zemanatname:t50"
               "|nazer:t50|onvan_nazer:t50|rotbe:t50|vazeyat_proje:t50|onvan_vazeyat_proje:t50"
               "|shomare_vazyat:t50|t_vazyat:t50|garardad:t50|t_garardad:t50|v_gharardad:t50|mizan_motalebat:d18"
               "|{m_1peyman,azafekar,m_1peyman2,azafekar2,m_1peyman3,azafekar3}:d18"
               "|{sh_eghtesadi,shahr,khiyaban,tel,cod_posti,mozo}:t50|shenase_meli:t12"
               "|{jam_kol1,jam_kol2,jam_kol3,jam_kol}:d18|user_sabt:t50|date_sabt:t50|time_sabt:dt|chek:d18"
               "|pish:d18|{t,t1,t2,t3,t4}:t50|t_{1..10}:d18"
               "|{r_atbar,r_takhsis,r_daryafti,r_jam_pardakhti,r_hazine_ghati}:d18"
               "|{r_last_pardakhti,r_last_tadil,r_last_arz,r_last_tafavot,r_last_hadaf,r_karkard_peymankar,"
               "r_bedehi_pish_pardakht}:d18"
               "|r_last_nazer_{s_vaziyat,tadil,arz,tafavot,hadaf}:d18"
               "|r_last_residegi_{s_vaziyat,tadil,arz,tafavot,hadaf}:d18"
               "|{r_t_tahvil_movaghat,r_t_khateme_peyman}:t14|{r_bedehi,r_mande_atbar}:d18"
               "|{garardad2,garardad3,t_garardad2,t_garardad3}:t50");
    t << table("sorat_riz_sherkat", R::PerYear,
               "ID:id|tarikh:t10|havala:t50|sh_gharardad:t50|mozo:t250|mablagh_nakhales:d18|arzesh_afzode:d18"
               "|maliyat:d18");
    {
        // The review database belongs to another application; the embedded installation creates its table with
        // the columns the consolidated review report names (text where the report gives no type).
        const QStringList asnadColumns =
            QStringLiteral(
                "radif,gharardad,movaghat_ghati,n_vaziyat,vorod,type,n_dabirkhane,name_proje,shahr,sherkat,nazer_"
                "abniye,"
                "mablaghe_nazer,mablagh_taied,residegi,kosorat1,made40,made50,khoroji,modat,mablaghe_havale,date_"
                "havale,"
                "mablage_ger_maliyat30%,mablage_ger_maliyat40%,date_gharardad,d_dabirkhane,d_kh_nezarat,n_nezarat,"
                "bazdid,pic,beton,karbar,taeid_konande,kosorat2,kosorat3,kosorat4,gharardad_pms,gharardad_web,"
                "gharardad2,g_pms,nazer_tasisat,sar_nazer,date_khoroj,sal_sanad,movaghat_ghati_index,shahr_index,"
                "type_index,type_sanad,havale,t_havale,date_bazgasht,dalil_bazgasht,date_khoroje_mojadad,"
                "dalil_bazgasht_index,tozihat,code_peymankar,shahr_index_old,date_odat,dalil_odat,shomare_odat,"
                "date_bazgasht_odat,tozihat_bazgasht,date_erja_shahr,date_bazgasht_shahr,erja_shahr,"
                "nazer_erja_shahr,tozihat_erja_shahr,erja_shahr_index,erja")
                .split(QLatin1Char(','));
        // Some literals above break in the middle of a name: "nazer_" and "abniye," join to
        // nazer_abniye. Adding a comma at such a break would make two columns out of one.
        QStringList parts;
        for (const QString &c : asnadColumns) {
            // These two names are matched exactly, so renaming one in the list above without
            // changing it here would turn its column into text. radif becomes "radif:t255", while
            // mablagh_taied becomes "mablagh_taied:big".
            const bool amount = c == QLatin1String("mablaghe_nazer") || c == QLatin1String("mablagh_taied");
            parts << c + (amount ? QStringLiteral(":big") : QStringLiteral(":t255"));
        }
        // The parts are joined back into a definition so that this table goes through the same
        // parser as the others.
        t << table("asnad", R::Review, parts.join(QLatin1Char('|')));
    }

    // Cover sheets.
    t << table("rokesh_peymani", R::PerYear,
               "ID:id|tarh:t50|proje:t50|k_g:t50|garardad:t50|havale:t50|sorat_vazyat:t50|shomare_sorat_vazyat:t50"
               "|{kol_karkard_vazyat,kol_karkard_gabli,mablag_navije,5beme_karfarma,jam_kol_sorat_vazyat,"
               "10vaj_zaman,5vaj_zaman,5malyat,6beme,3nehzat,pish_pardakht_sanavate,pish_pardakht_jary,"
               "tamin_ajtamai,jareme_dirkard,seporde_movagat,bedehi,bedehi2,bedehi3,jam_kosorat,"
               "mablag_gabel_pardakht}:d18"
               "|{onvan_bedehi1,onvan_bedehi2,onvan_bedehi3,shobe,chek_bime,chek_maliat,bime_shahrstan}:t50"
               "|kasr_p_sanavati:d18|{cod_manb1,cod_manb2,cod_manb3,fasl_pardakht,cod_tamin_atbar,vaziat_proje}:t50"
               "|{mande_e_p_feli,mande_e_p_ghabli,alahesab_jary,alahesab_sanavati,pish_pardakht,"
               "darsad_pish_pardakht,alal_jary,alal_sanavati}:d18" +
                   kStamp +
                   "|onvan_mahal:t50|afzode:t50|{t,t2,t3,t4}:t50|{darsad_pardakhti_p_p,darsad_pardakhti_p_p_s}:f"
                   "|onvan_tarh:t255|onvan_proje:t255|shobe_bank:t50|afzode2:d18|tarikh:t8|sanad:t50"
                   "|chek_seporde:t50|{manb_1_havale,manb_2_havale}:t70|{mablagh_1_havale,mablagh_2_havale}:d18"
                   "|afzode_4:d18|afzode_3:d18|{t_chek_bime,t_chek_maliat}:t12"
                   "|{mablagh_khales,arzesh,arzesh_avarez,afzode_6,afzode_8,afzode_9}:d18"
                   "|{10vajh_zaman_asnad,5vajh_zaman_asnad}:d18|chek_khales:t50|t_chek_khales:t50|shaba:t50"
                   "|bank:t50|6beme_asnad:d18|sod:d18");
    // 10_kosor_vajhe_zaman begins with a digit, so SQL needs the name quoted, as it does for
    // 5beme_karfarma and its like in rokesh_peymani.
    t << table("rokesh_amani", R::PerYear,
               "ID:id|havala:t50|proje:t50|tarh:t50|manb:t50|manb2:t50|manb3:t50|onvan_manb:t50|onvan_manb2:t50"
               "|onvan_manb3:t50|{mande,mande2,mande3}:d18|{atbar,takhsis,daryafti}:d18"
               "|mablagh_havala_pardakhti:d18|sharh_pardakht:t200|{10_kosor_vajhe_zaman,bime,maliat}:d18"
               "|onvan_bedehi:t50|bedehi:d18|{jam_kosorat,mablagh_ghabel_pardakht}:d18"
               "|{chek_bime,chek_maliat,hesab_bime_shahrstan,shobe,fasl_pardakhti}:t50|jam:d18" +
                   kStamp +
                   "|{p_atbar,p_takhsis,p_daryafti,p_pardakhti,t_atbar,t_takhsis,t_daryafti,t_pardakhti,p_mande,"
                   "t_mande}:d18|onvan_proje:t255|onvan_tarh:t255|t_havala:t8|sanad:c10"
                   "|{t_chek_bime,t_chek_maliat}:t10|{p_pardakhti_asnad,t_pardakhti_asnad}:d18");
    // t_chek_bime and t_chek_maliat hold 8 characters here, 10 in rokesh_amani and 12 in
    // rokesh_peymani. A value copied from one of those sheets may not fit.
    t << table("rokesh_movaghat", R::PerYear,
               "ID:id|{k_g,garardad,havala,tarh,proje}:t50|{pish_pardakht,ala_hesab,tankha,darsad_p}:d18"
               "|fasl_pardakhti:t50|{mablagh_avaliye,maliat,jam}:d18|{chek_bime,chek_maliat,bime_shahrstan,shobe}:t50" +
                   kStamp +
                   "|{p_atbar,p_takhsis,p_daryafti,p_pardakhti,p_mande,t_atbar,t_takhsis,t_daryafti,t_pardakhti,"
                   "t_mande}:d18|{onvan_tarh,onvan_proje,sharh_pardakht}:t255"
                   "|{t_havala,t_chek_bime,t_chek_maliat}:t8|sanad:t50");
    // Five groups over the eight items of kBodies make 40 columns, ordered by group first:
    // mablagh_darai to mablagh_seporde_g, then the bedehi_sh_ columns, and so on to
    // mofasa_t_seporde_g.
    t << table("mofasa_hesab", R::PerYear,
               "ID:id|proje:t50|onvan_proje:t255|k_g:t5|mablagh_{" + kBodies + "}:d18|bedehi_sh_{" + kBodies +
                   "}:t50|bedehi_t_{" + kBodies + "}:t50|mofasa_sh_{" + kBodies + "}:t50|mofasa_t_{" + kBodies +
                   "}:t50");

    // Credit notification and distribution.
    t << table("zir_form_ablagh", R::PerYear,
               "ID:id|{tarh,proje,manb}:t50|{onvan_tarh,onvan_proje,onvan_manb}:t150|tarikh:t10|ablagh:t50"
               "|atbar_fasl_{aval,dovom,haftom}:d18|jam_atbar:d18|daryafti_fasl_{aval,dovom,haftom}:d18"
               "|jam_daryafti:d18|jam_atbar_fasl_{aval,dovom,haftom}:d18|jam_atbar_kol:d18"
               "|jam_daryafti_fasl_{aval,dovom,haftom}:d18|jam_daryafti_kol:d18|jam_kol:d18" +
                   kStamp + kPaid);
    // Both distribution tables number their rows by identity: rows are only ever appended by the windows.
    const QString distribution = QStringLiteral("ID:id|barname:t50|onvan_barname:t150|manb:t50|onvan_manb:t150"
                                                "|proje:t50|onvan_proje:t150|mablagh_tarh_{") +
                                 kChapters8 + "}:d18|shahr{01..14}_{" + kChapters8 + "}:d18|proje_{" + kChapters8 +
                                 "}:d18|jam_shahr{01..14}:d18|jam_kol:d18|jam_tarh:d18" + kStamp;
    // The shared text gives each of the two tables 154 columns, 112 of them from shahr{01..14}
    // times the eight codes. Here the numbers are padded: shahr01_10100, jam_shahr01. A change to
    // the text changes both tables.
    t << table("tozie_tarh", R::PerYear, distribution);
    t << table("tozie_tarh_takhsis", R::PerYear, distribution);

    // Other reports.
    t << table("havale_kham", R::PerYear,
               "ID:id|sh_havale:t10|t_havale:t10|manb:t50|gharardad:t50|erja:t50|t_erja:t10|tarh:t50"
               "|onvan_tarh:t150|proje:t50|onvan_proje:t150|sherkat:t50|t_gharardad:t10|noe_vaziyat:t50"
               "|mablagh:d18|paymankar:t50|onvan_paymankar:t50|{kol_karkard,karkard_ghabl,mizan_motalebat}:d18"
               "|noe_havale:t50|onvan_hazine:t50");
    // There is no ID column, so a row has no number of its own to be found by. The groups do not
    // keep one order either: hadaf_ lists s, j, jam and arz_ lists s, jam, j, so read by name. The
    // sod_ columns are also named in schemaUpgradeSteps and must stay in step with it.
    t << table("analiz_sanavati", R::PerYear,
               "{sorat_j,sorat_s,sorat_jam,tadil_j,tadil_s,tadil_jam,tafavot_m_j_,tafavot_m_s,tafavot_sum,"
               "tafavot_h_m_j,tafavot_h_m_s,tafavot_h_m_sum,taligh_j,taligh_s,taligh_sum,zarar_j,zarar_s,zarar_sum,"
               "shakhes_j,shakhes_s,shakhes_sum,pish_j,pish_s,pish_sum,alal_j,alal_s,alal_sum,sayer_j,sayer_s,"
               "sayer_sum,sum_sanavati,sum_jary,sum_sum}:d18"
               "|proje:t15|onvan_proje:t200|tarh:t15|onvan_tarh:t200|manb:t50|onvan_manb:t200|k_g:t3"
               "|mojodi_jensi:d18|hagh_bime_{s,j,sum}:d18|arzesh_afzode_{s,j,sum}:d18|arzesh_afzode_{s4,j4,sum4}:d18"
               "|arzesh_afzode_{s5,j5,sum5}:d18|arzesh_afzode_{s6,j6,sum6}:d18|hadaf_{s,j,jam}:d18"
               "|arz_{s,jam,j}:d18|arzesh_afzode_{s8,j8,sum8}:d18|arzesh_afzode_{s9,j9,sum9}:d18"
               "|sod_{j,s,jam}:d18");
    t << table("havale", R::PerYear,
               "ID:id|havala:t50|tarikh:t10|sherkat:t50|gharardad:t50|onvan_proje:t150|mablagh_sanad:d18"
               "|mablagh_proje:d18|proje:t50");
    // The plain t stands beside t1 to t6, seven columns in all. The identity is written in lower
    // case here, as in monitor, which matters to code that compares names exactly.
    t << table("main_information", R::PerYear,
               "id:id|radif:d18|shomare_name:t50|tarikh_name:c8|moteghazi:t50|noe_vahed:c50|estelam:c50|goroh:c50"
               "|cod_zabte:t50|mokhtasat_n:t50|mokhtasat_e:t50|organ:c50|shahrstan2:c50|tarefe:d18|karshenas:t50"
               "|vazeyat:c50|molahezat:t50|address:t50|user_sabt:t50|data_sabt:c10|time_sabt:dt"
               "|shahrstan_sabt:t50|t:t50|t{1..6}:t50");
    return t;
}

} // namespace

// Builds the list at the first call and hands out the same one afterwards. The reference stays
// valid while the program runs, and C++ lets only one thread do the building.
const QList<Table> &allTables() {
    // buildTables reads the string constants above, which are set up during program start. Another
    // file's static initialiser must not call this function, as the constants might still be
    // empty.
    static const QList<Table> tables = buildTables();
    return tables;
}

} // namespace vartash::db
