/*
 * Holds the selected collection and the threshold as process-wide state and answers look-ups from
 * them. SaySeekInit has to select a collection before either look-up finds anything, and
 * SaySeekLook also needs a threshold, which starts at 0, meaning off.
 */
#include "outside/sayseek/sayseek.h"

#include <QLoggingCategory>

namespace {

// Silent unless the "sayseek" category is switched on.
Q_LOGGING_CATEGORY(lcSaySeek, "sayseek", QtWarningMsg)

struct State {
    const sayseek::IdiomTable* table = nullptr;
    int threshold = 0;
};

State& state() {
    static State s;
    return s;
}

} // namespace

int SaySeekLook(const QString& text, long translator, QList<sayseek::IdiomHit>* list) {
    (void)translator;
    if (!list)
        return 0;
    list->clear();
    const State& s = state();
    if (!s.table || s.threshold <= 0)
        return 0;
    *list = s.table->Find(text, s.threshold);
    return int(list->size());
}

int SaySeekLookWord(const QString& word, long translator, QList<sayseek::IdiomHit>* list) {
    (void)translator;
    if (!list)
        return 0;
    list->clear();
    const State& s = state();
    if (!s.table)
        return 0;
    *list = s.table->FindWord(word);
    return int(list->size());
}

int SaySeekInit(int pair) {
    QString error;
    const sayseek::IdiomTable* table = sayseek::IdiomTable::ForPair(pair, &error);
    // Stored even when null, so a failed call drops the collection selected before.
    state().table = table;
    if (table)
        return 0;
    qCDebug(lcSaySeek, "%s", qPrintable(error));
    return sayseek::IdiomTable::HasCollection(pair) ? 2 : 1;
}

void SaySeekFree() {
    // The table belongs to IdiomTable's static array, so only the pointer is dropped; the
    // threshold stays for the next SaySeekInit.
    state().table = nullptr;
}

void SaySeekSetTrshld(int threshold) {
    state().threshold = threshold >= 1 && threshold <= 100 ? threshold : 0;
}
