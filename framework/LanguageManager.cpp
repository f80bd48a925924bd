#include "framework/LanguageManager.h"

#include "hub/EventManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"

namespace Qel {

HEAP_COMPONENT(LanguageManager);

void LanguageManager::Awake() {
    mLocalLanguage = {
        {SystemLanguage::Chinese, "zh-Hans"},
        {SystemLanguage::ChineseSimplified, "zh-Hans"},
        {SystemLanguage::ChineseTraditional, "zh-Hans"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Hindi, "id"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::French, "fr"},
    };
    if (std::shared_ptr<eng::TextAsset> asset = eng::Resources::Load<eng::TextAsset>("Language")) {
        std::string error;
        if (std::optional<eng::Json> doc = eng::ParseJson(asset->text, asset->file, error)) {
            languageJd = std::move(*doc);
            // Every look-up would only say its code is missing: say once what is wrong with the file.
            if (!languageJd.is_object()) eng::Log::Error(asset->file + ": the table must be an object of language columns");
        } else {
            eng::Log::Error(error);
        }
    }
    JuageCurrentCountry();
}

std::string LanguageManager::ColumnOf(SystemLanguage language) const {
    auto it = mLocalLanguage.find(language);
    return it != mLocalLanguage.end() ? it->second : mLocalLanguage.at(SystemLanguage::English);
}

void LanguageManager::JuageCurrentCountry() {
    const SystemLanguage device = SystemLanguageFromCode(eng::AppServices::DeviceLanguage());
    eng::Log::Info("安卓的当前语言：" + std::string(SystemLanguageName(device)));
    LanguageCustomType = ColumnOf(device);
}

std::string LanguageManager::GetText(const std::string& strCode) const {
    if (languageJd.is_object()) {
        auto column = languageJd.find(LanguageCustomType);
        if (column != languageJd.end() && column->is_object()) {
            auto text = column->find(strCode);
            if (text != column->end()) return text->is_string() ? text->get<std::string>() : text->dump();
        }
    }
    eng::Log::Error("暂无多语言文字：" + strCode);
    return kMissingText;
}

void LanguageManager::ChangeCurrentLanguage(SystemLanguage language) {
    LanguageCustomType = ColumnOf(language);
    auto* hub = GameMain::Runtime::EventManager::Instance();
    if (hub && !hub->ChangeCurLanguage.Empty()) hub->ChangeCurLanguage.Raise();
}

}  // namespace Qel
