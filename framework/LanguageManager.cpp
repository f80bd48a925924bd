/*
 * Turns a text code into visible text through a two-level JSON table. Awake fills the
 * language-to-column map, loads the table with unreadable strings marked and then dropped, and
 * picks the starting column last, since ColumnOf needs the map. Look-ups then depend only on the
 * table and LanguageCustomType, which ChangeCurrentLanguage sets before telling listeners to look
 * up again.
 */
#include "framework/LanguageManager.h"

#include "framework/LanguageTable_internal.h"
#include "hub/EventManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"

#include <iterator>
#include <vector>

namespace Qel {

HEAP_COMPONENT(LanguageManager);

namespace {

// Takes out each entry whose code or text was marked bad, and names it in the log by place and
// by column and code, never by its bytes.
void DropBadTexts(eng::Json& table, const std::vector<language_internal::BadString>& bad, const std::string& file) {
    if (bad.empty()) return;
    std::vector<std::string> where(bad.size());
    auto markOf = [](const std::string& text) { return language_internal::MarkedIndex(text); };
    auto note = [&](int index, const std::string& what) {
        // The index was parsed out of table text, so it is checked against the list before it is
        // used.
        if (index >= 0 && static_cast<size_t>(index) < where.size()) where[static_cast<size_t>(index)] = what;
    };
    if (table.is_object()) {
        for (auto column = table.begin(); column != table.end();) {
            if (const int index = markOf(column.key()); index >= 0) {
                note(index, "a column name; the whole column is dropped");
                column = table.erase(column);
                continue;
            }
            if (column->is_object()) {
                for (auto entry = column->begin(); entry != column->end();) {
                    // The code is tested first, then a string value; index stays -1 only when
                    // neither carries a mark, and that decides below whether the entry goes.
                    int index = markOf(entry.key());
                    if (index >= 0) note(index, "a code in column " + column.key());
                    else if (entry->is_string() && (index = markOf(entry->get<std::string>())) >= 0)
                        note(index, "column " + column.key() + ", code " + entry.key());
                    // erase returns the following entry, so the loop moves on without using the
                    // iterator that erase invalidated.
                    entry = index >= 0 ? column->erase(entry) : std::next(entry);
                }
            }
            ++column;
        }
    }
    // A mark not met as a column name, code or text, such as one inside a nested array, leaves its
    // place empty, and its log line gives only position and cause.
    for (size_t i = 0; i < bad.size(); ++i)
        eng::Log::Error(file + ":" + std::to_string(bad[i].line) + ":" + std::to_string(bad[i].column) +
                        ": 多语言文字无效，已跳过（" + bad[i].why + (where[i].empty() ? "" : "; " + where[i]) + "）");
}

}  // namespace

void LanguageManager::Awake() {
    mLocalLanguage = {
        {SystemLanguage::Chinese, "zh-Hans"},
        {SystemLanguage::ChineseSimplified, "zh-Hans"},
        {SystemLanguage::ChineseTraditional, "zh-Hans"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::Indonesian, "id"},
    };
    if (std::shared_ptr<eng::TextAsset> asset = eng::Resources::Load<eng::TextAsset>("Language")) {
        std::string error;
        std::vector<language_internal::BadString> bad;
        // The marks carry indexes into `bad`, so the list must stay unchanged until DropBadTexts
        // has matched them up.
        const std::string text = language_internal::MarkBadStrings(asset->text, bad);
        if (std::optional<eng::Json> doc = eng::ParseJson(text, asset->file, error)) {
            languageJd = std::move(*doc);
            // Every look-up would only say its code is missing: say once what is wrong with the file.
            if (!languageJd.is_object()) eng::Log::Error(asset->file + ": the table must be an object of language columns");
            DropBadTexts(languageJd, bad, asset->file);
        } else {
            eng::Log::Error(error);
        }
    }
    // Runs even when the table could not be loaded, so LanguageCustomType is set either way.
    JuageCurrentCountry();
}


std::string LanguageManager::ColumnOf(SystemLanguage language) const {
    auto it = mLocalLanguage.find(language);
    // Hindi, for example, has no row and reads "en"; at() would throw if the English row were
    // missing.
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
    // Reached alike for a table that is not an object, a missing column and a missing code.
    eng::Log::Error("暂无多语言文字：" + strCode);
    return kMissingText;
}

std::string LanguageManager::GetText(const std::string& strCode, std::string_view value) const {
    std::string text = GetText(strCode);
    Fill(text, value);
    return text;
}

void LanguageManager::Fill(std::string& pattern, std::string_view value) {
    // The 3 is the length of "{0}"; a pattern without the placeholder stays as it is.
    if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
}

void LanguageManager::ChangeCurrentLanguage(SystemLanguage language) {
    // Must come before Raise, because GetText::Refresh reads this column during the call; without
    // a hub the column still changes.
    LanguageCustomType = ColumnOf(language);
    auto* hub = GameMain::Runtime::EventManager::Instance();
    if (hub && !hub->ChangeCurLanguage.Empty()) hub->ChangeCurLanguage.Raise();
}

}  // namespace Qel
