#include "frame/frame_services.h"

namespace lark {

namespace {
struct NullSpeech : ISpeechService {
    void InitLanguages(int) override {}
};
struct NullLanguageId : ILanguageIdentification {
    void ResetOptions() override {}
};
struct NullArchive : ISentenceArchive {
    void End() override {}
};
struct NullTranslator : ITranslatorServices {
    void StopDictionaryDialog(long) override {}
    void CloseDictionary(long, long) override {}
    void StopExportDialog(long) override {}
    void DeleteTranslator(long) override {}
    void RegisterTranslator(long) override {}
};
struct NullIdioms : IIdiomService {
    QString LookUp(int, const QString&, long) override { return QString(); }
};
} // namespace

FrameServices FrameServices::WithNullServices() {
    FrameServices s;
    s.speech = std::make_unique<NullSpeech>();
    s.languageId = std::make_unique<NullLanguageId>();
    s.archive = std::make_unique<NullArchive>();
    s.translator = std::make_unique<NullTranslator>();
    s.idioms = std::make_unique<NullIdioms>();
    return s;
}

} // namespace lark
