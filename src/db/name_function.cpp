#include "db/name_function.h"

#include "common/name_fold.h"
#include "db/row_reader.h"

#include <QSqlDriver>
#include <algorithm>
#include <array>
#include <cstring> // memmem
#include <atomic>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace vartash::db {

namespace {

constexpr char32_t kKept = kNameFoldKept;
constexpr char32_t kDropped = kNameFoldDropped;

int utf8Length(char32_t u) {
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

char *writeUtf8(char *out, char32_t u) {
    if (u < 0x80) {
        *out++ = char(u);
    } else if (u < 0x800) {
        *out++ = char(0xC0 | (u >> 6));
        *out++ = char(0x80 | (u & 0x3F));
    } else {
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return out;
}

// The fold of the one rule (common/name_fold.h), checked once for what the walk below relies on: no character
// folds into one whose UTF-8 is longer.
const NameFoldTable &foldTable() {
    static const NameFoldTable &table = []() -> const NameFoldTable & {
        const NameFoldTable &t = nameFoldTable();
        for (char32_t u = 0; u <= 0xFFFF; ++u)
            if (t[u] != kKept && t[u] != kDropped && utf8Length(t[u]) > utf8Length(u))
                qFatal("name matching: U+%04X folds to a longer character", unsigned(u));
        return t;
    }();
    return table;
}

// What nameAsMatched makes of each byte below 0x80, as the fold table says: the byte itself, or nothing.
struct AsciiFolds {
    std::array<bool, 0x80> dropped{};
};

AsciiFolds buildAsciiFolds() {
    AsciiFolds folds;
    const NameFoldTable &table = foldTable();
    for (char32_t u = 0; u < 0x80; ++u) {
        if (table[u] == kKept) continue;
        // An ASCII character folded into another one would need the whole walk: the rule drops some, changes none.
        if (table[u] != kDropped) qFatal("name matching: U+%04X folds to another character", unsigned(u));
        folds.dropped[u] = true;
    }
    return folds;
}

const AsciiFolds &asciiFolds() {
    static const AsciiFolds folds = buildAsciiFolds();
    return folds;
}

// The matched form of a text in SQLite's UTF-8, walked once and written to `out`, which holds at least `size` bytes
// (the table holds no fold that grows a character, so the matched form is never longer than the text): the length
// written, or -1 when nothing in the text folds (`out` is then left as it was, and the text is its own matched
// form).
int foldText(const unsigned char *text, int size, char *out) {
    const NameFoldTable &folds = foldTable();
    const AsciiFolds &ascii = asciiFolds();
    char *written = nullptr; // where the matched form goes on, once something folded
    int kept = 0;            // the start of the run of characters not yet copied
    for (int i = 0; i < size;) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            if (ascii.dropped[c]) {
                if (!written) written = out;
                std::memcpy(written, text + kept, size_t(i - kept));
                written += i - kept;
                kept = i + 1;
            }
            ++i;
            continue;
        }
        int length = 1;
        char32_t u = c;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < size) {
            length = 2;
            u = char32_t(c & 0x1F) << 6 | (text[i + 1] & 0x3F);
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < size) {
            length = 3;
            u = char32_t(c & 0x0F) << 12 | char32_t(text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F);
        } else if (c >= 0xF0) {
            length = std::min(4, size - i);
            u = kKept; // beyond the basic plane nothing folds
        }
        const char32_t to = u < 0x10000 ? folds[u] : kKept;
        // A byte that is no whole character (text that is no valid UTF-8) stays as it is.
        if (to != kKept && (to == kDropped || utf8Length(to) <= length)) {
            if (!written) written = out;
            std::memcpy(written, text + kept, size_t(i - kept));
            written += i - kept;
            if (to != kDropped) written = writeUtf8(written, to);
            kept = i + length;
        }
        i += length;
    }
    if (!written) return -1;
    std::memcpy(written, text + kept, size_t(size - kept));
    written += size - kept;
    return int(written - out);
}

// A buffer of at least `size` bytes for a matched form: on the stack for a name of ordinary length, else one buffer
// a thread, kept from call to call (a statement folds every row it reads, and allocates for none).
class FoldBuffer {
public:
    explicit FoldBuffer(int size) {
        if (size <= int(sizeof(local_))) {
            data_ = local_;
            return;
        }
        thread_local std::string large;
        if (large.size() < size_t(size)) large.resize(size_t(size));
        data_ = large.data();
    }
    char *data() const { return data_; }

private:
    char local_[512];
    char *data_;
};

// name_as_matched(x): the text in its matched form; a text nothing in which folds is handed back as it is.
void nameAsMatchedFunction(sqlite3_context *context, int, sqlite3_value **args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = sqlite3_value_text(args[0]);
    const int size = sqlite3_value_bytes(args[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    FoldBuffer out(size);
    const int matched = foldText(text, size, out.data());
    if (matched < 0) {
        if (sqlite3_value_type(args[0]) == SQLITE_TEXT)
            sqlite3_result_value(context, args[0]);
        else
            sqlite3_result_text(context, reinterpret_cast<const char *>(text), size, SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_text(context, out.data(), matched, SQLITE_TRANSIENT);
}

// name_holds(x, matched): whether the matched form of x holds `matched` (a text already in its matched form), null
// for a null x. A fold never lengthens a text, so a stored text shorter than `matched` is refused unread; any other
// is folded into a buffer on the stack, never handed to SQLite.
void nameHoldsFunction(sqlite3_context *context, int, sqlite3_value **args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *wanted = sqlite3_value_text(args[1]);
    const int wantedSize = sqlite3_value_bytes(args[1]);
    const auto *text = sqlite3_value_text(args[0]);
    const int size = sqlite3_value_bytes(args[0]);
    if (!text || !wanted) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (size < wantedSize) {
        sqlite3_result_int(context, 0);
        return;
    }
    FoldBuffer out(size);
    const int folded = foldText(text, size, out.data());
    const char *matched = folded < 0 ? reinterpret_cast<const char *>(text) : out.data();
    const int matchedSize = folded < 0 ? size : folded;
    sqlite3_result_int(context, wantedSize == 0 || (matchedSize >= wantedSize &&
                                                    memmem(matched, size_t(matchedSize), wanted, size_t(wantedSize))));
}

int createFunction(sqlite3 *handle) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int made = sqlite3_create_function_v2(handle, kNameFunction, 1, flags, nullptr, nameAsMatchedFunction,
                                                nullptr, nullptr, nullptr);
    if (made != SQLITE_OK) return made;
    return sqlite3_create_function_v2(handle, kNameHoldsFunction, 2, flags, nullptr, nameHoldsFunction, nullptr,
                                      nullptr, nullptr);
}

int onOpen(sqlite3 *handle, const char **, const void *) {
    return createFunction(handle);
}

std::atomic<bool> usable{true};

// Every connection the program's SQLite opens from the start on takes the function as it opens.
const bool addedToEveryConnection = [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
    return true;
}();

} // namespace

void addNameFunction(const QSqlDatabase &db) {
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) return;
    if (sqlite3 *handle = linkedSqliteHandle(db)) {
        createFunction(handle);
        return;
    }
    usable = false;
}

bool nameFunctionUsable() {
    return addedToEveryConnection && usable.load();
}

} // namespace vartash::db
