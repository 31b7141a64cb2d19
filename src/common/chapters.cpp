/*
 * Keeps the fixed table of expense chapters and finds a chapter by its code. chapters() owns the
 * one list and findChapter() walks that same list, so a pointer it returns stays valid as long as
 * the list does and is not the caller's to delete.
 */
#include "common/chapters.h"

namespace vartash {

const QList<Chapter> &chapters() {
    // Built on the first call and shared by later ones; it is const, so callers cannot alter it.
    // 40100 and 50100 carry the same titles, so tell chapters apart by code or slot, not by title.
    static const QList<Chapter> list = {
        {1, QStringLiteral("10100"), QStringLiteral("مطالعه براي احداث ساختمان و مستحدثات"),
         QStringLiteral("مطالعه براي احداث ساختمان و مستحدثات"), QStringLiteral("اول")},
        {2, QStringLiteral("10200"), QStringLiteral("ساير اعتبار ساختماني و مستحدثات پيماني"),
         QStringLiteral("ساير اعتبار ساختماني و  مستحدثات پيماني"), QStringLiteral("اول")},
        {3, QStringLiteral("10300"), QStringLiteral("ساير اعتبار ساختماني و مستحدثات اماني"),
         QStringLiteral("ساير اعتبار ساختماني و مستحدثات اماني"), QStringLiteral("اول")},
        {4, QStringLiteral("20100"), QStringLiteral("ماشين آلات و تجهيزات"), QStringLiteral("ماشين آلات و تجهيزات"),
         QStringLiteral("دوم")},
        {5, QStringLiteral("30100"), QStringLiteral("ساير دارائيهاي ثابت"), QStringLiteral("ساير دارائيهاي ثابت"),
         QStringLiteral("سوم")},
        {6, QStringLiteral("40100"), QStringLiteral("افزايش موجودي انبار و اقلام گرانبها"),
         QStringLiteral(" افزايش موجودي انبار و اقلام گرانبها"), QStringLiteral("")},
        {7, QStringLiteral("50100"), QStringLiteral("افزايش موجودي انبار و اقلام گرانبها"),
         QStringLiteral(" افزايش موجودي انبار و اقلام گرانبها"), QStringLiteral("")},
        {8, QStringLiteral("60100"), QStringLiteral("زمين"), QStringLiteral("زمين"), QStringLiteral("ششم")},
        {9, QStringLiteral("70100"), QStringLiteral("حق الزحمه كاركنان طرح"), QStringLiteral("حق الزحمه کارکنان طرح"),
         QStringLiteral("هفتم")},
        {10, QStringLiteral("70200"), QStringLiteral("ساير دارائيهاي توليد نشده"),
         QStringLiteral("ساير دارائيهاي توليد نشده"), QStringLiteral("هفتم")},
    };
    return list;
}

const Chapter *findChapter(const QString &code) {
    // Stops at the first equal code, so codes must stay unique in the list.
    for (const Chapter &chapter : chapters()) {
        if (chapter.code == code) return &chapter;
    }
    return nullptr;
}

} // namespace vartash
