/*
 * Passes the frame's idiom calls on to the shared library object, which must outlive the service.
 */
#include "services/idioms/idiom_service.h"

#include "services/idioms/say_seek_library.h"

namespace lark {

QList<IdiomHit> SaySeekIdiomService::LookUp(int direction, const QString& sentence,
                                            long translator) {
    QList<IdiomHit> hits;
    // The list can be filled even when the result is 0, so the result decides.
    if (m_library.LookUp(direction, sentence, translator, hits) == 0)
        hits.clear();
    return hits;
}

void SaySeekIdiomService::SetThreshold(int percent) {
    m_library.SetThreshold(percent);
}

std::unique_ptr<IIdiomService> MakeSaySeekIdiomService() {
    return std::make_unique<SaySeekIdiomService>(SaySeekLibrary());
}

} // namespace lark
