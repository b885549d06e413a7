#pragma once
// What tells the three programs apart. Compiled once per edition: only code
// built with LARK_EDITION may include this header.
#ifndef LARK_EDITION
#error "LARK_EDITION must be defined (0 full, 1 middle, 2 basic)"
#endif

namespace lark::edition {

inline constexpr int kEdition = LARK_EDITION;
inline constexpr bool kFull = LARK_EDITION == 0;
inline constexpr bool kMiddle = LARK_EDITION == 1;
inline constexpr bool kBasic = LARK_EDITION == 2;

#if LARK_EDITION == 0
inline constexpr const char* kProgramName = "larkfull";
inline constexpr const char* kProductCode = "tlarkstudio";
inline constexpr const char* kDictionaryProgram = "tLexStudio";
#elif LARK_EDITION == 1
inline constexpr const char* kProgramName = "larkmid";
inline constexpr const char* kProductCode = "tlarkadvance";
inline constexpr const char* kDictionaryProgram = "tLexAdvance";
#else
inline constexpr const char* kProgramName = "larklite";
inline constexpr const char* kProductCode = "tlarklite";
inline constexpr const char* kDictionaryProgram = "tLexLite";
#endif
inline constexpr const char* kVersionWord = "release12";

} // namespace lark::edition
