// The eleven lookup-table editors: tables, texts and behaviour of each.
#include "basedata/lookup/lookup_member.h"
#include "ui/window_catalogue.h"

#include "basedata/lookup/lookup_texts.h"

namespace vartash::basedata {

namespace {

// Builds the whole list in one pass, and the append order is the order that lookupMembers() hands
// out, so moving a block moves the member. Designated initialisers must follow the declaration
// order of LookupMember's fields; a field left out takes the default written in the struct.
// Leaving out .newRow therefore means Plain, leaving out .deleteKind means ReopenThenDelete, and
// leaving out .stamp means None. Changing a default in the struct changes each member here that
// stays silent about that field.
QList<LookupMember> buildMembers() {
    // The small editors differ only in table, texts and stamp.
    auto small = [](const QString &window, const QString &caption, const QString &table, const QString &title,
                    const QString &codeHeader, const QString &titleHeader, StampKind stamp, bool cleanup) {
        // No print template, print titles or sort choices are set, so these members have no
        // printout and no choice of order. Rows are started from the grid's keys and deleted
        // directly. In the column entries the {} stands for the empty amount format; it has to be
        // there because the width is the fourth positional value.
        return LookupMember{.windowName = window,
                            .caption = caption,
                            .heading = caption,
                            .table = table,
                            .codeColumn = QStringLiteral("Cod"),
                            .titleColumn = title,
                            .columns = {{QStringLiteral("Cod"), codeHeader, {}, 60}, {title, titleHeader, {}, 220}},
                            .generation = Generation::B,
                            .editUnlockButton = QStringLiteral("BitBtn9"),
                            .newRow = NewRowKind::GridKeys,
                            .deleteKind = DeleteKind::Direct,
                            .stamp = stamp,
                            .blankCodeCleanup = cleanup,
                            .reopensAtEveryOpening = true};
    };
    QList<LookupMember> all;
    // Sets no edit button, unlike the members after it. Code filling and delete stay at their
    // defaults: the user types the code, and a delete re-reads the table and finds the row again
    // first. The chapter legend is switched on for this member alone.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::Chapters),
        .caption = QStringLiteral("فصول هزينه"),
        .heading = QStringLiteral("معرفي فصول هزينه"),
        .table = QStringLiteral("Fosol"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("Fasl"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("كد فصل"), {}, 70},
                    {QStringLiteral("Fasl"), QStringLiteral("عنوان فصل"), {}, 300}},
        .commitRecounts = true,
        .stamp = StampKind::DateOfDay,
        .chapterLegend = true,
        .reopensAtEveryOpening = true,
        .printTemplate = QStringLiteral(":/basedata/templates/chapter_list.json"),
        .listTitle = texts::kChapterListTitle,
        .printTitles = {texts::kChapterCodeTitle, texts::kChapterTitleTitle},
    };
    // Table and title column carry the same name here, so the two "Manb" strings are separate
    // settings and must be changed separately. titleIsKey is on because other rows join to this
    // list by its title; without it two sources with matching titles could both be stored and a
    // join could not tell them apart. No stamp is set, so the stamp columns are never written.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::CreditSources),
        .caption = QStringLiteral("منابع اعتباري"),
        .heading = QStringLiteral("معرفي منابع اعتباري"),
        .table = QStringLiteral("Manb"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("Manb"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("Manb"), QStringLiteral("عنوان منبع"), {}, 300}},
        .editUnlockButton = QStringLiteral("BitBtn2"),
        .commitRecounts = true,
        .blankCodeCleanup = true,
        .titleIsKey = true,
        .printTemplate = QStringLiteral(":/basedata/templates/manb_list.json"),
        .listTitle = QStringLiteral("ليست منابع اعتباري"),
        .printTitles = {QStringLiteral("كد منبع"), QStringLiteral("عنوان منبع")},
    };
    // The one member with pageEditEntry, which adds a second way to unlock beside the edit button.
    // It leaves commitRecounts off, so a commit alone does not take the count again.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::Headings),
        .caption = QStringLiteral("سرفصل ها"),
        .heading = QStringLiteral("جدول سرفصل ها"),
        .table = QStringLiteral("Sarfasl"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("Sarfasl"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("Sarfasl"), QStringLiteral("عنوان سرفصل"), {}, 300}},
        .editUnlockButton = QStringLiteral("BitBtn2"),
        .pageEditEntry = true,
        .blankCodeCleanup = true,
        .printTemplate = QStringLiteral(":/basedata/templates/sarfasl_list.json"),
        .listTitle = QStringLiteral("ليست سرفصل ها"),
        .printTitles = {QStringLiteral("كد"), QStringLiteral("عنوان سرفصل")},
    };
    // The trailing false on goroh and onvan_goroh takes them out of the Enter walk, so Enter goes
    // Cod, Shahr, tel1 and the group columns are only shown. They stay last because the list holds
    // the walked columns first. The first radio sorts by Cod, the same column as codeColumn, so
    // the radio selected at start agrees with the order at opening. The printout has titles for
    // two columns, not for the five of the grid.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::Counties),
        .caption = QStringLiteral("شهرستان ها"),
        .heading = QStringLiteral("جدول شهرستان ها"),
        .table = QStringLiteral("shahr"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("Shahr"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("Shahr"), QStringLiteral("شهرستان"), {}, 180},
                    {QStringLiteral("tel1"), QStringLiteral("شماره تلفن"), {}, 110},
                    {QStringLiteral("goroh"), QStringLiteral("کد گروه"), {}, 110, false},
                    {QStringLiteral("onvan_goroh"), QStringLiteral("عنوان گروه"), {}, 110, false}},
        .editUnlockButton = QStringLiteral("BitBtn2"),
        .blankCodeCleanup = true,
        .sortRadios = {{QStringLiteral("RadioButton1"), texts::kSortByCodeRadio, QStringLiteral("Cod")},
                       {QStringLiteral("RadioButton2"), texts::kSortByCountyRadio, QStringLiteral("Shahr")}},
        .titleIsKey = true,
        .printTemplate = QStringLiteral(":/basedata/templates/shahr_list.json"),
        .listTitle = QStringLiteral("ليست شهرستان ها"),
        .printTitles = {QStringLiteral("كد"), QStringLiteral("شهرستان")},
    };
    // The code column is not "Cod" here but shares its name with the table, so code that works on
    // any member has to read codeColumn instead of assuming a name. The empty caption is
    // deliberate data: the window has a heading but no caption. Only mablagh has an amount format.
    // emptyCodeGuard stops Enter on an empty code, while blankCodeCleanup deals with rows whose
    // code is already null.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::ExpenseCoding),
        .caption = QString(),
        .heading = QStringLiteral("جدول كد بندي هزينه ها"),
        .table = QStringLiteral("cod_hazine"),
        .codeColumn = QStringLiteral("cod_hazine"),
        .titleColumn = QStringLiteral("onvan_hazine"),
        .columns = {{QStringLiteral("cod_hazine"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("onvan_hazine"), QStringLiteral("شرح هزينه"), {}, 180},
                    {QStringLiteral("mablagh"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###,###"), 110}},
        .editUnlockButton = QStringLiteral("BitBtn2"),
        .deleteKind = DeleteKind::Direct,
        .commitRecounts = true,
        .blankCodeCleanup = true,
        .emptyCodeGuard = true,
        .printTemplate = QStringLiteral(":/basedata/templates/cod_hazine_list.json"),
        .listTitle = QStringLiteral("ليست كد هاي هزينه"),
        .printTitles = {QStringLiteral("كد"), QStringLiteral("عنوان")},
    };
    // The only member whose code is proposed: with 41 as the largest code a new row gets 42, and
    // the number is taken again at writing, so it can differ from the one first shown if another
    // row was stored meanwhile. Its orders are pop-up entries instead of radio buttons, and it
    // alone has the filter boxes and a message for a wrong delete code.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::Contractors),
        .caption = QStringLiteral("پيمانكاران"),
        .heading = QStringLiteral("ليست پيمانكاران"),
        .table = QStringLiteral("paymankar"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("paymankar"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("paymankar"), QStringLiteral("نام پيمانكار"), {}, 180},
                    {QStringLiteral("vaziyat"), QStringLiteral("وضعيت"), {}, 110}},
        .editUnlockButton = QStringLiteral("BitBtn9"),
        .newRow = NewRowKind::LargestPlusOne,
        .deleteKind = DeleteKind::Direct,
        .wrongDeleteCodeSaysSo = true,
        .stamp = StampKind::DateOfDay,
        .sortEntries = {{QStringLiteral("sortByCode"), texts::kSortByCodeEntry, QStringLiteral("Cod")},
                        {QStringLiteral("sortByName"), texts::kSortByContractorEntry, QStringLiteral("paymankar")}},
        .contractorFilter = true,
        .printTemplate = QStringLiteral(":/basedata/templates/paymankar_list.json"),
        .listTitle = QStringLiteral("ليست پيمانكاران"),
        .printTitles = {QStringLiteral("كد"), QStringLiteral("نام پيمانكار")},
    };
    // Stamped like the contractors, but the user types the code and a delete re-reads the table
    // first. As with the counties, the first radio matches codeColumn, so keep the code choice in
    // front.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::Supervisors),
        .caption = QStringLiteral("ناظرين"),
        .heading = QStringLiteral("ليست ناظرين"),
        .table = QStringLiteral("nazer"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("nazer"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("nazer"), QStringLiteral("نام ناظر"), {}, 300}},
        .editUnlockButton = QStringLiteral("BitBtn9"),
        .stamp = StampKind::DateOfDay,
        .sortRadios = {{QStringLiteral("RadioButton1"), texts::kSortByCodeRadio, QStringLiteral("Cod")},
                       {QStringLiteral("RadioButton2"), texts::kSortBySupervisorRadio, QStringLiteral("nazer")}},
        .printTemplate = QStringLiteral(":/basedata/templates/nazer_list.json"),
        .listTitle = QStringLiteral("ليست ناظرين"),
        .printTitles = {QStringLiteral("كد"), QStringLiteral("نام ناظر")},
    };
    // Of the three small editors this one writes no stamp but removes blank-code rows; the two
    // after it do the reverse.
    all << small(ui::windowName(ui::WindowId::ProjectStates), QStringLiteral("وضعيت پروژه"),
                 QStringLiteral("vazyat_proje"), QStringLiteral("vazyat"), QStringLiteral("کد"),
                 QStringLiteral("وضيعت"), StampKind::None, true);
    all << small(ui::windowName(ui::WindowId::ContractExecutions), QStringLiteral("نحوه اجراي پيمان"),
                 QStringLiteral("ajrae_payman"), QStringLiteral("ajra_pay"), QStringLiteral("کد"),
                 QStringLiteral("عنوان"), StampKind::Gregorian, false);
    // The repeated name is intended: first the table, then its title column.
    all << small(ui::windowName(ui::WindowId::ProjectAssignments), QStringLiteral("نوع واگذاري پروژه"),
                 QStringLiteral("vagozari_proje"), QStringLiteral("vagozari_proje"), QStringLiteral("کد"),
                 QStringLiteral("عنوان"), StampKind::Gregorian, false);
    // Back to a full initialiser, since this member needs a printout and the default new-row and
    // delete behaviour, which small() does not give.
    all << LookupMember{
        .windowName = ui::windowName(ui::WindowId::TreasuryDocumentKinds),
        .caption = QStringLiteral("لیست اسناد خزانه"),
        .heading = QStringLiteral("لیست اسناد خزانه"),
        .table = QStringLiteral("list_asnad"),
        .codeColumn = QStringLiteral("Cod"),
        .titleColumn = QStringLiteral("onvan_asnad"),
        .columns = {{QStringLiteral("Cod"), QStringLiteral("کد"), {}, 70},
                    {QStringLiteral("onvan_asnad"), QStringLiteral("عنوان اسناد"), {}, 300}},
        .editUnlockButton = QStringLiteral("BitBtn2"),
        .commitRecounts = true,
        .blankCodeCleanup = true,
        .printTemplate = QStringLiteral(":/basedata/templates/list_asnad_list.json"),
        .listTitle = QStringLiteral("لیست اسناد خزانه"),
        .printTitles = {QStringLiteral("کد"), QStringLiteral("عنوان اسناد")},
    };
    return all;
}

} // namespace

// The list is built on the first call and then kept until the program ends, so references and
// pointers into it stay valid. It is const because all callers share the one copy; a window that
// needs its own settings must copy the member.
const QList<LookupMember> &lookupMembers() {
    // A local static is initialised once even when threads race to the first call, and building it
    // here instead of at namespace scope avoids depending on the initialisation order of globals
    // in other source files.
    static const QList<LookupMember> members = buildMembers();
    return members;
}

// Compares the full name, case included, and returns the first match. The pointer refers into the
// shared list, so the caller must not delete it.
const LookupMember *findLookupMember(const QString &windowName) {
    for (const LookupMember &member : lookupMembers()) {
        if (member.windowName == windowName) return &member;
    }
    // An unknown name is an ordinary result, not an error, so callers have to test for null before
    // using the member.
    return nullptr;
}

} // namespace vartash::basedata
