/*
 * Adapts the global functions of recallpane and lksettings to the two interfaces the frame holds,
 * so the objects made here keep no archive state of their own beyond the direction callback.
 */
#include "services/archive/archive_memory.h"

#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/recallpane.h"

namespace lark {

namespace {

class ArchiveMemory : public ITranslationMemory {
public:
    explicit ArchiveMemory(std::function<int()> direction) : m_direction(std::move(direction)) {}
    bool DoNotTranslateArchived() override {
        const lksettings::CSAOptionen* options = lksettings::GetPSatzarchiveCLT();
        return options && options->GetDoNotTranslate();
    }
    bool Find(const QString& sentence, QString& translation) override {
        // The direction is set before the search because LKTMFind takes none; an empty callback
        // leaves the one set earlier.
        if (m_direction)
            recallpane::SetDirection(m_direction());
        QString found;
        if (recallpane::LKTMFind(&found, sentence, 3, 0) <= 0)
            return false;
        // Written only on a hit, so after a miss the caller's translation is unchanged.
        translation = found;
        return true;
    }

private:
    std::function<int()> m_direction;
};

class SentenceArchive : public ISentenceArchive {
public:
    void End() override { recallpane::LKTMEnd(); }
};

} // namespace

std::unique_ptr<ITranslationMemory> MakeArchiveMemory(std::function<int()> direction) {
    return std::make_unique<ArchiveMemory>(std::move(direction));
}

std::unique_ptr<ISentenceArchive> MakeSentenceArchive() {
    return std::make_unique<SentenceArchive>();
}

} // namespace lark
