/*
 * Loads the idiom library on demand and runs look-ups through function pointers kept in one shared
 * Module. Each look-up first passes through Bind, which returns at once when this object already
 * holds the pair and otherwise loads, resolves and initialises anew. Each object notes in bound
 * the pair it holds, while the Module notes the pair the library really serves; both must agree
 * before a binding is reused.
 */
#include "services/idioms/say_seek_library.h"

#include "outside/sayseek/sayseek.h"
#include "platform/library.h"
#include "platform/trace.h"

#include <algorithm>

namespace lark {

namespace {

// The library's handle and entry points are shared by every user of the
// class. Never destroyed: the program's object releases the library at exit,
// after function-local statics may already be gone.
struct Module {
    Library lib;
    sayseek::LookFn look = nullptr;
    sayseek::LookWordFn lookWord = nullptr;
    sayseek::InitFn init = nullptr;
    sayseek::FreeFn free = nullptr;
    sayseek::SetThresholdFn setThreshold = nullptr;
    // It is -1 while no pair is initialised, so it must be checked before it is used as an index.
    int initialisedPair = -1; // the pair the library was last initialised for

    void Clear() {
        look = nullptr;
        lookWord = nullptr;
        init = nullptr;
        free = nullptr;
        setThreshold = nullptr;
        initialisedPair = -1;
    }
};

Module& module() {
    static Module* m = new Module;
    return *m;
}

QList<IdiomHit> ToHits(const QList<sayseek::IdiomHit>& raw) {
    QList<IdiomHit> hits;
    hits.reserve(raw.size());
    for (const sayseek::IdiomHit& h : raw)
        hits.append({h.idiom, h.translation, h.percentage});
    return hits;
}

} // namespace

CSaySeekLibrary::~CSaySeekLibrary() {
    Release();
}

// For example, 70 turns look-up on at 70, while 0 or 150 turns it off and stores 0. With no
// library loaded the value is only stored, and Bind hands it over later.
void CSaySeekLibrary::SetThreshold(int value) {
    if (value >= 1 && value <= 100) {
        enabled = 1;
        threshold = value;
    } else {
        enabled = 0;
        threshold = 0;
    }
    if (module().setThreshold)
        module().setThreshold(threshold);
}

int CSaySeekLibrary::Bind(int pair) {
    if (pair < 0 || pair >= kPairCount) {
        m_error = QStringLiteral("Language pair %1 has no idiom look-up.").arg(pair);
        return -1;
    }
    Module& m = module();
    // The library serves one pair at a time, whoever bound it last.
    if (bound[pair] && m.initialisedPair == pair)
        return 0;
    // Cleared before loading, so that after any failure below this object holds no pair and the
    // next call tries again instead of taking the short way out.
    bound.fill(0);
    m_error.clear();

    // Each switch of pair loads the library again; the previous mapping is
    // kept, so the library's own state stays valid.
    Library fresh;
    // Loaded into a local first: when this fails, the shared handle and entry points stay as they
    // were.
    if (!fresh.Load(QString::fromLatin1(kFileName))) {
        m_error = fresh.ErrorString();
        Trace("CSaySeekLibrary::Bind: %s", qPrintable(m_error));
        return -1;
    }
    m.Clear();
    m.lib = std::move(fresh);
    Trace("CSaySeekLibrary::Bind: library loaded for pair %d", pair);
    auto resolve = [&](const char* name, auto& slot) {
        slot = m.lib.ResolveAs<std::remove_reference_t<decltype(slot)>>(name);
        if (!slot)
            m_error = QStringLiteral("The idiom library has no entry point \"%1\".")
                          .arg(QLatin1String(name));
        return slot != nullptr;
    };
    // The chain stops at the first missing name, which is the one the error text gives. Clearing
    // then keeps a half-resolved set from being called.
    if (!resolve("SaySeekLook", m.look) || !resolve("SaySeekLookWord", m.lookWord) ||
        !resolve("SaySeekInit", m.init) || !resolve("SaySeekFree", m.free) ||
        !resolve("SaySeekSetTrshld", m.setThreshold)) {
        Trace("CSaySeekLibrary::Bind: %s", qPrintable(m_error));
        m.Clear();
        return -1;
    }
    Trace("CSaySeekLibrary::Bind: initialising pair %d", pair);
    if (const int rc = m.init(pair); rc != 0) {
        m_error =
            QStringLiteral("The idiom library refused language pair %1 (%2).").arg(pair).arg(rc);
        Trace("CSaySeekLibrary::Bind: %s", qPrintable(m_error));
        return -1;
    }
    // Needed after each load, because a threshold chosen while nothing was bound has not reached
    // the library yet.
    m.setThreshold(threshold);
    // Set only once init has returned 0, so a refused pair is never taken for a bound one. Going
    // from pair 0 to pair 1 ends with bound[1] alone set and 1 here.
    m.initialisedPair = pair;
    bound[pair] = 1;
    return 0;
}

int CSaySeekLibrary::LookUp(int pair, const QString& text, long translator, QList<IdiomHit>& list) {
    list.clear();
    // Testing enabled first means the library is not loaded while look-up is off.
    if (!enabled || Bind(pair) != 0)
        return 0;
    QList<sayseek::IdiomHit> raw;
    const int rc = module().look(text, translator, &raw);
    list = ToHits(raw);
    return rc;
}

int CSaySeekLibrary::LookUpWord(int pair, const QString& word, long translator,
                                QList<IdiomHit>& list) {
    list.clear();
    if (!enabled || Bind(pair) != 0)
        return 0;
    QList<sayseek::IdiomHit> raw;
    const int rc = module().lookWord(word, translator, &raw);
    list = ToHits(raw);
    return rc;
}

// Only an object that holds the pair now in use frees it, so one whose pair was replaced through
// another object leaves the newer one alone. The entry points stay resolved, but the next look-up
// loads again because bound is empty.
void CSaySeekLibrary::Release() {
    Module& m = module();
    const bool any = std::any_of(bound.begin(), bound.end(), [](int b) { return b != 0; });
    if (any && m.free && m.initialisedPair >= 0 && bound[m.initialisedPair]) {
        m.free();
        m.initialisedPair = -1;
    }
    bound.fill(0);
}

CSaySeekLibrary& SaySeekLibrary() {
    static CSaySeekLibrary library;
    return library;
}

} // namespace lark
