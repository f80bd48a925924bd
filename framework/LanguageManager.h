#pragma once
// Localisation: every visible text is looked up by a numeric text code in one language table,
// in the column picked from the device language; a switch at run time raises the hub's
// ChangeCurLanguage so that texts refresh. A singleton component (LanguageManager::Instance()).
//
// The language table, text asset "Language" (resources/Language.json), one JSON object:
//     {"zh-Hans": {"10093": "设置", "100113": "..."},
//      "en":      {"10093": "Settings", ...},
//      "ja": {...}, "id": {...}, "ru": {...}, "pt": {...}, "de": {...}, "fr": {...}}
// Top level: the column (language code); second level: the text code, a string of digits; the
// value: the text (UTF-8). A look-up goes column first, then code; a value that is not a string
// shows as its JSON text. A code missing from the current column shows "Info" (no fallback to
// English), with the error "暂无多语言文字：<code>" logged. The table is read once.
#include <map>
#include <string>
#include <string_view>

#include "framework/SystemLanguage.h"
#include "hub/MonoSingleton.h"
#include "platform/core/Json.h"

namespace Qel {

class LanguageManager : public GameMain::Runtime::MonoSingleton<LanguageManager> {
public:
    // Creation: builds the device-language table, reads "Language", detects the device language.
    void Awake() override;

    // --- look-ups ---
    // The text of `strCode` in the current column, or "Info".
    std::string GetText(const std::string& strCode) const;
    // The same with its placeholder {0} filled with `value` ("Level {0}" and "7": "Level 7").
    std::string GetText(const std::string& strCode, std::string_view value) const;
    // Fills the first {0} of `pattern` in place with `value` (no allocation when it has room).
    static void Fill(std::string& pattern, std::string_view value);

    // --- the language ---
    // Switches the column (English's for a language without one) and raises ChangeCurLanguage.
    // Not stored: the next start detects the device language again.
    void ChangeCurrentLanguage(SystemLanguage language);
    // Picks the column from the device language and logs "安卓的当前语言：<name>".
    void JuageCurrentCountry();
    // The column a device language reads: "zh-Hans", "en", ...
    std::string ColumnOf(SystemLanguage language) const;

    std::string LanguageCustomType;  // the current column, e.g. "en"
    eng::Json languageJd;            // the whole table
    std::map<SystemLanguage, std::string> mLocalLanguage;

    static constexpr const char* kMissingText = "Info";
};

}  // namespace Qel
