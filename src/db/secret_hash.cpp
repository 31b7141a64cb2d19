#include "db/secret_hash.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>

#include <sodium.h>

#include <atomic>

namespace vartash::db::SecretHash {

namespace {

const QString kPbkdf2Scheme = QStringLiteral("pbkdf2-sha256");
const QString kArgon2Prefix = QStringLiteral("$argon2");
const QString kArgon2idPrefix = QString::fromLatin1(crypto_pwhash_argon2id_STRPREFIX);
// libsodium's interactive cost: about 64 MiB and two passes, 50-100 ms on an office workstation.
const unsigned long long kOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
const size_t kMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
constexpr int kRememberedChecks = 256;
// The most work a stored text may ask of one check. Stored texts are data another hand may have written: a planted
// count would otherwise stall every sign-in (two million PBKDF2 rounds take many seconds). The caps sit well above
// every cost this program writes (PBKDF2 with 20,000 rounds; Argon2id at libsodium's interactive cost, 64 MiB and two
// passes); a text asking for more never matches and costs nothing.
constexpr int kMaxPbkdf2Iterations = 200000;
constexpr unsigned long long kMaxArgon2MemoryKiB = 256ull * 1024; // 256 MiB
constexpr unsigned long long kMaxArgon2Passes = 4;
constexpr unsigned long long kMaxArgon2Lanes = 4;

std::atomic<int> g_computed{0};

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length) {
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray index(4, '\0');
        index[0] = char((block >> 24) & 0xff);
        index[1] = char((block >> 16) & 0xff);
        index[2] = char((block >> 8) & 0xff);
        index[3] = char(block & 0xff);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
        }
        out += t;
    }
    return out.left(length);
}

bool isPbkdf2(const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == kPbkdf2Scheme && parts[1].toInt() > 0;
}

bool isArgon2(const QString &stored) {
    return stored.startsWith(kArgon2Prefix);
}

// The m=, t= and p= parameters of an Argon2 text ("$argon2id$v=19$m=65536,t=2,p=1$salt$hash") within the caps.
bool argon2CostAllowed(const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() < 5) return false;
    // "", the scheme, the version (absent in the oldest texts), the parameters, the salt, the hash.
    const QString &parameters = parts[2].startsWith(QLatin1String("v=")) ? parts[3] : parts[2];
    unsigned long long memory = 0, passes = 0, lanes = 0;
    for (const QString &item : parameters.split(QLatin1Char(','))) {
        bool ok = false;
        const unsigned long long value = item.mid(2).toULongLong(&ok);
        if (!ok) return false;
        if (item.startsWith(QLatin1String("m=")))
            memory = value;
        else if (item.startsWith(QLatin1String("t=")))
            passes = value;
        else if (item.startsWith(QLatin1String("p=")))
            lanes = value;
        else
            return false;
    }
    return memory > 0 && memory <= kMaxArgon2MemoryKiB && passes > 0 && passes <= kMaxArgon2Passes && lanes > 0 &&
           lanes <= kMaxArgon2Lanes;
}

bool pbkdf2CostAllowed(const QString &stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Every 32 bytes of hash repeat all the rounds.
    return parts[1].toInt() <= kMaxPbkdf2Iterations && QByteArray::fromBase64(parts[3].toLatin1()).size() <= 64;
}

bool verifyPbkdf2(const QString &stored, const QString &typed) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (expected.isEmpty()) return false;
    const QByteArray computed = pbkdf2(typed.toUtf8(), salt, iterations, int(expected.size()));
    return sodium_memcmp(computed.constData(), expected.constData(), size_t(expected.size())) == 0;
}

bool verifyArgon2(const QString &stored, const QString &typed) {
    const QByteArray text = stored.toLatin1();
    const QByteArray password = typed.toUtf8();
    return crypto_pwhash_str_verify(text.constData(), password.constData(), size_t(password.size())) == 0;
}

