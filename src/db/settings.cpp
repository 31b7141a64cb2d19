#include "db/settings.h"

#include "common/bidi_text.h"
#include "common/persian_date.h"
#include "db/editions.h"
#include "db/installation_owner.h"
#include "db/owner_only_files.h"
#include "db/secret_hash.h"
#include "db/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The defaults file is a resource of this static library: registered before its first read.
static void initDefaultsResource() {
    Q_INIT_RESOURCE(installation_defaults);
}

namespace vartash::db {

namespace {

const QString kDefaultsFile = QStringLiteral(":/installation/defaults.ini");

struct SecretInfo {
    Secret secret;
    const char *name;
    bool hashable;
    int maxLength; // the box it is typed in; 0 for none
};

// The master password in its three forms, the rights-editor password, the guest value and the administrator's name
// are typed in the sign-in window's boxes; the users, confirmation and contract codes in a prompt.
const SecretInfo kSecrets[] = {
    {Secret::MasterPassword, "master_password", true, kSignInBoxLength},
    {Secret::MasterPasswordDigits, "master_password_digits", true, kSignInBoxLength},
    {Secret::MasterPasswordPicture, "master_password_picture", true, kSignInBoxLength},
    {Secret::RightsEditorPassword, "rights_editor_password", true, kSignInBoxLength},
    {Secret::UsersCode, "users_code", true, kPromptBoxLength},
    {Secret::ConfirmationCode, "confirmation_code", true, kPromptBoxLength},
    {Secret::GuestValue, "guest_value", true, kSignInBoxLength},
    {Secret::ContractCode, "contract_code", true, kPromptBoxLength},
    // A person's name, not a password: the installation needs it readable to create the administrator's row.
    {Secret::AdminSignInName, "admin_sign_in_name", false, kSignInBoxLength},
    {Secret::DbPasswordKelmut, "db_password_kelmut", false, 0},
    {Secret::DbPasswordLamik, "db_password_lamik", false, 0},
    {Secret::DbPasswordTracking, "db_password_tracking", false, 0},
    {Secret::DbPasswordEarlierYears, "db_password_earlier_years", false, 0},
};

const SecretInfo &info(Secret secret) {
    for (const auto &s : kSecrets)
        if (s.secret == secret) return s;
    return kSecrets[0];
}

QString twoDigitFiscalYearOfToday() {
    const int year = toPersian(QDate::currentDate()).year % 100;
    return QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'));
}

// The settings file is read twice: by the check below and by QSettings, which gives the values. Unless both read the
// same lines and the same keys, a key the check takes for another one (or for no key at all) can give a value the
// check never saw twice: a shipped hash appended after the installation's own would be the one in force. So the
// check reads a line as QSettings' line reader does, and takes only a file in which every line of the text is one
// line for both: it ends with LF or CR LF (a bare CR ends a line for QSettings only), it does not end inside quotes
// or after a backslash that joins it to the next, a group line holds nothing after its "]", and a key's escapes are
// whole ("%" with two hexadecimal digits, or "%U" with four). Within that form a line is a key of QSettings exactly
// when it is one here, and a key is given twice when two lines give it once the escapes are undone, "\" is read as
// "/" and letter case is ignored. Anything else is refused with the line that breaks it.
//
// QSettings also finds a key only where its own lookup goes: it parses the groups of a file lazily, and for a key it
// parses only the group whose name is the greatest not above the key. So a key is found only under a group and key
// name without an empty part (no "/" at an end or two in a row, which it keeps and the lookup drops), not under
// [General] with a group in its name, and not beside a group nested under its own ("[Secrets/a]" sorts between
// "Secrets" and "Secrets/master_password" and hides every key of [Secrets] after "a"), whatever the order of the
// lines. The program never writes those forms (it writes a deeper key under its first group, as "a\b="), so they are
// refused too. In what is left, every key the check finds is the key QSettings reads, in the same letters.
struct SettingsText {
    int badLine = 0;       // the first line (from 1) that is no line of a settings file read one way; 0 for none
    QString why;           // what is wrong with that line
    QStringList keysTwice; // keys given more than once, as first written
    // Every key of the file with its letter case folded, to the key as written (escapes undone, "\" read as "/").
    QHash<QString, QString> keys;
    // The group and key lines where they stand in the text (byte offsets; a line's end is before its CR LF or LF).
    struct Line {
        qsizetype start = 0, end = 0;
        qsizetype value = -1; // a key line's value, after its "="
        QString group;        // the group the line names or stands in ("" before any)
        QString key;          // a key line's key, its group first
    };
    std::vector<Line> lines;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

bool isHexDigits(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

// A key or group as the file writes it, as the settings read it: "%XX" and "%UXXXX" stand for one character each and
// a backslash for "/". nullopt for a "%" that is not followed by whole digits (the settings would read it as itself).
std::optional<QString> unescapedKey(QByteArrayView written) {
    const QString key = QString::fromUtf8(written);
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
        } else if (c == QLatin1Char('%')) {
            const qsizetype digits = i + 1 < key.size() && key.at(i + 1) == QLatin1Char('U') ? 4 : 2;
            const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
            if (first + digits > key.size() || !isHexDigits(QStringView(key).sliced(first, digits)))
                return std::nullopt;
            out += QChar(char16_t(QStringView(key).sliced(first, digits).toUShort(nullptr, 16)));
            i = first + digits - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// A name the settings keep as written but never look up so: a "/" at either end or two in a row.
bool hasEmptyPart(const QString &name) {
    return name.startsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('/')) || name.contains(QLatin1String("//"));
}

SettingsText readSettingsText(QByteArrayView bytes) {
    SettingsText result;
    QHash<QString, QString> &seen = result.keys;
    struct GroupLine {
        int line;
        QString name; // as written, escapes undone
    };
    QHash<QString, GroupLine> groups; // every group with its letter case folded, at its first line
    QString group;                    // "" or "Name/"
    int lineNumber = 0;
    const auto refuse = [&](const QString &why) {
        result.badLine = lineNumber;
        result.why = why;
        return result;
    };
    for (qsizetype at = 0; at < bytes.size();) {
        ++lineNumber;
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0) end = bytes.size();
        QByteArrayView line = bytes.sliced(at, end - at);
        const qsizetype lineStart = at;
        at = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype lineEnd = lineStart + line.size();
        for (const char c : line) {
            if (c == '\r') return refuse(QStringLiteral("با نويسه CR تنها (بي LF) شكسته شده است"));
            if (uchar(c) < 0x20 && c != '\t') return refuse(QStringLiteral("نويسه كنترلي دارد"));
        }
        while (!line.isEmpty() && isBlank(line.front())) line = line.sliced(1);
        if (line.isEmpty() || line.front() == ';') continue;
        // A comment starts with ";" only. A "#" line, as other files have them, is none: the settings would read a
        // key of it where it holds a "=".
        if (line.front() == '#')
            return refuse(QStringLiteral("با # آغاز مي شود و كليد و مقدار (كليد=مقدار) نيست؛ يادداشت در اين فايل با "
                                         "%1 آغاز مي شود")
                              .arg(leftToRight(QStringLiteral(";"))));
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name = close < 0 ? QByteArrayView() : trimmedBlanks(line.sliced(1, close - 1));
            if (close < 0 || !trimmedBlanks(line.sliced(close + 1)).isEmpty() || name.isEmpty() || name.contains('"') ||
                name.contains(';') || name.contains('\\'))
                return refuse(QStringLiteral("گروه را درست نام نمي برد (نامي ميان [ و ] مي آيد و پس از ] هيچ)"));
            // "[General]" in any letter case is no group; the settings read "[%General]" (any letter case) by a
            // rule of their own, as the group named by the letters after the "%", and write a group of that name in
            // any letters as "[%General]".
            const QLatin1String written(name.data(), name.size());
            if (written.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
                group.clear();
                result.lines.push_back({lineStart, lineEnd, -1, QString(), QString()});
                continue;
            }
            const std::optional<QString> decoded = written.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0
                                                       ? std::optional<QString>(QString::fromLatin1(name.sliced(1)))
                                                       : unescapedKey(name);
            if (!decoded) return refuse(QStringLiteral("نام گروه با نويسه % درست نوشته نشده است"));
            // Written back, such a group would be "General" whatever its letters were, and its keys lost to the next
            // read: only the program's own spelling is taken.
            if (decoded->compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 &&
                *decoded != QLatin1String("General"))
                return refuse(QStringLiteral("گروه general را با حروفي جز General نام مي برد؛ برنامه آن را General "
                                             "مي نويسد و كليدهايش را ديگر پيدا نمي كند. آن را %1 بنويسيد")
                                  .arg(leftToRight(QStringLiteral("[%General]"))));
            if (hasEmptyPart(*decoded))
                return refuse(QStringLiteral("نام گروه با / آغاز يا تمام مي شود يا دو / پياپي دارد"));
            groups.insert(decoded->toCaseFolded(), groups.value(decoded->toCaseFolded(), {lineNumber, *decoded}));
            group = *decoded + QLatin1Char('/');
            result.lines.push_back({lineStart, lineEnd, -1, *decoded, QString()});
            continue;
        }
        // The line as the settings' line reader takes it: a backslash keeps the next character from ending or
        // splitting anything, quotes hide "=" and ";", and a ";" outside quotes makes the rest of the line a comment.
        qsizetype equals = -1;
        bool quoted = false;
        bool listed = false; // a "," outside quotes in the value: the settings read a list of texts
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line.at(i);
            if (c == '\\') {
                if (i + 1 == line.size())
                    return refuse(QStringLiteral("با خط مايل وارونه تمام شده است و به سطر بعد مي پيوندد"));
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == '=' && !quoted && equals < 0) {
                equals = i;
            } else if (c == ',' && !quoted && equals >= 0) {
                listed = true;
            } else if (c == ';' && !quoted) {
                break;
            }
        }
        if (quoted) return refuse(QStringLiteral("گيومه اي دارد كه در همان سطر بسته نشده است"));
        if (equals < 0) return refuse(QStringLiteral("كليد و مقدار (كليد=مقدار) نيست"));
        const std::optional<QString> key = unescapedKey(trimmedBlanks(line.first(equals)));
        if (!key) return refuse(QStringLiteral("نام كليد با نويسه % درست نوشته نشده است"));
        if (key->isEmpty()) return refuse(QStringLiteral("نام كليد ندارد"));
        if (hasEmptyPart(*key))
            return refuse(QStringLiteral("نام كليد با / يا \\ آغاز يا تمام مي شود يا دو تا از آن ها را پياپي دارد"));
        if (group.isEmpty() && key->contains(QLatin1Char('/')))
            return refuse(QStringLiteral("كليد %1 را بيرون از گروه آن مي آورد؛ آن را زير گروه خودش بنويسيد")
                              .arg(leftToRight(*key)));
        const QString full = group + *key;
        result.lines.push_back(
            {lineStart, lineEnd, lineEnd - line.size() + equals + 1, group.chopped(group.isEmpty() ? 0 : 1), full});
        const QString folded = full.toCaseFolded();
        // A secret is one text. A hash pasted without its quotes (its parameters are comma separated) would read as
        // a list, that is as no value at all: no password would sign in and nothing would say why.
        if (listed && folded.startsWith(QLatin1String("secrets/")))
            return refuse(QStringLiteral("مقدار كليد %1 ويرگولي بيرون از گيومه دارد و برنامه آن را فهرستي از چند مقدار "
                                         "مي خواند، نه يك رمز؛ مقدار را ميان گيومه بنويسيد (%2)")
                              .arg(leftToRight(full), leftToRight(QStringLiteral("\"...\""))));
        const auto given = seen.constFind(folded);
        if (given == seen.constEnd())
            seen.insert(folded, full);
        else if (!result.keysTwice.contains(*given))
            result.keysTwice << *given;
    }
    // A group nested under another group of the file, before it or after it: the first such line. The groups are
    // put in the order of a walk of their tree (a "/" before every other character), where everything nested under
    // a group follows it at once; so each name is compared with the chain of groups above the one before it, and a
    // long name of many parts is read a few times, not once per part.
    std::vector<std::pair<QStringView, const GroupLine *>> tree;
    tree.reserve(size_t(groups.size()));
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) tree.emplace_back(it.key(), &*it);
    const auto rank = [](QChar c) { return c == QLatin1Char('/') ? 0 : int(c.unicode()) + 1; };
    std::sort(tree.begin(), tree.end(), [&](const auto &a, const auto &b) {
        const qsizetype n = std::min(a.first.size(), b.first.size());
        for (qsizetype i = 0; i < n; ++i)
            if (a.first[i] != b.first[i]) return rank(a.first[i]) < rank(b.first[i]);
        return a.first.size() < b.first.size();
    });
    const auto under = [](QStringView child, QStringView parent) {
        return child.size() > parent.size() && child[parent.size()] == QLatin1Char('/') && child.startsWith(parent);
    };
    std::vector<const std::pair<QStringView, const GroupLine *> *> above; // the groups above the one last seen
    for (const auto &entry : tree) {
        while (!above.empty() && !under(entry.first, above.back()->first)) above.pop_back();
        if (!above.empty() && (result.badLine == 0 || entry.second->line < result.badLine)) {
            result.badLine = entry.second->line;
            result.why = QStringLiteral("گروهي درون گروه %1 است كه همين فايل دارد؛ برنامه در كنار آن كليدهاي گروه %1 "
                                        "را نمي خواند")
                             .arg(leftToRight(above.back()->second->name));
        }
        above.push_back(&entry);
    }
    return result;
}

