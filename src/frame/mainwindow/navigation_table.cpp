// The navigation of the main window, one row an entry; captions exactly as users know them, copied by code point.
#include "frame/mainwindow/navigation.h"

// Each row names only the fields it sets; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vartash::frame {

namespace {

// Builds the rows in the order the lookups will return them: siblings keep their row order, so
// moving a row moves it on screen. Rows refer to each other by id text through parent and reuses.
// Ids must be unique, because findNavigationEntry returns the first match and a second row of the
// same id could not be reached by it. The designated initialisers must name the fields in the
// order NavigationEntry declares them, for example mode before access, or the row does not
// compile.
std::vector<NavigationEntry> buildNavigation()
{
    // The vector may move its elements while it grows. That does no harm here, since no row holds
    // a pointer to another one; pointers are handed out only from the finished table.
    std::vector<NavigationEntry> all;
    using P = NavigationPlace;
    using C = NavigationCommand;
    using M = OpenMode;
    using A = AccessRule;
    using ui::Right;
    using ui::RightsVariant;
    // The same window TForm39 is reached again from t_serch in the facilities panel. This row
    // needs its own disabledInReducedMenu because the quick bar is no category panel, while
    // t_serch is covered by the hiddenInReducedMenu of CategoryPanel4.
    all.push_back({.id = QStringLiteral("Action1"), .place = P::QuickBar, .caption = QStringLiteral("&جستجو"), .command = C::OpenWindow, .target = QStringLiteral("TForm39"), .mode = M::Modal, .disabledInReducedMenu = true});
    // PasswordChange has no target window: the work is done by the function given to
    // MainWindow::setPasswordChange. The row t_karbar carries the same command, so a change to how
    // it is run affects both.
    all.push_back({.id = QStringLiteral("Action2"), .place = P::QuickBar, .caption = QStringLiteral("&كاربران"), .command = C::PasswordChange, .mode = M::None});
    all.push_back({.id = QStringLiteral("Action3"), .place = P::QuickBar, .caption = QStringLiteral("&تصاوير"), .command = C::OpenWindow, .target = QStringLiteral("TForm60"), .mode = M::Modal});
    // The rights test does not choose the window here, only how its table opens. With a result of
    // read-only, the request for TForm137 carries readOnlyTable "ADOTable1" and tableReadOnly
    // true; otherwise it carries the same name with false. The right is written out although
    // Insert is also the default.
    all.push_back({.id = QStringLiteral("Action4"), .place = P::QuickBar, .caption = QStringLiteral("&حواله خام"), .command = C::OpenWindow, .target = QStringLiteral("TForm137"), .mode = M::Modal, .access = A::ReadOnlyByRights, .rightsVariant = RightsVariant::ReadOnlyOpening, .right = Right::Insert, .readOnlyTable = QStringLiteral("ADOTable1"), .disabledInReducedMenu = true});
    // Repaint concerns the main window alone, so this row and the next leave target empty and
    // navigationTargetFor returns an empty string for them.
    all.push_back({.id = QStringLiteral("Action6"), .place = P::QuickBar, .caption = QStringLiteral("&آکروبات"), .command = C::Repaint, .mode = M::None});
    all.push_back({.id = QStringLiteral("Action5"), .place = P::QuickBar, .caption = QStringLiteral("&Player"), .command = C::Repaint, .mode = M::None});
    all.push_back({.id = QStringLiteral("message"), .place = P::QuickBar, .caption = QStringLiteral("&    پيام"), .command = C::OpenWindow, .target = QStringLiteral("TForm20"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("network"), .place = P::QuickBar, .caption = QStringLiteral("&شبكه"), .command = C::OpenWindow, .target = QStringLiteral("TForm19"), .mode = M::Modal});
    // The theme rows are not children of this entry: no row names Action7 as its parent, so
    // navigationChildren finds nothing for it. They are collected by their place, ThemeMenu, which
    // lets this entry and "menu" in the facilities panel open the same list. Only the screen point
    // differs, 90,515 here and 720,475 there.
    all.push_back({.id = QStringLiteral("Action7"), .place = P::QuickBar, .caption = QStringLiteral("&تغيير منو"), .command = C::ThemeMenu, .mode = M::PopUp, .popUpX = 90, .popUpY = 515});
    // The edition is matched with exact case, so "vorn" and "kelmut" lead to TForm111 while "Vorn"
    // leads to no window. An edition that should get this entry has to be added to the list here.
    all.push_back({.id = QStringLiteral("Action8"), .place = P::QuickBar, .caption = QStringLiteral("&مانيتور"), .command = C::OpenWindow, .target = QStringLiteral("TForm111"), .mode = M::Modal, .access = A::EditionOnly, .editions = {QStringLiteral("vorn"), QStringLiteral("kelmut")}, .disabledInReducedMenu = true});
    // Runs the same command as kh_off but carries no shortcut. Esc stands on kh_off alone, because
    // Qt treats a key sequence held by two active actions as ambiguous and triggers neither; F9
    // and F1 are likewise given to one row each.
    all.push_back({.id = QStringLiteral("Action10"), .place = P::QuickBar, .caption = QStringLiteral("&خروج"), .command = C::Exit, .mode = M::None});
    // Whether the table "Fosol" can be edited depends on the user here, unlike the rows below that
    // lock the grid for everyone. No right is named, so the default Insert stays in the entry next
    // to the ReadOnlyUnlessMaster variant.
    all.push_back({.id = QStringLiteral("a_fosol"), .place = P::BaseDataPanel, .caption = QStringLiteral("&معرفي فصول"), .command = C::OpenWindow, .target = QStringLiteral("Tform2"), .mode = M::Modeless, .access = A::ReadOnlyByRights, .rightsVariant = RightsVariant::ReadOnlyUnlessMaster, .readOnlyTable = QStringLiteral("Fosol")});
    // The grid is locked without a rights test, since access stays None. The request then holds
    // gridReadOnly true and neither readOnlyTable nor tableReadOnly. Apart from a_fosol and
    // a_sherkat, every row of this panel works this way, so a new row that leaves gridReadOnly out
    // asks for an unlocked grid.
    all.push_back({.id = QStringLiteral("a_manb"), .place = P::BaseDataPanel, .caption = QStringLiteral("&منابع اعتباري"), .command = C::OpenWindow, .target = QStringLiteral("Tform4"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_sarfasl"), .place = P::BaseDataPanel, .caption = QStringLiteral("&جدول سرفصل ها"), .command = C::OpenWindow, .target = QStringLiteral("Tform5"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_shahrstan"), .place = P::BaseDataPanel, .caption = QStringLiteral("&جدول شهرستان ها"), .command = C::OpenWindow, .target = QStringLiteral("Tform6"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_cod_hazine"), .place = P::BaseDataPanel, .caption = QStringLiteral("&كد بندي هزينه"), .command = C::OpenWindow, .target = QStringLiteral("Tform14"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_tarh"), .place = P::BaseDataPanel, .caption = QStringLiteral("&معرفي طرح ها"), .command = C::OpenWindow, .target = QStringLiteral("Tform48"), .mode = M::Modeless, .gridReadOnly = true});
    // gridReadOnly covers DBGrid1 only, so the single fields that could also change a record are
    // named one by one, and BitBtn19 is disabled. The names must match the controls of Tform49; a
    // control added to that window is not covered until it is listed here.
    all.push_back({.id = QStringLiteral("a_proje"), .place = P::BaseDataPanel, .caption = QStringLiteral("&معرفي پروژه ها"), .command = C::OpenWindow, .target = QStringLiteral("Tform49"), .mode = M::Modeless, .gridReadOnly = true, .readOnlyControls = {QStringLiteral("DBEdit6"), QStringLiteral("DBEdit4"), QStringLiteral("DBEdit5"), QStringLiteral("DBEdit7")}, .disabledControls = {QStringLiteral("BitBtn19")}});
    all.push_back({.id = QStringLiteral("a_peymankar"), .place = P::BaseDataPanel, .caption = QStringLiteral("&نام پيمانكاران"), .command = C::OpenWindow, .target = QStringLiteral("Tform72"), .mode = M::Modeless, .gridReadOnly = true});
    // Both outcomes open a window: "kelmut" and "vorn" get Tform73, any other edition id gets
    // Tform136. The request does not depend on that choice, so whatever is set in this row reaches
    // either window. At present it holds gridReadOnly false and no control lists.
    all.push_back({.id = QStringLiteral("a_sherkat"), .place = P::BaseDataPanel, .caption = QStringLiteral("&نام شركتها"), .command = C::OpenWindow, .target = QStringLiteral("Tform136"), .mode = M::Modeless, .access = A::EditionTarget, .editions = {QStringLiteral("kelmut"), QStringLiteral("vorn")}, .editionTarget = QStringLiteral("Tform73")});
    all.push_back({.id = QStringLiteral("a_nazer"), .place = P::BaseDataPanel, .caption = QStringLiteral("&نام ناظرين"), .command = C::OpenWindow, .target = QStringLiteral("Tform74"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_vaziyat"), .place = P::BaseDataPanel, .caption = QStringLiteral("&وضعيت پروژه"), .command = C::OpenWindow, .target = QStringLiteral("Tform7"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_nahve_ajra"), .place = P::BaseDataPanel, .caption = QStringLiteral("&نحوه اجراي پيمان"), .command = C::OpenWindow, .target = QStringLiteral("Tform75"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("a_noe_vagozari"), .place = P::BaseDataPanel, .caption = QStringLiteral("&نوع واگذاري پروژه"), .command = C::OpenWindow, .target = QStringLiteral("Tform76"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("Action12"), .place = P::BaseDataPanel, .caption = QStringLiteral("اسناد خزانه"), .command = C::OpenWindow, .target = QStringLiteral("Tform156"), .mode = M::Modeless, .gridReadOnly = true});
    all.push_back({.id = QStringLiteral("v_tozie"), .place = P::DataEntryPanel, .caption = QStringLiteral("توزيع اعتبار بريز پروژه"), .command = C::OpenWindow, .target = QStringLiteral("TForm67"), .mode = M::Modeless});
    // A hidden row is still part of the table: navigationEntriesAt returns it and
    // findNavigationEntry finds it. Code that builds the panel therefore has to look at the hidden
    // flag itself.
    all.push_back({.id = QStringLiteral("a_m_tarh"), .place = P::DataEntryPanel, .caption = QStringLiteral("ثبت موافقتنامه طرح"), .command = C::OpenWindow, .target = QStringLiteral("Tform50"), .mode = M::Modeless, .hidden = true});
    // The check on the sign-in name belongs to this parent entry. MenuItem1 and N22 below have no
    // access rule of their own, so code that opens one of them by another way than this menu would
    // meet no check from the table.
    all.push_back({.id = QStringLiteral("a_m_proje"), .place = P::DataEntryPanel, .caption = QStringLiteral("ثبت موافقتنامه پروژه"), .command = C::PopUp, .mode = M::PopUp, .access = A::NamedUsers, .popUpX = 735, .popUpY = 242});
    // The parent text must equal the id of the row above exactly. With a misspelt parent the row
    // would drop out of both lookups: navigationChildren would not match it, and
    // navigationEntriesAt skips rows whose parent is not empty.
    all.push_back({.id = QStringLiteral("MenuItem1"), .parent = QStringLiteral("a_m_proje"), .place = P::PopUp, .caption = QStringLiteral("&بدون ستون پرداختي"), .command = C::OpenWindow, .target = QStringLiteral("Tform51"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N22"), .parent = QStringLiteral("a_m_proje"), .place = P::PopUp, .caption = QStringLiteral("&با ستون پرداختي"), .command = C::OpenWindow, .target = QStringLiteral("Tform131"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("a_sabt_gharardad"), .place = P::DataEntryPanel, .caption = QStringLiteral("ثبت قراردادها"), .command = C::OpenWindow, .target = QStringLiteral("TForm42"), .mode = M::Modal});
    // The table name is the same as in Action4, yet it means a table of this row's own target
    // TForm53. Names of tables and controls are only meaningful together with the target of their
    // row.
    all.push_back({.id = QStringLiteral("v_sabt"), .place = P::DataEntryPanel, .caption = QStringLiteral("ثبت هزينه"), .command = C::OpenWindow, .target = QStringLiteral("TForm53"), .mode = M::Modeless, .access = A::ReadOnlyByRights, .rightsVariant = RightsVariant::ReadOnlyOpening, .right = Right::Insert, .readOnlyTable = QStringLiteral("ADOTable1")});
    // Button65 is hidden for every user, since the row has no access rule. The name goes out under
    // hiddenControls in the request, and it is up to TForm85 to apply it before it shows.
    all.push_back({.id = QStringLiteral("v_rokesh_peymani"), .place = P::DataEntryPanel, .caption = QStringLiteral("روكش حواله پيماني"), .command = C::OpenWindow, .target = QStringLiteral("TForm85"), .mode = M::Modeless, .hiddenControls = {QStringLiteral("Button65")}});
    all.push_back({.id = QStringLiteral("v_rokesh_amani"), .place = P::DataEntryPanel, .caption = QStringLiteral("روكش حواله اماني"), .command = C::OpenWindow, .target = QStringLiteral("TForm86"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("v_rokesh_movaghat"), .place = P::DataEntryPanel, .caption = QStringLiteral("روكش حواله موقت"), .command = C::OpenWindow, .target = QStringLiteral("TForm87"), .mode = M::Modeless});
    // The number at the front of the report captions is plain text. Moving, hiding or adding a row
    // does not renumber the others, so the captions have to be edited along with the order.
    all.push_back({.id = QStringLiteral("r1"), .place = P::ReportsPanel, .caption = QStringLiteral("1- نماينده جذب منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm27"), .mode = M::Modeless});
    // The two -1 values equal the defaults and ask for the menu at the mouse position. They must
    // be set as a pair: every row with a fixed point gives both coordinates.
    all.push_back({.id = QStringLiteral("r2"), .place = P::ReportsPanel, .caption = QStringLiteral("2- جذب طرح در يك منبع"), .command = C::PopUp, .mode = M::PopUp, .popUpX = -1, .popUpY = -1});
    all.push_back({.id = QStringLiteral("N92"), .parent = QStringLiteral("r2"), .place = P::PopUp, .caption = QStringLiteral("&وضعیت طرح در منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm28"), .mode = M::Modeless});
    // Children of one menu may open differently: N92 leaves its window open beside the main
    // window, while this one makes the main window wait. The mode comes from the child's row, not
    // from r2.
    all.push_back({.id = QStringLiteral("N94"), .parent = QStringLiteral("r2"), .place = P::PopUp, .caption = QStringLiteral("&گزارش به تفکیک اسناد"), .command = C::OpenWindow, .target = QStringLiteral("TForm158"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("r3"), .place = P::ReportsPanel, .caption = QStringLiteral("3- جذب طرح در كل منابع"), .command = C::OpenWindow, .target = QStringLiteral("TForm29"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("r4"), .place = P::ReportsPanel, .caption = QStringLiteral("4- جذب پروژه در يك منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm30"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("r5"), .place = P::ReportsPanel, .caption = QStringLiteral("5- پروژه بريز طرح و منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm31"), .mode = M::Modeless});
    // The fixed point 625,320 is in screen coordinates, so it does not follow the main window when
    // that is moved or resized.
    all.push_back({.id = QStringLiteral("r6"), .place = P::ReportsPanel, .caption = QStringLiteral("6- جذب پروژه هاي طرح"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 625, .popUpY = 320});
    all.push_back({.id = QStringLiteral("MenuItem5"), .parent = QStringLiteral("r6"), .place = P::PopUp, .caption = QStringLiteral("&Excel بصورت سنواتي خروجي در "), .command = C::OpenWindow, .target = QStringLiteral("TForm108"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("MenuItem7"), .parent = QStringLiteral("r6"), .place = P::PopUp, .caption = QStringLiteral("&بصورت جاري"), .command = C::OpenWindow, .target = QStringLiteral("TForm32"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("r7"), .place = P::ReportsPanel, .caption = QStringLiteral("7- پروژه بريز شهرستان"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 600, .popUpY = 350});
    all.push_back({.id = QStringLiteral("MenuItem8"), .parent = QStringLiteral("r7"), .place = P::PopUp, .caption = QStringLiteral("&پروژه بريز شهرستان"), .command = C::OpenWindow, .target = QStringLiteral("TForm71"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("MenuItem10"), .parent = QStringLiteral("r7"), .place = P::PopUp, .caption = QStringLiteral("&نماينده شهرستانها براساس مانده"), .command = C::OpenWindow, .target = QStringLiteral("TForm129"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N77"), .parent = QStringLiteral("r7"), .place = P::PopUp, .caption = QStringLiteral("&نماينده شهرستانها براساس مانده - منبعي "), .command = C::OpenWindow, .target = QStringLiteral("TForm149"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("r8"), .place = P::ReportsPanel, .caption = QStringLiteral("8- بيلان كار"), .command = C::OpenWindow, .target = QStringLiteral("TForm40"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("r9"), .place = P::ReportsPanel, .caption = QStringLiteral("9- تنخواه و تسويه تنخواه"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 825, .popUpY = 448});
    all.push_back({.id = QStringLiteral("N62"), .parent = QStringLiteral("r9"), .place = P::PopUp, .caption = QStringLiteral("&بصورت جاری"), .command = C::OpenWindow, .target = QStringLiteral("TForm41"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N64"), .parent = QStringLiteral("r9"), .place = P::PopUp, .caption = QStringLiteral("&مانده پیش پرداخت"), .command = C::OpenWindow, .target = QStringLiteral("TForm133"), .mode = M::Modal});
    // This menu has more than one level: r10 holds N42, which in turn holds N891.
    // navigationChildren returns direct children only, so a builder has to call it again for each
    // child whose command is PopUp.
    all.push_back({.id = QStringLiteral("r10"), .place = P::ReportsPanel, .caption = QStringLiteral("10- جذب بريز فصل"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 625, .popUpY = 448});
    all.push_back({.id = QStringLiteral("E1"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("1-&نماينده پروژه بريز منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm104"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N34"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("2-&نماينده طرح بريز منبع"), .command = C::OpenWindow, .target = QStringLiteral("TForm115"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N24"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("3-&نماينده جذب بريز فصل"), .command = C::OpenWindow, .target = QStringLiteral("TForm69"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N29"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("4-&وضعيت پروژه ها به فصل"), .command = C::OpenWindow, .target = QStringLiteral("TForm107"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N26"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("5-&ريز فصول منابع اعتباري يك طرح"), .command = C::OpenWindow, .target = QStringLiteral("TForm96"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N40"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("6-&قرادادهاي تحويل موقت"), .command = C::OpenWindow, .target = QStringLiteral("TForm117"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N48"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("7-&قراردادهاي تحويل قطعي"), .command = C::OpenWindow, .target = QStringLiteral("TForm121"), .mode = M::Modeless});
    // Place and command both say PopUp but mean different things: the place puts the row inside
    // the menu of r10, the command makes it open a menu of its own. No screen point is given, so
    // popUpX and popUpY keep -1.
    all.push_back({.id = QStringLiteral("N42"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("8-&ريز پرداختي قرارداهاي قطعي"), .command = C::PopUp, .mode = M::PopUp});
    // The year rows show similar captions in two menus, for example year 89 here and again under
    // N50. Only the id tells them apart, N891 against N892, and so the id rather than the caption
    // has to be used to find one.
    all.push_back({.id = QStringLiteral("N891"), .parent = QStringLiteral("N42"), .place = P::PopUp, .caption = QStringLiteral("سال 89"), .command = C::OpenWindow, .target = QStringLiteral("TForm118"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N881"), .parent = QStringLiteral("N42"), .place = P::PopUp, .caption = QStringLiteral("سال88"), .command = C::OpenWindow, .target = QStringLiteral("TForm119"), .mode = M::Modeless});
    all.push_back({.id = QStringLiteral("N871"), .parent = QStringLiteral("N42"), .place = P::PopUp, .caption = QStringLiteral("سال87"), .command = C::OpenWindow, .target = QStringLiteral("TForm120"), .mode = M::Modeless});
    // Same shape as N42, but the windows of its three children are opened modally, while those of
    // N42 are modeless.
    all.push_back({.id = QStringLiteral("N50"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral("9-&پيش پرداخت جاري و سنواتي"), .command = C::PopUp, .mode = M::PopUp});
    all.push_back({.id = QStringLiteral("N892"), .parent = QStringLiteral("N50"), .place = P::PopUp, .caption = QStringLiteral("سال 89"), .command = C::OpenWindow, .target = QStringLiteral("TForm124"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N882"), .parent = QStringLiteral("N50"), .place = P::PopUp, .caption = QStringLiteral("سال 88"), .command = C::OpenWindow, .target = QStringLiteral("TForm125"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N872"), .parent = QStringLiteral("N50"), .place = P::PopUp, .caption = QStringLiteral("سال 87"), .command = C::OpenWindow, .target = QStringLiteral("TForm126"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N59"), .parent = QStringLiteral("r10"), .place = P::PopUp, .caption = QStringLiteral(""), .command = C::OpenWindow, .target = QStringLiteral("TForm145"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("r11"), .place = P::ReportsPanel, .caption = QStringLiteral("11- جذب ارسالي به خزانه"), .command = C::OpenWindow, .target = QStringLiteral("TForm79"), .mode = M::Modeless});
    // This hidden row and r_seporde below both start their caption with 12. Only r_seporde is
    // shown, so the user sees an unbroken count; showing r12 again would mean renumbering the rows
    // after it.
    all.push_back({.id = QStringLiteral("r12"), .place = P::ReportsPanel, .caption = QStringLiteral("12- گزارش كدهاي هزينه"), .command = C::OpenWindow, .target = QStringLiteral("TForm95"), .mode = M::Modeless, .hidden = true});
    all.push_back({.id = QStringLiteral("r_seporde"), .place = P::ReportsPanel, .caption = QStringLiteral("12- برگ استرداد سپرده"), .command = C::OpenWindow, .target = QStringLiteral("TForm101"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("r_mojodi_jensi"), .place = P::ReportsPanel, .caption = QStringLiteral("13- حساب موجودي جنسي"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 665, .popUpY = 540});
    // This row and N38 share the target TForm105 and differ in the button that is fired, Button1
    // here and Button6 there. The button name is not part of navigationRequest, so the caller has
    // to read fireButton from the entry. pleaseWaitFirst asks for the notice before that work, as
    // the window itself is not shown.
    all.push_back({.id = QStringLiteral("N35"), .parent = QStringLiteral("r_mojodi_jensi"), .place = P::PopUp, .caption = QStringLiteral("&تمامي پروژه ها"), .command = C::OpenWindow, .target = QStringLiteral("TForm105"), .mode = M::FireButton, .fireButton = QStringLiteral("Button1"), .pleaseWaitFirst = true});
    all.push_back({.id = QStringLiteral("N38"), .parent = QStringLiteral("r_mojodi_jensi"), .place = P::PopUp, .caption = QStringLiteral("&پروژه هاي مانده دار"), .command = C::OpenWindow, .target = QStringLiteral("TForm105"), .mode = M::FireButton, .fireButton = QStringLiteral("Button6"), .pleaseWaitFirst = true});
    all.push_back({.id = QStringLiteral("darkhast_vajh"), .place = P::ReportsPanel, .caption = QStringLiteral("14- درخواست وچه از خزانه"), .command = C::OpenWindow, .target = QStringLiteral("TForm110"), .mode = M::Modeless});
    // Here the ampersand stands before the number, so Qt takes the digit 1 as the mnemonic. In
    // children such as "1-&" it stands after the number, and the first letter of the text becomes
    // the mnemonic.
    all.push_back({.id = QStringLiteral("Action11"), .place = P::ReportsPanel, .caption = QStringLiteral("&15-گزاراشات متفرقه"), .command = C::PopUp, .mode = M::PopUp, .popUpX = 825, .popUpY = 548});
    all.push_back({.id = QStringLiteral("MenuItem14"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("1-&ارزش افزوده به تفكيك قرارداد"), .command = C::OpenWindow, .target = QStringLiteral("TForm135"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("MenuItem16"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("2-&صورت پرداخت قراردادها"), .command = C::OpenWindow, .target = QStringLiteral("TForm140"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N55"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("3-&صورت پرداخت قراردادهاي شركت خاص"), .command = C::OpenWindow, .target = QStringLiteral("TForm141"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N57"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("4-&صورت ريز بيمه شركت خاص"), .command = C::OpenWindow, .target = QStringLiteral("TForm143"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N61"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("5-&مانده از قرارداد پروژه ها"), .command = C::OpenWindow, .target = QStringLiteral("TForm145"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N67"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("6-&قراردادهاي تحويل موقت كه قطعي اراده ندادند"), .command = C::OpenWindow, .target = QStringLiteral("TForm147"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N79"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("7-&قراردادهاي تحويل موقت كه بدهي پيش پرداخت دارند"), .command = C::PopUp, .mode = M::PopUp});
    // One window serves two sort orders. This row yields the values map Edit1 -> "1" and N88
    // yields Edit1 -> "2", both for TForm150, which receives the text before it shows. Without
    // valueControl the number would not be sent at all.
    all.push_back({.id = QStringLiteral("N87"), .parent = QStringLiteral("N79"), .place = P::PopUp, .caption = QStringLiteral("&مرتب سازی براساس - قرارداد"), .command = C::OpenWindow, .target = QStringLiteral("TForm150"), .mode = M::Modal, .valueControl = QStringLiteral("Edit1"), .value = QStringLiteral("1")});
    all.push_back({.id = QStringLiteral("N88"), .parent = QStringLiteral("N79"), .place = P::PopUp, .caption = QStringLiteral("&مرتب سازی براساس - شرکت"), .command = C::OpenWindow, .target = QStringLiteral("TForm150"), .mode = M::Modal, .valueControl = QStringLiteral("Edit1"), .value = QStringLiteral("2")});
    // This row and the next two remain visible but disabled, which keeps the numbers 8 to 10 in
    // the menu without a gap. They name no target, so there is no window whose registration could
    // bring them to life.
    all.push_back({.id = QStringLiteral("N481"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("8-&ليست قراردادهاي ماده 48"), .command = C::ComputedContractList, .mode = M::None, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("N461"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("9-&ليست قراردادهاي ماده 46"), .command = C::ComputedContractList, .mode = M::None, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("N482"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("10-&ليست قراردادهاي ماده 48 - تبديل اكسل"), .command = C::ComputedContractList, .mode = M::None, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("N76"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("11-&ليست مقاطع كار"), .command = C::OpenWindow, .target = QStringLiteral("TForm148"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N81"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("12-&گزارش تلفيقي با رسيدگي نهايي"), .command = C::OpenWindow, .target = QStringLiteral("TForm151"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N83"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("13-&مانده اعتبار و تخصیص تخریب و باسازی و بهسازی لرزه ای"), .command = C::OpenWindow, .target = QStringLiteral("TForm152"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N141"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("&14- اعتبار و پرداختی فصل امانی پیمانی"), .command = C::OpenWindow, .target = QStringLiteral("TForm153"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N151"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("15- لیست پرداخت های شرکت در بازه زمانی خاص"), .command = C::OpenWindow, .target = QStringLiteral("TForm154"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N161"), .parent = QStringLiteral("Action11"), .place = P::PopUp, .caption = QStringLiteral("&16- گزارش شرکت در مناقصه"), .command = C::OpenWindow, .target = QStringLiteral("TForm159"), .mode = M::Modal});
    // Holds the F9 key for the search window. The window menu's wm_search points to this row
    // through reuses, so a new id here has to be carried over there.
    all.push_back({.id = QStringLiteral("t_serch"), .place = P::FacilitiesPanel, .caption = QStringLiteral("جستجو اطلاعات"), .command = C::OpenWindow, .target = QStringLiteral("TForm39"), .mode = M::Modal, .shortcut = QStringLiteral("F9")});
    all.push_back({.id = QStringLiteral("Action9"), .place = P::FacilitiesPanel, .caption = QStringLiteral("پروژه هاي فاقد موافقتنامه"), .command = C::OpenWindow, .target = QStringLiteral("TForm112"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("t_karbar"), .place = P::FacilitiesPanel, .caption = QStringLiteral("معرفي كاربران"), .command = C::PasswordChange, .mode = M::None});
    // Opens the same window as "network" on the quick bar, and wm_network_users refers to it by
    // id. The quick bar row is separate: a change of target or mode here does not reach it.
    all.push_back({.id = QStringLiteral("t_karbaran_shabake"), .place = P::FacilitiesPanel, .caption = QStringLiteral("كاربران شبكه"), .command = C::OpenWindow, .target = QStringLiteral("TForm19"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("t_message"), .place = P::FacilitiesPanel, .caption = QStringLiteral("ارسال پيام"), .command = C::OpenWindow, .target = QStringLiteral("TForm20"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("t_pic"), .place = P::FacilitiesPanel, .caption = QStringLiteral("تصوير پس زمينه"), .command = C::OpenWindow, .target = QStringLiteral("TForm60"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("t_sazmandehi"), .place = P::FacilitiesPanel, .caption = QStringLiteral("سازماندهي اطلاعات"), .command = C::OpenWindow, .target = QStringLiteral("TForm62"), .mode = M::Modal});
    // The change menu is checked in two steps. The Common variant is tested on Insert before the
    // menu opens, then MenuItem3 and MenuItem4 each test Insert again with the ExactTrue variant
    // before their window. A user needs to pass both, so dropping the rule from a child would
    // leave only the first test.
    all.push_back({.id = QStringLiteral("t_taghir"), .place = P::FacilitiesPanel, .caption = QStringLiteral("تغيير اطلاعات"), .command = C::PopUp, .mode = M::PopUp, .access = A::RightsTest, .rightsVariant = RightsVariant::Common, .right = Right::Insert, .popUpX = 735, .popUpY = 398});
    all.push_back({.id = QStringLiteral("MenuItem3"), .parent = QStringLiteral("t_taghir"), .place = P::PopUp, .caption = QStringLiteral("&طرح ها"), .command = C::OpenWindow, .target = QStringLiteral("TForm55"), .mode = M::Modal, .access = A::RightsTest, .rightsVariant = RightsVariant::ExactTrue, .right = Right::Insert});
    all.push_back({.id = QStringLiteral("MenuItem4"), .parent = QStringLiteral("t_taghir"), .place = P::PopUp, .caption = QStringLiteral("&پروژه ها"), .command = C::OpenWindow, .target = QStringLiteral("TForm134"), .mode = M::Modal, .access = A::RightsTest, .rightsVariant = RightsVariant::ExactTrue, .right = Right::Insert});
    all.push_back({.id = QStringLiteral("t_masolin"), .place = P::FacilitiesPanel, .caption = QStringLiteral("مشخصات مسئولين"), .command = C::OpenWindow, .target = QStringLiteral("TForm23"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("menu"), .place = P::FacilitiesPanel, .caption = QStringLiteral("&تغيير منو"), .command = C::ThemeMenu, .mode = M::PopUp, .popUpX = 720, .popUpY = 475});
    all.push_back({.id = QStringLiteral("r_system"), .place = P::HelpPanel, .caption = QStringLiteral("مشخصات سيستم"), .command = C::OpenWindow, .target = QStringLiteral("TForm24"), .mode = M::Modal});
    // Nothing goes together with alwaysDisabled in each row that uses it, so the entry can be seen
    // but never offers a click without effect.
    all.push_back({.id = QStringLiteral("r_help"), .place = P::HelpPanel, .caption = QStringLiteral("راهنماي برنامه"), .command = C::Nothing, .mode = M::None, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("r_about"), .place = P::HelpPanel, .caption = QStringLiteral("درباره برنامه"), .command = C::OpenWindow, .target = QStringLiteral("TForm25"), .mode = M::Modal, .shortcut = QStringLiteral("F1")});
    // Leads to the same window TForm31 as r5 in the reports panel, but modally, whereas r5 leaves
    // it open. Rows of this place are top level and are found through navigationEntriesAt, since
    // they have no parent.
    all.push_back({.id = QStringLiteral("N74"), .place = P::TopBandPicture, .caption = QStringLiteral("استاني"), .command = C::OpenWindow, .target = QStringLiteral("TForm31"), .mode = M::Modal});
    all.push_back({.id = QStringLiteral("N75"), .place = P::TopBandPicture, .caption = QStringLiteral("ابلاغي"), .command = C::OpenWindow, .target = QStringLiteral("TForm68"), .mode = M::Modal});
    // The exit panel is not hidden in the reduced menu, so this row and the two after it remain
    // available to users whose other panels are taken away.
    all.push_back({.id = QStringLiteral("kh_user"), .place = P::ExitPanel, .caption = QStringLiteral("كاربر جديد"), .command = C::SignInAnew, .mode = M::None});
    all.push_back({.id = QStringLiteral("kh_stanby"), .place = P::ExitPanel, .caption = QStringLiteral("خاموشي موقت"), .command = C::StandBy, .mode = M::None});
    all.push_back({.id = QStringLiteral("kh_off"), .place = P::ExitPanel, .caption = QStringLiteral("خارج از برنامه"), .command = C::Exit, .mode = M::None, .shortcut = QStringLiteral("Esc")});
    // The theme number is kept as text and has to be a whole number, since MainWindow::chooseTheme
    // takes an int: "1" here up to "5" for bej. The mode stays None because no window is opened.
    all.push_back({.id = QStringLiteral("skay"), .place = P::ThemeMenu, .caption = QStringLiteral("&آبي آسماني"), .command = C::SetTheme, .value = QStringLiteral("1")});
    all.push_back({.id = QStringLiteral("silver"), .place = P::ThemeMenu, .caption = QStringLiteral("&طوسي"), .command = C::SetTheme, .value = QStringLiteral("2")});
    all.push_back({.id = QStringLiteral("firoze"), .place = P::ThemeMenu, .caption = QStringLiteral("&فيروزه اي"), .command = C::SetTheme, .value = QStringLiteral("3")});
    all.push_back({.id = QStringLiteral("ghahvei"), .place = P::ThemeMenu, .caption = QStringLiteral("&قهوه اي"), .command = C::SetTheme, .value = QStringLiteral("4")});
    all.push_back({.id = QStringLiteral("bej"), .place = P::ThemeMenu, .caption = QStringLiteral("&بژ"), .command = C::SetTheme, .value = QStringLiteral("5")});
    // The window's own menu mixes top-level rows, which have an empty parent and the place
    // WindowMenu, with rows inside its two submenus, which have the place PopUp and name
    // wm_toolbox or wm_network.
    all.push_back({.id = QStringLiteral("wm_toolbox"), .place = P::WindowMenu, .caption = QStringLiteral("&جعبه ابزار"), .command = C::PopUp, .mode = M::PopUp});
    all.push_back({.id = QStringLiteral("wm_calculator"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .caption = QStringLiteral("ماشين حساب"), .command = C::Nothing, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("wm_phone_book"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .caption = QStringLiteral("دفترچه تلفن"), .command = C::Nothing, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("wm_printer_setup"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .caption = QStringLiteral("نصب چاپگر"), .command = C::Nothing, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("wm_chart"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .caption = QStringLiteral("نمودار"), .command = C::Nothing, .alwaysDisabled = true});
    // A Reuse row names an existing entry instead of repeating its command, so the stand-by
    // command is defined once, in kh_stanby. The id in reuses must exist in the table, as
    // findNavigationEntry gives nullptr for an unknown one. No caption is set here, so none can be
    // read from this row itself.
    all.push_back({.id = QStringLiteral("wm_stand_by"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .command = C::Reuse, .reuses = QStringLiteral("kh_stanby")});
    all.push_back({.id = QStringLiteral("wm_monitor_off"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .caption = QStringLiteral("Turn Off Monitor"), .command = C::Nothing, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("wm_search"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .command = C::Reuse, .reuses = QStringLiteral("t_serch")});
    all.push_back({.id = QStringLiteral("wm_send_message"), .parent = QStringLiteral("wm_toolbox"), .place = P::PopUp, .command = C::Reuse, .reuses = QStringLiteral("t_message")});
    all.push_back({.id = QStringLiteral("wm_network"), .place = P::WindowMenu, .caption = QStringLiteral("&مديريت شبكه"), .command = C::PopUp, .mode = M::PopUp});
    all.push_back({.id = QStringLiteral("wm_network_users"), .parent = QStringLiteral("wm_network"), .place = P::PopUp, .command = C::Reuse, .reuses = QStringLiteral("t_karbaran_shabake")});
    all.push_back({.id = QStringLiteral("wm_disconnect_user"), .parent = QStringLiteral("wm_network"), .place = P::PopUp, .caption = QStringLiteral("قطع اتصال كاربر دلخواه"), .command = C::Nothing, .alwaysDisabled = true});
    // The third way to TForm60, after Action3 and t_pic. It follows t_pic when that row changes,
    // while Action3 has its own copy of target and mode.
    all.push_back({.id = QStringLiteral("wm_picture"), .place = P::WindowMenu, .command = C::Reuse, .reuses = QStringLiteral("t_pic")});
    // Unlike most Reuse rows this one brings its own caption, with a mnemonic that t_sazmandehi
    // lacks. Code that handles Reuse therefore cannot assume that the caption is empty.
    all.push_back({.id = QStringLiteral("wm_organise"), .place = P::WindowMenu, .caption = QStringLiteral("&سازماندهی"), .command = C::Reuse, .reuses = QStringLiteral("t_sazmandehi")});
    all.push_back({.id = QStringLiteral("N13"), .place = P::WindowMenu, .caption = QStringLiteral("&کوچک نمايي"), .command = C::Minimise});
    // The row sets no access rule, so the restriction to the administrator that main_window.h
    // states for the upgrade has to come from the code behind the command, not from this table.
    all.push_back({.id = QStringLiteral("N91"), .place = P::WindowMenu, .caption = QStringLiteral("&ایجاد فیلد"), .command = C::SchemaUpgrade});
    all.push_back({.id = QStringLiteral("wm_help"), .place = P::WindowMenu, .caption = QStringLiteral("&راهنما"), .command = C::Nothing, .alwaysDisabled = true});
    all.push_back({.id = QStringLiteral("wm_about"), .place = P::WindowMenu, .command = C::Reuse, .reuses = QStringLiteral("r_about")});
    // Points to kh_off rather than to Action10. Both lead to the exit question, but kh_off is the
    // row that holds Esc.
    all.push_back({.id = QStringLiteral("wm_exit"), .place = P::WindowMenu, .command = C::Reuse, .reuses = QStringLiteral("kh_off")});
    // The only row of the ribbon menu. Its mnemonic is the Latin letter Z in brackets at the end,
    // and its command is that of r_about, which also holds F1.
    all.push_back({.id = QStringLiteral("ribbon_about"), .place = P::RibbonMenu, .caption = QStringLiteral("درباره برنامه(&Z)"), .command = C::Reuse, .reuses = QStringLiteral("r_about")});
    return all;
}

// Lists the panels from first to last; the numbers in the object names do not give the order,
// which runs 1, 6, 2, 4, 5, 3. The place ties a panel to its rows: CategoryPanel6 has
// DataEntryPanel, and navigationEntriesAt for that place returns v_tozie and the rows after it.
// The last value hides panels 1, 6 and 4 in the reduced menu, leaving reports, help and exit.
std::vector<CategoryPanelInfo> buildPanels()
{
    return {
        {QStringLiteral("CategoryPanel1"), QStringLiteral("اطلاعات اوليه"), NavigationPlace::BaseDataPanel, true},
        {QStringLiteral("CategoryPanel6"), QStringLiteral("ورود اطلاعات"), NavigationPlace::DataEntryPanel, true},
        {QStringLiteral("CategoryPanel2"), QStringLiteral("گزارشات"), NavigationPlace::ReportsPanel, false},
        {QStringLiteral("CategoryPanel4"), QStringLiteral("تسهيلات"), NavigationPlace::FacilitiesPanel, true},
        {QStringLiteral("CategoryPanel5"), QStringLiteral("راهنماي برنامه"), NavigationPlace::HelpPanel, false},
        {QStringLiteral("CategoryPanel3"), QStringLiteral("خروج از برنامه"), NavigationPlace::ExitPanel, false},
    };
}

} // namespace

const std::vector<NavigationEntry> &navigationEntries()
{
    // Built at the first call and kept until the program ends; C++ makes this first initialisation
    // happen once even if threads race for it. Pointers from the lookups rely on this vector never
    // being rebuilt or resized, which const ensures for callers. Returning a copy instead would
    // leave those pointers dangling.
    static const std::vector<NavigationEntry> entries = buildNavigation();
    return entries;
}

const std::vector<CategoryPanelInfo> &categoryPanels()
{
    // Kept in the same way as the entries, but apart from them, so the panels can be read without
    // building the navigation rows first.
    static const std::vector<CategoryPanelInfo> panels = buildPanels();
    return panels;
}

} // namespace vartash::frame
