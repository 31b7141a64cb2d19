/*
 * Searches the navigation table and turns an entry into what is needed to open its window. The
 * lookups scan the table in row order and hand out pointers into it, which stay valid because the
 * table is built once and is const. For opening, navigationTargetFor picks the window and
 * navigationRequest packs the options.
 */
#include "frame/mainwindow/navigation.h"

#include "ui/window_registry.h"

namespace vartash::frame {

const NavigationEntry *findNavigationEntry(const QString &id) {
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

std::vector<const NavigationEntry *> navigationChildren(const QString &parentId) {
    std::vector<const NavigationEntry *> children;
    for (const NavigationEntry &entry : navigationEntries()) {
        // Without the test for an empty parentId, every top-level entry would match; with it the
        // result is an empty list.
        if (!parentId.isEmpty() && entry.parent == parentId) children.push_back(&entry);
    }
    return children;
}

std::vector<const NavigationEntry *> navigationEntriesAt(NavigationPlace place) {
    std::vector<const NavigationEntry *> entries;
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.parent.isEmpty() && entry.place == place) entries.push_back(&entry);
    }
    return entries;
}

QString navigationTargetFor(const NavigationEntry &entry, const QString &editionId) {
    // Edition ids compare exactly, as the edition file is read.
    switch (entry.access) {
    case AccessRule::EditionOnly:
        // Action8 gives TForm111 under "vorn" and an empty string under an edition that is not in
        // its list.
        return entry.editions.contains(editionId) ? entry.target : QString();
    case AccessRule::EditionTarget:
        return entry.editions.contains(editionId) ? entry.editionTarget : entry.target;
    default:
        return entry.target;
    }
}

QVariantMap navigationRequest(const NavigationEntry &entry, bool tableReadOnly) {
    QVariantMap request;
    request.insert(ui::openkeys::kEntry, entry.id);
    request.insert(ui::openkeys::kGridReadOnly, entry.gridReadOnly);
    // The flag travels only with a table name; for an entry without one the caller's tableReadOnly
    // is dropped.
    if (!entry.readOnlyTable.isEmpty()) {
        request.insert(ui::openkeys::kReadOnlyTable, entry.readOnlyTable);
        request.insert(ui::openkeys::kTableReadOnly, tableReadOnly);
    }
    if (!entry.readOnlyControls.isEmpty()) request.insert(ui::openkeys::kReadOnlyControls, entry.readOnlyControls);
    if (!entry.disabledControls.isEmpty()) request.insert(ui::openkeys::kDisabledControls, entry.disabledControls);
    if (!entry.hiddenControls.isEmpty()) request.insert(ui::openkeys::kHiddenControls, entry.hiddenControls);
    // The theme rows fill value but no valueControl, so their number stays out of the request.
    if (!entry.valueControl.isEmpty()) {
        QVariantMap values;
        values.insert(entry.valueControl, entry.value);
        request.insert(ui::openkeys::kValues, values);
    }
    return request;
}

} // namespace vartash::frame