// Answers already computed in this run, under a digest keyed with a secret of the run.
class RememberedChecks {
public:
    RememberedChecks() {
        m_runKey = QByteArray(32, '\0');
        randombytes_buf(m_runKey.data(), size_t(m_runKey.size()));
    }
    std::optional<bool> find(const QByteArray &key) {
        QMutexLocker lock(&m_mutex);
        const auto it = m_answers.constFind(key);
        return it == m_answers.constEnd() ? std::nullopt : std::optional<bool>(*it);
    }
    void remember(const QByteArray &key, bool answer) {
        QMutexLocker lock(&m_mutex);
        if (m_answers.size() >= kRememberedChecks) m_answers.clear();
        m_answers.insert(key, answer);
    }
    QByteArray keyOf(const QString &stored, const QString &typed) const {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_runKey);
        mac.addData(stored.toUtf8());
        mac.addData(QByteArray(1, '\0'));
        mac.addData(typed.toUtf8());
        return mac.result();
    }

private:
    QByteArray m_runKey;
    QMutex m_mutex;
    QHash<QByteArray, bool> m_answers;
};

RememberedChecks &remembered() {
    static RememberedChecks checks;
    return checks;
}

// libsodium initialised, at the first call; false with *error when it could not be. Safe to call again and from any
// thread: once initialised it only answers that it is done.
bool sodiumReady(QString *error) {
    if (sodium_init() >= 0) return true;
    if (error) *error = QStringLiteral("کتابخانه «libsodium» آماده نشد");
    return false;
}

} // namespace

namespace {
std::atomic<Cost> g_runCost{Cost::Interactive};

unsigned long long opsLimit(Cost cost) {
    return cost == Cost::Cheapest ? crypto_pwhash_argon2id_OPSLIMIT_MIN : kOpsLimit;
}

size_t memLimit(Cost cost) {
    return cost == Cost::Cheapest ? crypto_pwhash_argon2id_MEMLIMIT_MIN : kMemLimit;
}
} // namespace

void setRunCost(Cost cost) {
    g_runCost = cost;
}

QString make(const QString &clear, QString *error) {
    return make(clear, g_runCost.load(), error);
}

QString make(const QString &clear, Cost cost, QString *error) {
    if (!sodiumReady(error)) return QString();
    const QByteArray password = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, password.constData(), size_t(password.size()), opsLimit(cost),
                                   memLimit(cost)) != 0) {
        // The cost is always within the scheme's bounds: what fails is getting the memory the hash works in.
        if (error) *error = QStringLiteral("حافظه کافی برای رمزنگاری نبود");
        return QString();
    }
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) {
    return isPbkdf2(stored) || isArgon2(stored);
}

bool needsRehash(const QString &stored) {
    if (!stored.startsWith(kArgon2idPrefix)) return true;
    if (!sodiumReady(nullptr)) return true;
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_argon2id_str_needs_rehash(text.constData(), opsLimit(g_runCost), memLimit(g_runCost)) != 0;
}

bool verify(const QString &stored, const QString &typed, QString *error) {
    if (stored.isEmpty()) return false;
    if (!isHash(stored)) return stored == typed;
    // Without an initialised library no hash is checked, nor is the refusal remembered: the same texts are checked
    // again once it could be initialised.
    if (!sodiumReady(error)) return false;
    RememberedChecks &checks = remembered();
    const QByteArray key = checks.keyOf(stored, typed);
    if (const auto known = checks.find(key)) return *known;
    // A text that asks for more work than any this program writes is refused unchecked.
    if (!(isPbkdf2(stored) ? pbkdf2CostAllowed(stored) : argon2CostAllowed(stored))) return false;
    ++g_computed;
    const bool answer = isPbkdf2(stored) ? verifyPbkdf2(stored, typed) : verifyArgon2(stored, typed);
    checks.remember(key, answer);
    return answer;
}

int computedChecks() {
    return g_computed.load();
}

} // namespace vartash::db::SecretHash