// The file as it is with the values set put in, each where it stands: `rewritten` is the same file as the settings
// write it whole (they drop every comment and blank line and sort the keys), and only its lines for the `keys` set are
// taken from it. A key the file holds keeps its line, its value replaced; a new key goes after the last key of its
// group, and a new group at the end, as the settings would write them. Every other line (comments a hand edit put in,
// blank lines, the order of the keys) stays as it is. nullopt where a key cannot be put so (one outside any group).
std::optional<QByteArray> withValuesSet(const QByteArray &current, const QByteArray &rewritten,
                                        const QStringList &keys) {
    const SettingsText was = readSettingsText(current), made = readSettingsText(rewritten);
    if (was.badLine != 0 || made.badLine != 0) return std::nullopt;
    const QByteArray eol = current.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray text = current;
    if (!text.isEmpty() && !text.endsWith('\n')) text += eol;
    QHash<QString, const SettingsText::Line *> madeKeys, wasKeys;
    QHash<QString, const SettingsText::Line *> madeGroups;
    QHash<QString, qsizetype> groupEnds; // after the last line of each group of the file
    for (const auto &line : made.lines)
        if (line.value >= 0)
            madeKeys.insert(line.key.toCaseFolded(), &line);
        else
            madeGroups.insert(line.group, &line);
    for (const auto &line : was.lines) {
        if (line.value >= 0) wasKeys.insert(line.key.toCaseFolded(), &line);
        const qsizetype next = text.indexOf('\n', line.end);
        groupEnds.insert(line.group, next < 0 ? text.size() : next + 1);
    }
    struct Edit {
        qsizetype at, until;
        QByteArray bytes;
    };
    std::vector<Edit> edits;
    QMap<QString, QByteArray> newGroups;
    for (const QString &key : keys) {
        const SettingsText::Line *set = madeKeys.value(key.toCaseFolded());
        if (!set) return std::nullopt;
        if (const SettingsText::Line *held = wasKeys.value(key.toCaseFolded()))
            edits.push_back({held->value, held->end, rewritten.sliced(set->value, set->end - set->value)});
        else if (set->group.isEmpty())
            return std::nullopt;
        else if (groupEnds.contains(set->group))
            edits.push_back({groupEnds.value(set->group), groupEnds.value(set->group),
                             rewritten.sliced(set->start, set->end - set->start) + eol});
        else
            newGroups[set->group] += rewritten.sliced(set->start, set->end - set->start) + eol;
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at > b.at; });
    for (const Edit &edit : edits) text.replace(edit.at, edit.until - edit.at, edit.bytes);
    for (auto it = newGroups.cbegin(); it != newGroups.cend(); ++it) {
        const SettingsText::Line *header = madeGroups.value(it.key());
        if (!header) return std::nullopt;
        if (!text.isEmpty()) text += eol;
        text += rewritten.sliced(header->start, header->end - header->start) + eol + *it;
    }
    return text;
}

