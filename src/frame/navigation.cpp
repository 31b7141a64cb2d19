/*
 * Searches the navigation table and prepares a chosen entry for opening. The lookups return
 * pointers to table entries, in table order; navigationTargetFor then picks the target for the
 * edition, and navigationRequest packs the entry's settings into a map for the window to be
 * opened.
 */
#include "frame/navigation.h"

namespace vartash::frame {

const NavigationEntry *findNavigationEntry(const QString &id)
{
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Top-level entries have an empty parent, so without the isEmpty test an empty parentId would
// return them as children.
std::vector<const NavigationEntry *> navigationChildren(const QString &parentId)
{
    std::vector<const NavigationEntry *> children;
    for (const NavigationEntry &entry : navigationEntries()) {
        if (!parentId.isEmpty() && entry.parent == parentId)
            children.push_back(&entry);
    }
    return children;
}

std::vector<const NavigationEntry *> navigationEntriesAt(NavigationPlace place)
{
    std::vector<const NavigationEntry *> entries;
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.parent.isEmpty() && entry.place == place)
            entries.push_back(&entry);
    }
    return entries;
}

// For an entry with editions {"A"}, edition "B" gets an empty target under EditionOnly, but the
// ordinary target under EditionTarget.
QString navigationTargetFor(const NavigationEntry &entry, const QString &editionId)
{
    // Edition ids compare exactly, as the edition file is read.
    switch (entry.access) {
    case AccessRule::EditionOnly:
        return entry.editions.contains(editionId) ? entry.target : QString();
    case AccessRule::EditionTarget:
        return entry.editions.contains(editionId) ? entry.editionTarget : entry.target;
    default:
        return entry.target;
    }
}

// Optional keys are left out when the entry has nothing for them, so a reader must expect them to
// be absent. tableReadOnly is passed on only if the entry names a table.
QVariantMap navigationRequest(const NavigationEntry &entry, bool tableReadOnly)
{
    QVariantMap request;
    request.insert(QStringLiteral("entry"), entry.id);
    request.insert(QStringLiteral("gridReadOnly"), entry.gridReadOnly);
    if (!entry.readOnlyTable.isEmpty()) {
        request.insert(QStringLiteral("readOnlyTable"), entry.readOnlyTable);
        request.insert(QStringLiteral("tableReadOnly"), tableReadOnly);
    }
    if (!entry.readOnlyControls.isEmpty())
        request.insert(QStringLiteral("readOnlyControls"), entry.readOnlyControls);
    if (!entry.disabledControls.isEmpty())
        request.insert(QStringLiteral("disabledControls"), entry.disabledControls);
    if (!entry.hiddenControls.isEmpty())
        request.insert(QStringLiteral("hiddenControls"), entry.hiddenControls);
    // Nested map from control name to value, here with a single pair.
    if (!entry.valueControl.isEmpty()) {
        QVariantMap values;
        values.insert(entry.valueControl, entry.value);
        request.insert(QStringLiteral("values"), values);
    }
    if (!entry.fireButton.isEmpty())
        request.insert(QStringLiteral("fireButton"), entry.fireButton);
    return request;
}

} // namespace vartash::frame
