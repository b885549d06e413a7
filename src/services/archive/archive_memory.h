#pragma once
// The sentence archive as the translation loop's memory (full edition): a
// sentence the archive knows well enough is taken from it instead of being
// sent to the engine, when the archive option asks for that.
#include "app/frame_services.h"

#include <functional>
#include <memory>

namespace lark {

// direction: the current translation direction, asked at each look-up.
std::unique_ptr<ITranslationMemory> MakeArchiveMemory(std::function<int()> direction);
std::unique_ptr<ISentenceArchive> MakeSentenceArchive();

} // namespace lark
