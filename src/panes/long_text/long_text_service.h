#pragma once
// The whole-text command's fast road: the long-text dialog run modally on
// the files the command wrote.
#include "app/frame_services.h"

#include <functional>

namespace lark {

class LongTextTranslation : public ILongTextTranslation {
public:
    // translator: the current translator handle when the road is taken.
    explicit LongTextTranslation(std::function<long()> translator)
        : m_translator(std::move(translator)) {}
    bool Offered() const override { return true; }
    Outcome Run(const QString& inPath, const QString& outPath, qint64 size) override;

private:
    std::function<long()> m_translator;
};

} // namespace lark
