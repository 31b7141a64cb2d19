// A shared library opened at the first call of one of its functions rather than when the program starts. Linking
// a library makes the loader open it, and every library it depends on, before main(): milliseconds of the start
// paid for work the user may never ask for. The library's header still gives the types and constants; only the
// calls go through a table of addresses looked up once.
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace vartash {

namespace lazy_library_detail {
// The library's handle, or null with *error set (Persian, naming the file).
void *open(const QString &fileName, QString *error);
// The address of one function, or null with *error set when the library does not have it.
void *find(void *handle, const QString &fileName, const char *name, QString *error);
} // namespace lazy_library_detail

// A table of a library's functions: a struct with one pointer per function and
// `template <class Each> void bind(Each &&each)` calling each(name, slot) for every one. VARTASH_LAZY_TABLE writes
// it from a list macro (FUNCTIONS(X) expanding to X(name) for each function), every slot named and typed as the
// library's header declares the function.
#define VARTASH_LAZY_SLOT(name) decltype(&::name) name = nullptr;
#define VARTASH_LAZY_BIND(name) each(#name, name);
#define VARTASH_LAZY_TABLE(Table, FUNCTIONS)                                                                           \
    struct Table {                                                                                                     \
        FUNCTIONS(VARTASH_LAZY_SLOT)                                                                                   \
        template <class Each> void bind(Each &&each) { FUNCTIONS(VARTASH_LAZY_BIND) }                                  \
    };

template <class Table> class LazyLibrary {
    struct Loaded {
        explicit Loaded(QString name) : fileName(std::move(name)) {}
        QString fileName;
        std::once_flag once;
        Table table;
        QString error;
    };

public:
    // fileName: a SONAME, opened by that name alone, so the system's library path finds it.
    explicit LazyLibrary(QString fileName) : m_library(std::move(fileName)) {}

    // The library's functions, opened and looked up at the first call, once, whichever thread asks first; null
    // with *error (a Persian sentence naming the file) when the file cannot be opened or lacks one of the
    // functions. Every later call gives the first answer.
    const Table *functions(QString *error = nullptr) {
        Loaded *substitute = m_substitute.load();
        Loaded &loaded = substitute ? *substitute : m_library;
        std::call_once(loaded.once, [&loaded] {
            void *handle = lazy_library_detail::open(loaded.fileName, &loaded.error);
            if (!handle) return;
            loaded.table.bind([&loaded, handle](const char *name, auto &slot) {
                void *address = lazy_library_detail::find(handle, loaded.fileName, name, &loaded.error);
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
            });
        });
        if (loaded.error.isEmpty()) return &loaded.table;
        if (error) *error = loaded.error;
        return nullptr;
    }

    // For tests: while the object lives, the functions come from another file (a missing one shows how the callers
    // refuse). One at a time; nothing may be calling the library when it goes.
    class Substitute {
    public:
        Substitute(LazyLibrary &library, const QString &fileName)
            : m_library(library), m_loaded(std::make_unique<Loaded>(fileName)) {
            m_library.m_substitute.store(m_loaded.get());
        }
        ~Substitute() { m_library.m_substitute.store(nullptr); }
        Substitute(const Substitute &) = delete;
        Substitute &operator=(const Substitute &) = delete;

    private:
        LazyLibrary &m_library;
        std::unique_ptr<Loaded> m_loaded;
    };

private:
    Loaded m_library;
    std::atomic<Loaded *> m_substitute{nullptr};
};

} // namespace vartash
