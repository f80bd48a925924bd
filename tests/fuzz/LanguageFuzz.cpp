// The language table through LanguageManager: read at creation, then every code of every
// column looked up in that column. A look-up always answers a text and never throws, whatever
// the table holds.
#include "tests/fuzz/FuzzSupport.h"

#include "framework/LanguageManager.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteResource("Language", fuzz::Text(data, size));
    eng::Resources::UnloadAll();
    eng::World world;
    Qel::LanguageManager* languages = Qel::LanguageManager::Instance();
    FUZZ_CHECK(languages, "no language manager");
    std::vector<std::string> codes = {"1001", "", "10093"};
    if (languages->languageJd.is_object())
        for (const auto& column : languages->languageJd.items())
            if (column.value().is_object())
                for (const auto& code : column.value().items()) codes.push_back(code.key());
    for (Qel::SystemLanguage language : {Qel::SystemLanguage::ChineseSimplified, Qel::SystemLanguage::English,
                                         Qel::SystemLanguage::Hindi, Qel::SystemLanguage::Indonesian, Qel::SystemLanguage::Korean}) {
        languages->ChangeCurrentLanguage(language);
        for (const std::string& code : codes) (void)languages->GetText(code);
    }
    return 0;
}
