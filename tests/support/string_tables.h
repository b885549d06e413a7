#pragma once
// Tests replace the string table of one language with their own text (an
// empty text removes the language); ResetStringTables gives the compiled
// tables back.
#include "platform/res_string.h"

#include <QString>

#include <map>

namespace lark {

inline std::map<ResLanguage, QString>& ReplacedStringTables() {
    static std::map<ResLanguage, QString> tables;
    return tables;
}

inline void LoadStringTableForTest(ResLanguage language, const QString& tsvText) {
    ReplacedStringTables()[language] = tsvText;
    SetStringTableSource([](ResLanguage l) {
        const auto it = ReplacedStringTables().find(l);
        return it != ReplacedStringTables().end() ? it->second : CompiledStringTable(l);
    });
}

inline void ResetStringTables() {
    ReplacedStringTables().clear();
    SetStringTableSource({});
}

} // namespace lark
