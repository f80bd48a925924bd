/*
 * Translates between language values, log names and device codes through one constant table, which
 * both functions scan from the top. Whatever finds no row comes out as Unknown.
 */
#include "framework/SystemLanguage.h"

#include <array>
#include <utility>

namespace Qel {

namespace {
struct Entry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // as AppServices::DeviceLanguage() gives it
};
// The first matching row wins, so two languages must not share a code. A new enum value needs a
// row here, or its name is logged as "Unknown" and no code leads to it.
constexpr std::array kEntries{
    Entry{SystemLanguage::Chinese, "Chinese", ""},
    Entry{SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-Hans"},
    Entry{SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh"},
    Entry{SystemLanguage::English, "English", "en"},
    Entry{SystemLanguage::Japanese, "Japanese", "ja"},
    Entry{SystemLanguage::Hindi, "Hindi", "hi"},
    Entry{SystemLanguage::Russian, "Russian", "ru"},
    Entry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    Entry{SystemLanguage::German, "German", "de"},
    Entry{SystemLanguage::French, "French", "fr"},
    Entry{SystemLanguage::Spanish, "Spanish", "es"},
    Entry{SystemLanguage::Italian, "Italian", "it"},
    Entry{SystemLanguage::Korean, "Korean", "ko"},
    Entry{SystemLanguage::Indonesian, "Indonesian", "id"},
    Entry{SystemLanguage::Arabic, "Arabic", "ar"},
    Entry{SystemLanguage::Turkish, "Turkish", "tr"},
    Entry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    Entry{SystemLanguage::Thai, "Thai", "th"},
    Entry{SystemLanguage::Unknown, "Unknown", ""},
};
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const Entry& e : kEntries)
        if (e.language == language) return e.name;
    return "Unknown";
}

SystemLanguage SystemLanguageFromCode(std::string_view code) {
    // Answered before the scan, so an empty code is never compared with the rows.
    if (code.empty()) return SystemLanguage::Unknown;
    // The comparison is exact: "en" gives English, but "en-US" matches no row and gives Unknown,
    // for which LanguageManager then picks the English column.
    for (const Entry& e : kEntries)
        if (e.code == code) return e.language;
    return SystemLanguage::Unknown;
}

}  // namespace Qel
