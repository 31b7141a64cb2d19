/*
 * Reduces names to one matched form through a table indexed by UTF-16 code unit. foldOf states the
 * rule, buildTable runs it once over the basic plane, and nameAsMatched walks a text through the
 * result. Both the search and the row index of OneRowPerName rest on that form, so a change to
 * foldOf moves them together.
 */
#include "common/name_fold.h"

#include <QChar>

#include <memory>

namespace vartash {

namespace {

// The rule, character by character.
char32_t foldOf(char16_t u) {
    if (u >= 0x06F0 && u <= 0x06F9) return U'0' + (u - 0x06F0);
    if (u >= 0x0660 && u <= 0x0669) return U'0' + (u - 0x0660);
    if (u == 0x064A || u == 0x0649) return 0x06CC;
    if (u == 0x0643) return 0x06A9;
    // Unicode classes the tatweel as a modifier letter, so the category test below would keep it.
    if (u == 0x0640) return kNameFoldDropped;
    const QChar::Category category = QChar::category(char32_t(u));
    if (category == QChar::Separator_Space || category == QChar::Other_Format) return kNameFoldDropped;
    return kNameFoldKept;
}

std::unique_ptr<NameFoldTable> buildTable() {
    auto table = std::make_unique<NameFoldTable>();
    // The counter is wider than 16 bits because a char16_t would wrap after 0xFFFF and never end
    // the loop.
    for (char32_t u = 0; u <= 0xFFFF; ++u)
        (*table)[u] = (u >= 0xD800 && u <= 0xDFFF) ? kNameFoldKept : foldOf(char16_t(u));
    return table;
}

} // namespace

const NameFoldTable &nameFoldTable() {
    static const std::unique_ptr<NameFoldTable> table = buildTable();
    return *table;
}

QString nameAsMatched(QStringView name) {
    const NameFoldTable &folds = nameFoldTable();
    QString matched;
    // A unit becomes one unit or none, so the input's length is room enough.
    matched.resize(name.size());
    QChar *out = matched.data();
    for (const QChar c : name) {
        const char32_t to = folds[c.unicode()];
        if (to == kNameFoldKept)
            *out++ = c;
        else if (to != kNameFoldDropped)
            *out++ = QChar(char16_t(to));
    }
    matched.truncate(out - matched.constData());
    return matched;
}

bool nameHolds(QStringView text, QStringView wanted) {
    return wanted.isEmpty() || nameAsMatched(text).contains(wanted);
}

// For names A, B, A, A, m_standing becomes 0, 1, 0, 0 and m_twice holds one group: 0, 2, 3. The
// standing row enters its group only when the first repeat turns up.
OneRowPerName::OneRowPerName(const QStringList &namesInOrder) {
    m_standing.reserve(namesInOrder.size());
    QHash<qsizetype, qsizetype> twiceAt; // standing row -> its place in m_twice
    for (qsizetype row = 0; row < namesInOrder.size(); ++row) {
        const QString matched = nameAsMatched(namesInOrder.at(row));
        const auto found = m_rowOf.constFind(matched);
        if (found == m_rowOf.cend()) {
            m_rowOf.insert(matched, row);
            m_standing.append(row);
            continue;
        }
        const qsizetype standing = *found;
        m_standing.append(standing);
        auto at = twiceAt.constFind(standing);
        if (at == twiceAt.cend()) {
            at = twiceAt.insert(standing, m_twice.size());
            m_twice.append(QList<qsizetype>{standing});
        }
        m_twice[*at].append(row);
    }
}

std::optional<qsizetype> OneRowPerName::rowOf(QStringView name) const {
    const auto found = m_rowOf.constFind(nameAsMatched(name));
    if (found == m_rowOf.cend()) return std::nullopt;
    return *found;
}

} // namespace vartash