// Whether settings text was saved as UTF-16, as some editors of Windows do ("Unicode"): with its byte order mark, or
// without one where the first character is an ASCII one beside a NUL byte.
bool looksLikeUtf16(const QByteArray &bytes) {
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) return true;
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
    const uchar first = uchar(bytes.at(0)), second = uchar(bytes.at(1));
    return (first == 0 && second > 0 && second < 0x80) || (second == 0 && first > 0 && first < 0x80);
}

// Why an existing settings file cannot be taken as one: it or its folder is not one to trust (see placeProblem), it
// is no regular file, the program may not read it, its bytes are no settings text (not UTF-8, holding NUL bytes, or
// lines that are no settings, as a damaged or foreign file has, or that the settings would read another way than the
// check), or it gives a key twice. A file that can be taken leaves its keys in *heldKeys (see SettingsText); *kind
// says whether a refused file is damaged, only saved in another encoding (a byte order mark, UTF-16), or refused for
// its rights or place.
using Refusal = InstallationSettings::Refusal;
QString unreadableReason(const QString &path, QHash<QString, QString> *heldKeys = nullptr, Refusal *kind = nullptr) {
    Refusal ignored = Refusal::None;
    Refusal &refusal = kind ? *kind : ignored;
    refusal = Refusal::NotDamaged;
    if (const QString unsafe = placeProblem(path); !unsafe.isEmpty())
        return unreadableMessage(path) + QStringLiteral("؛ ") + unsafe;
    refusal = Refusal::Damaged;
    const QString notAFile = notAFileReason(path);
    if (!notAFile.isEmpty()) return notAFile;
    refusal = Refusal::None;
    if (!QFileInfo::exists(path)) return {};
    int openError = 0;
    const std::optional<QByteArray> bytes = readSettingsBytes(path, &openError);
    if (!bytes && (openError == EACCES || openError == EPERM)) {
        refusal = Refusal::NotDamaged;
        return unreadableMessage(path) + QStringLiteral("؛ برنامه اجازه خواندن آن را ندارد و فايل آسيب نديده است") +
               accessAdvice(path, path, false);
    }
    refusal = Refusal::Damaged;
    if (!bytes) return unreadableMessage(path);
    // Some editors save a byte order mark first. The settings of Qt 6.4 read the lines before the first group of
    // such a file otherwise than the check (a blank kept in a key's name, an error for a comment) and then write no
    // file at all, so the start and the set-secret command refuse it alike, saying how to save it.
    // Neither is damaged: saved again as plain UTF-8 it is taken, so the message says only that.
    if (bytes->startsWith("\xef\xbb\xbf")) {
        refusal = Refusal::OtherEncoding;
        return unreadableMessage(path) + QStringLiteral("؛ با نشانه ترتيب بايت (BOM) آغاز مي شود كه تنظيمات برنامه آن "
                                                        "را درست نمي خوانند. فايل آسيب نديده است: آن را در ويرايشگر "
                                                        "بي اين نشانه (UTF-8 ساده) ذخيره كنيد");
    }
    if (looksLikeUtf16(*bytes)) {
        refusal = Refusal::OtherEncoding;
        return unreadableMessage(path) + QStringLiteral("؛ با رمزگذاري UTF-16 ذخيره شده است كه تنظيمات برنامه آن را "
                                                        "نمي خوانند. فايل آسيب نديده است: آن را در ويرايشگر با "
                                                        "رمزگذاري UTF-8 ساده (بي BOM) ذخيره كنيد");
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return unreadableMessage(path) + QStringLiteral("؛ محتواي آن متن تنظيمات نيست");
    const SettingsText read = readSettingsText(*bytes);
    if (read.badLine > 0)
        return unreadableMessage(path) + QStringLiteral("؛ محتواي آن متن تنظيمات نيست: سطر %1 آن %2")
                                             .arg(QString::number(read.badLine), read.why);
    if (!read.keysTwice.isEmpty()) {
        QStringList keys;
        for (const QString &key : read.keysTwice) keys << leftToRight(key);
        return unreadableMessage(path) +
               QStringLiteral("؛ كليد %1 در آن بيش از يك بار آمده است").arg(keys.join(QStringLiteral("، ")));
    }
    if (heldKeys) *heldKeys = read.keys;
    refusal = Refusal::None;
    return {};
}

// A value of blanks and invisible characters only (zero-width blanks and joiners, byte order marks, NUL and the other
// format and control characters) is as good as none, and looks like one wherever it is typed.
bool looksEmpty(const QString &value) {
    for (const char32_t c : value.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (!QChar::isSpace(c) && category != QChar::Other_Format && category != QChar::Other_Control) return false;
    }
    return true;
}

// What the set-secret command was given on its input: the line without its line ending, and what is wrong with it.
struct SecretInput {
    QString value;
    int lines = 0;        // lines given (a last line without its ending counts too)
    bool utf16 = false;   // saved or piped as UTF-16, as the settings file is refused for
    bool notUtf8 = false; // bytes that are no UTF-8 (a U+FFFD written in UTF-8 is text, and taken)
    bool tooLong = false; // more than a settings file of the largest size would hold
};

// Text given in UTF-16 without a byte order mark: read as UTF-8 it is no text or holds a control character or a
// second line (a Persian letter is 0x06 beside another byte, a control character in UTF-8), while read as UTF-16 of
// one byte order it is one line of text without any, every character of it a Latin one (U+0000 to U+00FF), an Arabic
// one (U+0600 to U+06FF: Persian letters and digits) or punctuation of U+2000 to U+20FF (the zero-width joiners):
// the high byte of each unit is then a NUL, 0x06 or 0x20, which a UTF-8 text never has at every other place. A UTF-8
// text with a TAB or an ESC in it has that byte there, and is told as the control character it holds.
bool readsAsUtf16(QByteArray bytes) {
    if (bytes.size() % 2 != 0 && bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
    for (const auto encoding : {QStringDecoder::Utf16LE, QStringDecoder::Utf16BE}) {
        bool low = true;
        for (qsizetype i = encoding == QStringDecoder::Utf16LE ? 1 : 0; i < bytes.size(); i += 2)
            low = low && (bytes.at(i) == 0x00 || bytes.at(i) == 0x06 || bytes.at(i) == 0x20);
        if (!low) continue;
        QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
        QString text = utf16.decode(bytes);
        if (utf16.hasError()) continue;
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        const QList<uint> units = text.toUcs4();
        if (!text.isEmpty() && std::none_of(units.cbegin(), units.cend(), [](char32_t c) {
                return QChar::category(c) == QChar::Other_Control || QChar::isNonCharacter(c) ||
                       QChar::category(c) == QChar::Other_Surrogate;
            }))
            return true;
    }
    return false;
}

// A secret typed at a terminal is not shown: the terminal's echo is off while it is read (the line's end still shows),
// and on again however the reading ends, a signal too.
class EchoOff {
public:
    explicit EchoOff(int fd) {
        if (::tcgetattr(fd, &s_saved) != 0) return;
        termios quiet = s_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        s_fd = fd;
        struct sigaction restore {};
        restore.sa_handler = &EchoOff::restoreAndRaise;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &restore, &m_previous[i]);
        if (::tcsetattr(fd, TCSANOW, &quiet) != 0) s_fd = -1;
    }
    ~EchoOff() {
        if (s_fd >= 0) ::tcsetattr(s_fd, TCSANOW, &s_saved);
        if (s_fd >= 0 || m_previous[0].sa_handler)
            for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
        s_fd = -1;
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
    static void restoreAndRaise(int signal) {
        if (s_fd >= 0) ::tcsetattr(s_fd, TCSANOW, &s_saved);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    static inline termios s_saved{};
    static inline volatile int s_fd = -1;
    struct sigaction m_previous[std::size(kSignals)]{};
};

SecretInput readSecretInput(QTextStream &in) {
    SecretInput input;
    QString text;
    if (QIODevice *device = in.device()) {
        // The bytes themselves: what the decoder of the stream would hide (UTF-16, bytes that are no UTF-8).
        QByteArray bytes;
        // At a terminal the value is typed and ends with its line; from a pipe or a file every line is read.
        const auto *file = qobject_cast<QFile *>(device);
        if (file && ::isatty(file->handle())) {
            const EchoOff quiet(file->handle());
            bytes = device->readLine(kMaxSettingsBytes + 2);
        } else {
            while (bytes.size() <= kMaxSettingsBytes) {
                const QByteArray block = device->read(65536);
                if (block.isEmpty()) break;
                bytes += block;
            }
        }
        input.tooLong = bytes.size() > kMaxSettingsBytes;
        if (input.tooLong) return input;
        if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff") || looksLikeUtf16(bytes)) {
            input.utf16 = true;
            return input;
        }
        // A byte order mark first is kept, not dropped: it is refused as the character it is, as anywhere else.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = utf8.decode(bytes);
        QStringView inside(text);
        if (inside.endsWith(QLatin1Char('\n'))) inside.chop(1);
        if (inside.endsWith(QLatin1Char('\r'))) inside.chop(1);
        const bool controlInside =
            std::any_of(inside.cbegin(), inside.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        if ((utf8.hasError() || controlInside) && readsAsUtf16(bytes)) {
            input.utf16 = true;
            return input;
        }
        if (utf8.hasError()) {
            input.notUtf8 = true;
            return input;
        }
    } else {
        text = in.readAll();
    }
    // One line ending closes the value; anything after it is a further line.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    }
    input.lines = text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
    input.value = text.section(QLatin1Char('\n'), 0, 0);
    return input;
}

Engine engineOf(const QVariant &value) {
    const QString v = value.toString().trimmed().toLower();
    return v == QLatin1String("sqlserver") ? Engine::SqlServer : Engine::Sqlite;
}

} // namespace

QString secretName(Secret secret) {
    return QString::fromLatin1(info(secret).name);
}
QString secretKey(Secret secret) {
    return QStringLiteral("Secrets/") + secretName(secret);
}

std::optional<Secret> secretFromName(const QString &name) {
    for (const auto &s : kSecrets)
        if (name == QLatin1String(s.name)) return s.secret;
    return std::nullopt;
}

QList<Secret> allSecrets() {
    QList<Secret> out;
    for (const auto &s : kSecrets) out << s.secret;
    return out;
}

bool secretMayBeHashed(Secret secret) {
    return info(secret).hashable;
}

int secretMaxLength(Secret secret) {
    return info(secret).maxLength;
}

// The defaults of the built-in secrets ship in the installation's defaults file (a resource), not in the code.
static const QHash<QString, QString> &fileDefaults() {
    static const QHash<QString, QString> defaults = [] {
        initDefaultsResource();
        const QSettings file(kDefaultsFile, QSettings::IniFormat);
        QHash<QString, QString> values;
        for (const QString &key : file.allKeys()) values.insert(key, file.value(key).toString());
        return values;
    }();
    return defaults;
}

QString InstallationSettings::defaultSecret(Secret secret) {
    return fileDefaults().value(secretKey(secret));
}

// Which file the settings path is now, and as what: a write renames a new file into place, so any write since it was
// read changes it.
InstallationSettings::FileStamp InstallationSettings::stampOf(const QString &path) {
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

InstallationSettings::InstallationSettings(const QString &homeDir, SettingsLock *held)
    : m_home(QDir(homeDir).absolutePath()), m_path(QDir(homeDir).absoluteFilePath(fileName())), m_held(held) {
    m_readStamp = stampOf(m_path);
    m_readError = unreadableReason(m_path, &m_keys, &m_refusal);
    // A path that cannot be read as settings is never opened again: the settings are read from a path that can
    // never exist (below a file), so every key gives its default, and nothing is written.
    m_ini = std::make_unique<QSettings>(m_readError.isEmpty() ? m_path : QStringLiteral("/dev/null/vartash.ini"),
                                        QSettings::IniFormat);
    if (m_readError.isEmpty() && m_ini->status() != QSettings::NoError) {
        m_readError = unreadableMessage(m_path);
        m_refusal = Refusal::Damaged;
    }
}

void InstallationSettings::makeOwnerOnly() {
    struct stat st {};
    const QString target = QFileInfo(m_path).canonicalFilePath();
    if (m_readError.isEmpty() && !target.isEmpty() && ::stat(QFile::encodeName(target).constData(), &st) == 0 &&
        S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(QFile::encodeName(target).constData(), st.st_mode & 0700);
}

void InstallationSettings::reload() {
    // Every write replaces the file by a new one: a file that was not replaced holds what was read.
    const FileStamp now = stampOf(m_path);
    if (now == m_readStamp) return;
    // A file changed into one that cannot be read one way is not taken: the values read before stay.
    QHash<QString, QString> keys;
    if (m_readError.isEmpty() && unreadableReason(m_path, &keys).isEmpty()) {
        m_ini->sync();
        m_keys = keys;
        m_readStamp = now;
        // What this program wrote is in the file, or was replaced there since by another writer's value.
        if (!m_changed) m_pending.clear();
    }
}

void InstallationSettings::removeLeftovers() {
    if (!m_readError.isEmpty()) return;
    const auto lock = SettingsLock::tryTake(m_path);
    if (!lock) return;
    const QFileInfo info(m_path);
    removeLeftoversBeside(info.exists() ? info.canonicalFilePath() : m_path, info.exists());
}

QString InstallationSettings::spelled(const QString &key) const {
    return m_keys.value(key.toCaseFolded(), key);
}

bool InstallationSettings::holds(const QString &key) const {
    const QString spelt = spelled(key);
    return m_pending.contains(spelt) || m_ini->contains(spelt);
}

InstallationSettings::~InstallationSettings() = default;

QString InstallationSettings::fileName() {
    return QStringLiteral("vartash.ini");
}
QString InstallationSettings::homeDir() const {
    return m_home;
}
QString InstallationSettings::filePath() const {
    return m_path;
}

bool InstallationSettings::writeMissingDefaults() {
    if (!m_readError.isEmpty()) return false;
    const QList<QPair<QString, QVariant>> defaults = {
        {QStringLiteral("Installation/fiscal_year"), fiscalYear()},
        {QStringLiteral("Engine/per_year"), QStringLiteral("sqlite")},
        {QStringLiteral("Engine/contracts"), QStringLiteral("sqlite")},
        {QStringLiteral("Engine/tracking"), QStringLiteral("sqlite")},
        {QStringLiteral("Engine/review"), QStringLiteral("sqlite")},
        {QStringLiteral("Engine/earlier_years"), QStringLiteral("sqlite")},
        {QStringLiteral("Folders/data"), QStringLiteral("data")},
        {QStringLiteral("Folders/shared_kelmut"), QStringLiteral("shared")},
        {QStringLiteral("Folders/shared_zorib"), QStringLiteral("shared")},
        {QStringLiteral("Folders/shared_lamik"), QStringLiteral("shared")},
        {QStringLiteral("Catalogs/per_year_vorn"), perYearCatalog(QStringLiteral("vorn"))},
        {QStringLiteral("Catalogs/per_year_kelmut"), perYearCatalog(QStringLiteral("kelmut"))},
        {QStringLiteral("Catalogs/per_year_zorib"), perYearCatalog(QStringLiteral("zorib"))},
        {QStringLiteral("Catalogs/per_year_qavu"), perYearCatalog(QStringLiteral("qavu"))},
        {QStringLiteral("Catalogs/per_year_lamik"), perYearCatalog(QStringLiteral("lamik"))},
        {QStringLiteral("Catalogs/contracts"), contractsCatalog()},
        {QStringLiteral("Catalogs/tracking"), trackingCatalog()},
        {QStringLiteral("Catalogs/review"), reviewCatalog()},
        {QStringLiteral("Catalogs/earlier_years"), earlierYears().join(QLatin1Char(','))},
        {QStringLiteral("Servers/vorn_contracts_server"), vornContractsServer()},
        {QStringLiteral("Servers/vorn_contracts_catalog"), vornContractsCatalog()},
        {QStringLiteral("Servers/kelmut_contracts_server"), kelmutContractsServer()},
        {QStringLiteral("Servers/maker_login"), makerLogin()},
        {QStringLiteral("Servers/tracking_server"), trackingServer()},
        {QStringLiteral("Servers/tracking_login"), trackingLogin()},
        {QStringLiteral("Servers/earlier_years_server"), earlierYearsServer()},
        {QStringLiteral("Servers/earlier_years_login"), earlierYearsLogin()},
        {QStringLiteral("Servers/login_timeout_seconds"), loginTimeoutSeconds()},
        {QStringLiteral("Captions/organisation_kelmut"), clientOrganisationName(QStringLiteral("kelmut"))},
        {QStringLiteral("Captions/organisation_zorib"), clientOrganisationName(QStringLiteral("zorib"))},
        {QStringLiteral("Captions/organisation_qavu"), clientOrganisationName(QStringLiteral("qavu"))},
        {QStringLiteral("Captions/organisation_lamik"), clientOrganisationName(QStringLiteral("lamik"))},
        {QStringLiteral("Captions/ministry_qavu"), clientMinistryName(QStringLiteral("qavu"))},
        // Sign-in names, comma separated, that may register project agreements besides the administrator.
        {QStringLiteral("MainWindow/agreement_users"), QString()},
    };
    for (const auto &[key, value] : defaults)
        if (!holds(key)) setValue(key, value);
    for (Secret s : allSecrets())
        if (!holds(secretKey(s))) setValue(secretKey(s), defaultSecret(s));
    // The organisation's texts of the printed forms ship in the defaults file beside the secrets.
    for (auto it = fileDefaults().cbegin(); it != fileDefaults().cend(); ++it)
        if (!it.key().startsWith(QStringLiteral("Secrets/")) && !holds(it.key())) setValue(it.key(), it.value());
    return sync();
}

QString InstallationSettings::dataFilesCreatedKey() {
    return QStringLiteral("Installation/data_files_created");
}

bool InstallationSettings::dataFilesCreated() const {
    return value(dataFilesCreatedKey()).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool InstallationSettings::dataFilesCreatedMarkIsWrong() const {
    return holds(dataFilesCreatedKey()) && !dataFilesCreated();
}

bool InstallationSettings::holdsDataFiles() const {
    QStringList folders{QDir(m_home).absoluteFilePath(QStringLiteral("data"))};
    if (m_readError.isEmpty()) folders << dataFolder();
    for (const QString &folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files | QDir::Hidden).isEmpty()) return true;
    return false;
}

QString InstallationSettings::firstStartFolder() const {
    return QDir(dataFolder()).absoluteFilePath(QStringLiteral(".vartash-first-start"));
}

bool InstallationSettings::firstStartUnfinished() const {
    return !dataFilesCreated() && QFileInfo(firstStartFolder()).isDir();
}

QStringList InstallationSettings::shippedSecrets() const {
    QStringList shipped;
    for (Secret s : allSecrets())
        if (secretMayBeHashed(s) && hasSecret(s) && storedSecret(s) == defaultSecret(s)) shipped << secretName(s);
    return shipped;
}

QVariant InstallationSettings::value(const QString &key, const QVariant &defaultValue) const {
    const QString spelt = spelled(key);
    const auto set = m_pending.constFind(spelt);
    return set != m_pending.cend() ? *set : m_ini->value(spelt, defaultValue);
}

QStringList InstallationSettings::stringList(const QString &key, const QStringList &defaultValue) const {
    if (!holds(key)) return defaultValue;
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    return v.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void InstallationSettings::setValue(const QString &key, const QVariant &value) {
    if (!m_readError.isEmpty()) return;
    // The settings write what they hold when they go, also into a read-only file where the system lets them (root):
    // a value for such a file is never taken, and the next sync() says so.
    if (readOnlyByMode(m_path)) {
        m_dropped = true;
        return;
    }
    m_pending.insert(spelled(key), value);
    m_changed = true;
}

bool InstallationSettings::sync() {
    if (!m_readError.isEmpty()) return false;
    m_refused = Refused::None;
    m_refusedWhy.clear();
    // Only a regular file is written, also through a link (then the file it points to, and the link stays).
    if (!notAFileReason(m_path).isEmpty()) return false;
    // A read-only file is never replaced by a new one: its owner's word is kept whoever runs the program. With
    // nothing to write it is left as it is.
    if (m_dropped || (m_changed && readOnlyByMode(m_path))) {
        m_dropped = false;
        m_refused = Refused::ReadOnly;
        return false;
    }
    if (!m_changed) return true;
    const auto refuse = [this](const QString &why) {
        m_refused = Refused::Other;
        m_refusedWhy = why;
        return false;
    };
    // One writer at a time, from reading the file as it is now to renaming the new one into place.
    std::unique_ptr<SettingsLock> own;
    if (!m_held) {
        QString busy;
        own = SettingsLock::take(m_path, &busy);
        if (!own) return refuse(busy);
    }
    SettingsText before;
    const auto fill = [&](const QString &fresh, const QByteArray &current, QString *refused) {
        // Another writer may have changed it since it was read: into a file that cannot be taken, it is left alone.
        before = readSettingsText(current);
        if (before.badLine != 0 || !before.keysTwice.isEmpty()) {
            *refused = QStringLiteral("از زماني كه خوانده شد برنامه ديگري آن را به فايلي تغيير داد كه خوانده نمي شود");
            return false;
        }
        // The settings merge the values set here into the file as it is now, as they write it; their lines for
        // those values are then put into the file as it is, so that everything else in it stays where it stands.
        {
            QSettings next(fresh, QSettings::IniFormat);
            next.setAtomicSyncRequired(true);
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) next.setValue(it.key(), it.value());
            next.sync();
            if (next.status() != QSettings::NoError) return false;
        }
        // One too big to read is left to the measure of the write, which says so.
        const std::optional<QByteArray> rewritten = readSettingsBytes(fresh);
        if (!rewritten) return true;
        const std::optional<QByteArray> kept = withValuesSet(current, *rewritten, m_pending.keys());
        // Where the values cannot be put in so, the file is the settings' own whole rewrite.
        return !kept || *kept == *rewritten || rewriteFileWhole(fresh, *kept);
    };
    const auto whole = [&](const QByteArray &, const QByteArray &bytes) {
        const SettingsText read = readSettingsText(bytes);
        bool complete = read.badLine == 0 && read.keysTwice.isEmpty() && bytes.endsWith('\n');
        for (auto it = before.keys.cbegin(); it != before.keys.cend(); ++it)
            complete = complete && read.keys.contains(it.key());
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            complete = complete && read.keys.contains(it.key().toCaseFolded());
        return complete;
    };
    const SettingsWrite write = replaceSettingsFile(m_path, fill, whole);
    if (!write.refused.isEmpty()) return refuse(write.refused);
    if (write.tooBig) m_refused = Refused::TooBig;
    if (!write.written) return false;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) m_keys.insert(it.key().toCaseFolded(), it.key());
    m_readStamp = stampOf(m_path);
    m_changed = false;
    return true;
}

QString InstallationSettings::writeFailure() const {
    QString message = QStringLiteral("فايل تنظيمات %1 نوشته نشد").arg(leftToRight(QDir::toNativeSeparators(m_path)));
    if (m_refused == Refused::Other) return message + QStringLiteral("؛ ") + m_refusedWhy;
    const QFileInfo info(m_path);
    // Where the new file goes (a link's target's folder) is looked at, but only the path as named is told.
    const QString folder = info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath() : info.absolutePath();
    const auto writable = [](const QString &path) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    };
    if (m_refused == Refused::TooBig)
        message += QStringLiteral("؛ با اين مقدار از %1 مگابايت بزرگتر مي شد و برنامه فايلي به اين بزرگي را نمي خواند. "
                                  "فايل همان گونه كه بود ماند")
                       .arg(kMaxSettingsBytes / (1024 * 1024));
    else if (info.exists() && (m_refused == Refused::ReadOnly || !writable(m_path)))
        message += m_refused == Refused::ReadOnly && firstLinkOn(m_path).path.isEmpty()
                       ? QStringLiteral("؛ فايل فقط خواندني است. اجازه نوشتن آن را به دارنده اش بدهيد")
                       : QStringLiteral("؛ فايل فقط خواندني است يا برنامه اجازه نوشتن آن را ندارد") +
                             accessAdvice(m_path, m_path, true);
    else if (!writable(folder))
        message += QStringLiteral("؛ پوشه آن %1 فقط خواندني است يا برنامه اجازه نوشتن در آن را ندارد")
                       .arg(leftToRight(QDir::toNativeSeparators(info.absolutePath()))) +
                   accessAdvice(m_path, info.absolutePath(), true);
    else if (const QStorageInfo disk(folder); disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
        message += QStringLiteral("؛ ديسك آن پر است. جا باز كنيد و دوباره اجرا كنيد");
    return message;
}

QString InstallationSettings::fiscalYear() const {
    return value(QStringLiteral("Installation/fiscal_year"), twoDigitFiscalYearOfToday()).toString();
}

Engine InstallationSettings::perYearEngine() const {
    return engineOf(value(QStringLiteral("Engine/per_year")));
}
Engine InstallationSettings::contractsEngine() const {
    return engineOf(value(QStringLiteral("Engine/contracts")));
}
Engine InstallationSettings::trackingEngine() const {
    return engineOf(value(QStringLiteral("Engine/tracking")));
}
Engine InstallationSettings::reviewEngine() const {
    return engineOf(value(QStringLiteral("Engine/review")));
}
Engine InstallationSettings::earlierYearsEngine() const {
    return engineOf(value(QStringLiteral("Engine/earlier_years")));
}

QString InstallationSettings::dataFolder() const {
    const QString folder = value(QStringLiteral("Folders/data"), QStringLiteral("data")).toString();
    return QDir(m_home).absoluteFilePath(folder);
}

QString InstallationSettings::sqliteFile(const QString &catalog) const {
    return QDir(dataFolder()).absoluteFilePath(catalog + QStringLiteral(".sqlite"));
}

QList<InstallationSettings::NamedFile> InstallationSettings::sqliteFilesNamed() const {
    QList<NamedFile> files;
    const auto add = [&](Engine engine, const QString &key, const QString &catalog) {
        if (engine != Engine::Sqlite) return;
        const NamedFile file{sqliteFile(catalog), holds(key) ? spelled(key) : spelled(QStringLiteral("Folders/data"))};
        for (const NamedFile &known : std::as_const(files))
            if (known.path == file.path) return;
        files << file;
    };
    for (const Edition &edition : editions())
        add(perYearEngine(), QStringLiteral("Catalogs/per_year_") + edition.id, perYearCatalog(edition.id));
    add(contractsEngine(), QStringLiteral("Catalogs/contracts"), contractsCatalog());
    add(contractsEngine(), QStringLiteral("Servers/vorn_contracts_catalog"), vornContractsCatalog());
    add(trackingEngine(), QStringLiteral("Catalogs/tracking"), trackingCatalog());
    add(reviewEngine(), QStringLiteral("Catalogs/review"), reviewCatalog());
    // An earlier year is opened for a year of the list or one a screen's year maps to; any year the file gives a
    // catalog of its own is walked too.
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    const QString earlierKey = QStringLiteral("catalogs/earlier_year_");
    QStringList years = earlierYears();
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it.key().startsWith(earlierKey)) years << it.key().mid(earlierKey.size());
        if (it.key().startsWith(QStringLiteral("yeardatabases/"))) years << value(it.value()).toString().trimmed();
    }
    for (const QString &year : std::as_const(years))
        if (twoDigits.match(year).hasMatch())
            add(earlierYearsEngine(), QStringLiteral("Catalogs/earlier_year_") + year, earlierYearCatalog(year));
    return files;
}

QList<InstallationSettings::NamedFile> InstallationSettings::paymentOrderPictures() const {
    QList<NamedFile> pictures;
    for (int i = 1; i <= 3; ++i) {
        const QString key = QStringLiteral("PaymentOrder/picture_%1").arg(i);
        const QString file = value(key).toString();
        if (!file.isEmpty()) pictures << NamedFile{QDir(m_home).filePath(file), spelled(key)};
    }
    return pictures;
}

QString InstallationSettings::perYearCatalog(const QString &editionId) const {
    return value(QStringLiteral("Catalogs/per_year_") + editionId, QStringLiteral("etebarat") + fiscalYear())
        .toString();
}

QString InstallationSettings::contractsCatalog() const {
    return value(QStringLiteral("Catalogs/contracts"), QStringLiteral("gharardadha")).toString();
}

QString InstallationSettings::trackingCatalog() const {
    return value(QStringLiteral("Catalogs/tracking"), QStringLiteral("peygiri")).toString();
}

QString InstallationSettings::reviewCatalog() const {
    return value(QStringLiteral("Catalogs/review"), QStringLiteral("residegi")).toString();
}

QString InstallationSettings::earlierYearCatalog(const QString &yearTwoDigits) const {
    return value(QStringLiteral("Catalogs/earlier_year_") + yearTwoDigits, QStringLiteral("etebarat") + yearTwoDigits)
        .toString();
}

QStringList InstallationSettings::earlierYears() const {
    return stringList(QStringLiteral("Catalogs/earlier_years"),
                      {QStringLiteral("88"), QStringLiteral("87"), QStringLiteral("86"), QStringLiteral("85")});
}

QString InstallationSettings::currentYearDatabase() {
    return QStringLiteral("current");
}

QString InstallationSettings::yearDatabase(const QString &namedYear, const QString &screenDefault) const {
    const QString mapped = value(QStringLiteral("YearDatabases/") + namedYear, screenDefault).toString().trimmed();
    if (mapped.isEmpty() || mapped == currentYearDatabase() || mapped == fiscalYear()) return {};
    return mapped;
}

QString InstallationSettings::sharedFolder(const QString &editionId) const {
    const QString folder = value(QStringLiteral("Folders/shared_") + editionId, QStringLiteral("shared")).toString();
    return QDir(m_home).absoluteFilePath(folder);
}

QString InstallationSettings::vornContractsServer() const {
    return value(QStringLiteral("Servers/vorn_contracts_server"), QStringLiteral("localhost")).toString();
}

QString InstallationSettings::vornContractsCatalog() const {
    return value(QStringLiteral("Servers/vorn_contracts_catalog"), QStringLiteral("gharardadha")).toString();
}

QString InstallationSettings::kelmutContractsServer() const {
    return value(QStringLiteral("Servers/kelmut_contracts_server"), QStringLiteral("localhost\\sql2008")).toString();
}

QString InstallationSettings::makerLogin() const {
    return value(QStringLiteral("Servers/maker_login"), QStringLiteral("Tarvesh")).toString();
}

QString InstallationSettings::trackingServer() const {
    return value(QStringLiteral("Servers/tracking_server"), QStringLiteral("localhost")).toString();
}

QString InstallationSettings::trackingLogin() const {
    return value(QStringLiteral("Servers/tracking_login"), QStringLiteral("Tarvesh")).toString();
}

QString InstallationSettings::earlierYearsServer() const {
    return value(QStringLiteral("Servers/earlier_years_server"), QStringLiteral("localhost")).toString();
}

QString InstallationSettings::earlierYearsLogin() const {
    return value(QStringLiteral("Servers/earlier_years_login"), QStringLiteral("Tarvesh")).toString();
}

int InstallationSettings::loginTimeoutSeconds() const {
    const int v = value(QStringLiteral("Servers/login_timeout_seconds"), 5).toInt();
    return v > 0 ? v : 5;
}

QString InstallationSettings::clientOrganisationName(const QString &editionId) const {
    return value(QStringLiteral("Captions/organisation_") + editionId,
                 QStringLiteral("اداره كل امور اقتصادي و دارايي استان"))
        .toString();
}

QString InstallationSettings::clientMinistryName(const QString &editionId) const {
    return value(QStringLiteral("Captions/ministry_") + editionId, QStringLiteral("وزارت امور اقتصادي و دارايي"))
        .toString();
}

QString InstallationSettings::storedSecret(Secret secret) const {
    return value(secretKey(secret)).toString();
}

bool InstallationSettings::hasSecret(Secret secret) const {
    return holds(secretKey(secret));
}

QStringList InstallationSettings::missingSecrets() const {
    QStringList missing;
    for (Secret s : allSecrets())
        if (!hasSecret(s)) missing << secretName(s);
    return missing;
}

bool InstallationSettings::matchesSecret(Secret secret, const QString &typed) const {
    const QString stored = storedSecret(secret);
    if (stored.isEmpty()) return false; // an unset secret never matches, not even an empty text
    if (!SecretHash::verify(stored, typed)) return false;
    // A shipped or older hash that just proved right is replaced by today's, as user passwords are; a value the
    // owner chose to keep readable stays so. A file that cannot be written keeps the older hash, which still matches.
    if (secretMayBeHashed(secret) && SecretHash::isHash(stored) && SecretHash::needsRehash(stored)) {
        const QString fresh = SecretHash::make(typed);
        if (!fresh.isEmpty() && m_readError.isEmpty()) {
            auto *self = const_cast<InstallationSettings *>(this);
            self->setValue(secretKey(secret), fresh);
            self->sync();
        }
    }
    return true;
}

std::optional<QString> InstallationSettings::plainSecret(Secret secret) const {
    const QString stored = storedSecret(secret);
    if (SecretHash::isHash(stored)) return std::nullopt;
    return stored;
}

bool InstallationSettings::isSecretHashed(Secret secret) const {
    return SecretHash::isHash(storedSecret(secret));
}

bool InstallationSettings::setSecret(Secret secret, const QString &value, bool hashed, QString *error) {
    if (!hashed || !secretMayBeHashed(secret)) {
        setValue(secretKey(secret), value);
        return true;
    }
    const QString stored = SecretHash::make(value, error);
    if (stored.isEmpty()) return false;
    setValue(secretKey(secret), stored);
    return true;
}

int runSetSecretCommand(const QString &homeDir, const QStringList &arguments, QTextStream &in, QTextStream &out,
                        QTextStream &err) {
    QString name;
    bool plain = false;
    QStringList stray; // a word past the name, or an option the command does not take
    for (const QString &a : arguments) {
        if (a == QLatin1String("--plain"))
            plain = true;
        else if (name.isEmpty() && !a.startsWith(QLatin1Char('-')))
            name = a;
        else
            stray << a;
    }
    if (!stray.isEmpty()) {
        err << QStringLiteral("واژه %1 به كار اين دستور نمي آيد (تنها نام يك رمز و %2)؛ رمزي ذخيره نشد")
                   .arg(leftToRight(stray.join(QLatin1Char(' '))), leftToRight(QStringLiteral("--plain")))
            << '\n';
        err.flush();
        return kRefusedCommandLine;
    }
    const auto secret = secretFromName(name);
    if (!secret) {
        err << QStringLiteral("كاربرد: %1   (مقدار از ورودي استاندارد خوانده مي شود)")
                   .arg(leftToRight(QStringLiteral("--set-secret NAME [--plain]")))
            << '\n'
            << QStringLiteral("نام ها:");
        QStringList names;
        for (Secret s : allSecrets()) names << secretName(s);
        err << ' ' << leftToRight(names.join(QLatin1Char(' '))) << '\n';
        err.flush();
        return kRefusedCommandLine;
    }
    if (!QFileInfo(homeDir).isDir()) {
        err << QStringLiteral("پوشه نصب %1 نيست").arg(leftToRight(QDir::toNativeSeparators(homeDir))) << '\n';
        err.flush();
        return kRefusedCommandLine;
    }
    const auto refuse = [&](const QString &why) {
        err << why << '\n';
        err.flush();
        return 1;
    };
    // A file that cannot be taken is said before the value is asked for.
    if (const InstallationSettings first(homeDir); !first.readError().isEmpty()) return refuse(first.readError());
    const SecretInput input = readSecretInput(in);
    if (input.utf16)
        return refuse(QStringLiteral("مقدار ورودي استاندارد با رمزگذاري UTF-16 داده شده است كه برنامه آن را نمي خواند؛ "
                                     "رمز %1 ذخيره نشد. مقدار را با رمزگذاري UTF-8 ساده (بي BOM) بدهيد")
                          .arg(secretName(*secret)));
    if (input.notUtf8)
        return refuse(QStringLiteral("مقدار ورودي استاندارد متن UTF-8 درست نيست (بايتي دارد كه در UTF-8 نويسه اي "
                                     "نيست)؛ رمز %1 ذخيره نشد. مقدار را با رمزگذاري UTF-8 بدهيد")
                          .arg(secretName(*secret)));
    if (input.tooLong)
        return refuse(
            QStringLiteral("مقدار ورودي استاندارد از %1 مگابايت بيشتر است و فايل تنظيمات با آن خوانده نمي شود؛ "
                           "رمز %2 ذخيره نشد")
                .arg(QString::number(kMaxSettingsBytes / (1024 * 1024)), secretName(*secret)));
    // A secret is one line, as a box takes it: a second line would be dropped or kept where nothing can type it.
    if (input.lines > 1)
        return refuse(QStringLiteral("مقدار ورودي استاندارد بيش از يك سطر است و رمز يك سطر است؛ رمز %1 ذخيره نشد. "
                                     "تنها يك سطر بدهيد")
                          .arg(secretName(*secret)));
    QString value = input.value;
    const int maxLength = secretMaxLength(*secret);
    if (maxLength > 0 && value.size() > maxLength) {
        err << QStringLiteral("رمز %1 بيش از %2 نويسه است و كادري كه در آن نوشته مي شود بيش از %2 نويسه نمي گيرد؛ "
                              "ذخيره نشد. رمزي با حداكثر %2 نويسه بدهيد")
                   .arg(secretName(*secret), QString::number(maxLength))
            << '\n';
        err.flush();
        return 1;
    }
    // A database password shipped empty is set empty again by an input with nothing on it (a restored settings file
    // must hold every secret); any other secret, or blanks, never.
    const bool shippedEmpty = !secretMayBeHashed(*secret) && InstallationSettings::defaultSecret(*secret).isEmpty();
    if (shippedEmpty && value.isEmpty())
        value = QString(QLatin1String(""));
    else if (looksEmpty(value)) {
        err << QStringLiteral("رمز خالي يا تنها از فاصله و نويسه هاي ناپيدا ذخيره نمي شود؛ مقدار %1 را در ورودي "
                              "استاندارد بدهيد")
                   .arg(secretName(*secret))
            << '\n';
        err.flush();
        return 1;
    }
    // No box takes a control character (NUL, CR, TAB, ESC ...): such a secret could never be typed back.
    for (const char32_t c : value.toUcs4())
        if (QChar::category(c) == QChar::Other_Control)
            return refuse(
                QStringLiteral("رمز %1 نويسه كنترلي %2 دارد كه در هيچ كادري نوشته نمي شود؛ ذخيره نشد. رمز را "
                               "بي نويسه هاي كنترلي بدهيد")
                    .arg(secretName(*secret),
                         leftToRight(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper())));
    // No box types a line or paragraph separator, a byte order mark or a code point that is no character.
    for (const char32_t c : value.toUcs4())
        if (c == 0x2028 || c == 0x2029 || c == 0xFEFF || QChar::isNonCharacter(c))
            return refuse(
                QStringLiteral("رمز %1 نويسه %2 دارد (جداكننده سطر يا بند، نشانه ترتيب بايت يا كدي كه نويسه نيست) كه "
                               "در هيچ كادري نوشته نمي شود؛ ذخيره نشد. رمز را بي اين نويسه بدهيد")
                    .arg(secretName(*secret),
                         leftToRight(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper())));
    // One writer at a time: the file is read again and written under one lock (the value was typed without it, so a
    // slow typist holds no other writer back).
    const QString settingsPath = QDir(homeDir).absoluteFilePath(InstallationSettings::fileName());
    QString busy;
    const auto lock = SettingsLock::take(settingsPath, &busy);
    if (!lock)
        return refuse(QStringLiteral("فايل تنظيمات %1 نوشته نشد؛ %2؛ رمز %3 ذخيره نشد")
                          .arg(leftToRight(QDir::toNativeSeparators(settingsPath)), busy, secretName(*secret)));
    InstallationSettings settings(homeDir, lock.get());
    if (!settings.readError().isEmpty()) return refuse(settings.readError());
    const bool hashed = !plain && secretMayBeHashed(*secret);
    QString error;
    if (!settings.setSecret(*secret, value, hashed, &error)) {
        err << QStringLiteral("رمز %1 به صورت درهم ساخته نشد و ذخيره نشد: %2").arg(secretName(*secret), error) << '\n';
        err.flush();
        return 1;
    }
    // The mark makes the data files an installation in use: never while a first start is unfinished (its next start
    // finishes it), nor while a compared secret still holds its shipped value, publicly known.
    const bool restoring =
        settings.holdsDataFiles() && !settings.dataFilesCreated() && !settings.firstStartUnfinished();
    const QStringList shipped = settings.shippedSecrets();
    if (restoring && shipped.isEmpty()) settings.setValue(InstallationSettings::dataFilesCreatedKey(), true);
    if (!settings.sync()) {
        err << settings.writeFailure() << QStringLiteral("؛ رمز %1 ذخيره نشد").arg(secretName(*secret));
        err << '\n';
        err.flush();
        return 1;
    }
    out << (hashed            ? QStringLiteral("رمز %1 به صورت درهم ذخيره شد")
            : value.isEmpty() ? QStringLiteral("رمز %1 خالي (همان مقدار همراه برنامه) ذخيره شد")
                              : QStringLiteral("رمز %1 ذخيره شد"))
               .arg(secretName(*secret))
        << '\n';
    out.flush();
    if (restoring && !shipped.isEmpty()) {
        err << QStringLiteral("برنامه اجرا نمي شود تا اين رمزها هم تعيين شوند (هنوز مقدار همراه برنامه را دارند): %1")
                   .arg(shipped.join(QStringLiteral(" ")))
            << '\n';
        err.flush();
    }
    return 0;
}

int runSetSecretCommandTellingWhom(const QString &homeDir, const QStringList &arguments, QTextStream &in) {
    const QString note = workedAsNote();
    QTextStream out(stdout), err(stderr);
    if (note.isEmpty()) return runSetSecretCommand(homeDir, arguments, in, out, err);
    QString said, told;
    QTextStream saidStream(&said), toldStream(&told);
    const int code = runSetSecretCommand(homeDir, arguments, in, toldStream, saidStream);
    saidStream.flush();
    toldStream.flush();
    const auto withNote = [&](const QString &text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines)
            if (!line.isEmpty()) line += note;
        return lines.join(QLatin1Char('\n'));
    };
    out << withNote(told);
    out.flush();
    err << withNote(said);
    err.flush();
    return code;
}

} // namespace vartash::db
