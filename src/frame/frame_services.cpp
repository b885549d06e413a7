/*
 * Supplies the service set a frame starts with, so that it can call a service without testing the
 * pointer first. The frame's constructor takes this set and then lets an installed setup function
 * replace entries. The null services answer with "nothing": no voice, no idiom hits. The
 * translator entry is the exception, since it passes its calls on to the engine.
 */
#include "app/frame_services.h"

#include "outside/lexwright/dict_dialog.h"
#include "outside/relay32/relay32.h"

namespace lark {

namespace {
// No voice: the frame claims no reading.
struct NullSpeech : ISpeechService {
    bool CanSpeak() const override { return false; }
    void InitLanguages(int) override {}
};
struct NullLanguageId : ILanguageIdentification {
    void ResetOptions() override {}
};
struct NullArchive : ISentenceArchive {
    void End() override {}
};
// The engine's translator and dictionary, and the dictionary editor.
struct EngineTranslator : ITranslatorServices {
    void StopDictionaryDialog(long translator) override { lexwright::StopDictDlg(int(translator)); }
    // The handles go to the engine unchecked, narrowed from long to int. ReleaseTranslator returns
    // early on -1 and skips this call when the dictionary handle is 0.
    void CloseDictionary(long translator, long dictionary) override {
        relay32::DictCloseDBEx(int(translator), int(dictionary));
    }
    void StopExportDialog(long) override {}
    void DeleteTranslator(long translator) override { relay32::DeleteTranslator(int(translator)); }
    void RegisterTranslator(long) override {}
};
struct NullIdioms : IIdiomService {
    QList<IdiomHit> LookUp(int, const QString&, long) override { return {}; }
    void SetThreshold(int) override {}
};
} // namespace

FrameServices FrameServices::WithNullServices() {
    FrameServices s;
    s.speech = std::make_unique<NullSpeech>();
    s.languageId = std::make_unique<NullLanguageId>();
    s.archive = std::make_unique<NullArchive>();
    s.translator = std::make_unique<EngineTranslator>();
    s.idioms = std::make_unique<NullIdioms>();
    // These four are created from the interface class itself, so a pure virtual method added to
    // one of them would stop this from compiling.
    s.memory = std::make_unique<ITranslationMemory>();
    s.paneRequests = std::make_unique<IPaneRequests>();
    s.longText = std::make_unique<ILongTextTranslation>();
    s.unknownSearch = std::make_unique<IUnknownWordSearch>();
    return s;
}

} // namespace lark
