#pragma once
// The frame's idiom look-up (full edition) on the SaySeek library.
#include "app/frame_panes.h"

#include <memory>

namespace lark {

class CSaySeekLibrary;

class SaySeekIdiomService : public IIdiomService {
public:
    explicit SaySeekIdiomService(CSaySeekLibrary& library) : m_library(library) {}
    QList<IdiomHit> LookUp(int direction, const QString& sentence, long translator) override;
    void SetThreshold(int percent) override;

private:
    CSaySeekLibrary& m_library;
};

// The service over the program's one library object (SaySeekLibrary()), for
// FrameServices::idioms.
std::unique_ptr<IIdiomService> MakeSaySeekIdiomService();

} // namespace lark
