#pragma once
// Tables the engine reads from the lexicon folder, one per language (and
// folder), made once per process. Every sentence asks, often on several
// threads: the last answer of a thread serves while the folder and the
// language stay the same, so that the lock is taken only on a change.
#include "outside/relay32/relay32.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace relay32 {

// The table of `language` from the current lexicon folder; make(folder,
// language) builds it the first time (it may answer an empty table).
template <typename Table, typename Make>
const Table& FolderTable(const QString& language, Make make) {
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<Table>> tables;
    thread_local QString lastFolder, lastLanguage;
    thread_local const Table* last = nullptr;
    const QString folder = LexiconFolder();
    if (last && folder == lastFolder && language == lastLanguage)
        return *last;
    std::lock_guard lock(mutex);
    auto& slot = tables[folder + u'\n' + language];
    if (!slot)
        slot = make(folder, language);
    lastFolder = folder;
    lastLanguage = language;
    last = slot.get();
    return *slot;
}

} // namespace relay32
