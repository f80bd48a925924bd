#pragma once
// The device languages the game tells apart, named as the log shows them ("English"), and the
// reading of the app's language code (AppServices::DeviceLanguage()) as one of them.
#include <string>
#include <string_view>

namespace Qel {

enum class SystemLanguage {
    Chinese, ChineseSimplified, ChineseTraditional, English, Japanese, Hindi, Russian, Portuguese, German,
    French, Spanish, Italian, Korean, Indonesian, Arabic, Turkish, Vietnamese, Thai, Unknown,
};

// "ChineseSimplified", "English", ..., "Unknown".
std::string_view SystemLanguageName(SystemLanguage language);
// "zh-Hans" gives ChineseSimplified, "zh" (traditional script) ChineseTraditional, "en" English,
// "hi" Hindi, ...; a code without an entry gives Unknown.
SystemLanguage SystemLanguageFromCode(std::string_view code);

}  // namespace Qel
