/*
 * Checks how a language becomes a table column and how texts are looked up in it, including
 * damaged tables and live switching. Tests build a FrameworkFixture for the screen, device
 * language and resources, and some then swap the resource roots for a temporary folder with a
 * table of their own. That swap has to come before the LanguageManager::Instance() call whose load
 * is being tested. Log captures show what was reported, while GetText shows what a player would
 * read.
 */
#include "framework/LanguageManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FrameworkFixture.h"
#include "framework/GetText.h"
#include "hub/EventManager.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace Qel::test {
namespace {

using GameMain::Runtime::EventManager;

// Kept at namespace scope because the listener is a plain function that can capture nothing. The
// test that uses it sets it to 0 first.
int raisedCount = 0;
void CountRaise() { ++raisedCount; }

TEST(LanguageManager, TheDeviceLanguagePicksTheColumnAndOthersReadEnglish) {
    struct Case {
        const char* device;  // as AppServices gives it
        const char* column;
        const char* hello;
        const char* logged;
    };
    // The logged name and the column are separate results: "zh" is logged as ChineseTraditional
    // yet reads the zh-Hans column, and "hi" is logged as Hindi yet reads "en".
    for (const Case& c : {Case{"zh-Hans", "zh-Hans", "你好", "ChineseSimplified"},
                          Case{"zh", "zh-Hans", "你好", "ChineseTraditional"},
                          Case{"en", "en", "Hello", "English"}, Case{"ja", "ja", "こんにちは", "Japanese"},
                          Case{"id", "id", "Halo", "Indonesian"}, Case{"hi", "en", "Hello", "Hindi"},
                          Case{"es", "en", "Hello", "Spanish"},
                          Case{"xx", "en", "Hello", "Unknown"}}) {
        // Opened before Instance() is called, so that the line logged while the language is chosen
        // is caught.
        eng::Log::Capture log;
        FrameworkFixture f(1080, 1920, c.device);
        LanguageManager* languages = LanguageManager::Instance();
        EXPECT_EQ(languages->LanguageCustomType, c.column) << c.device;
        EXPECT_EQ(languages->GetText("1001"), c.hello) << c.device;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, std::string("安卓的当前语言：") + c.logged)) << c.device;
    }
}

TEST(LanguageManager, AMissingCodeOrColumnShowsInfoWithAnErrorAndNoEnglishFallback) {
    FrameworkFixture f(1080, 1920, "zh-Hans");
    LanguageManager* languages = LanguageManager::Instance();
    eng::Log::Capture log;
    EXPECT_EQ(languages->GetText("1003"), "Info");  // only in "en"
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "暂无多语言文字：1003"));
    // Setting the field directly skips the choice of column made by ChangeCurrentLanguage, so "ko"
    // stays and the lookup has nowhere to go.
    languages->LanguageCustomType = "ko";  // no such column
    EXPECT_EQ(languages->GetText("1001"), "Info");
    // One error for code 1003 and one for the missing column.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);

    // A value that is not a string shows as its JSON text.
    languages->LanguageCustomType = "ja";
    EXPECT_EQ(languages->GetText("1002"), "7");
}

TEST(LanguageManager, ATableThatIsNotJsonOrNotAnObjectIsReportedWithItsFileAndEveryTextShowsInfo) {
    const auto dir = std::filesystem::temp_directory_path() / ("heap_language_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "Language.json").string();
    const std::pair<const char*, std::string> cases[] = {
        {"{\"en\": {\"1001\": \"Hello\",\n", file + ":2:1:"},
        {"[{\"en\": {\"1001\": \"Hello\"}}]", file + ": the table must be an object"},
    };
    for (const auto& [text, reported] : cases) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the manager reads it.
        std::ofstream(file) << text;
        FrameworkFixture f;
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(dir.string());
        eng::Log::Capture log;
        LanguageManager* languages = LanguageManager::Instance();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, reported)) << text;
        EXPECT_EQ(languages->GetText("1001"), "Info") << text;
    }
    std::filesystem::remove_all(dir);
}

// One text that is not text costs its own entry only, named by place, column and code, and its
// bytes stay out of the log.
TEST(LanguageManager, ABadTextDropsOnlyItsEntryWithItsLineAndColumnInTheLog) {
    const auto dir = std::filesystem::temp_directory_path() / ("heap_language_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "Language.json").string();
    // Binary mode keeps the bytes and line ends exact, which the positions checked below depend
    // on. The doubled backslashes leave JSON escapes in the file, whereas \xff, \xfe, \xc0 and
    // \xaf are raw bytes that form no valid UTF-8.
    std::ofstream(file, std::ios::binary) << "{\"en\": {\"1001\": \"Hello\",\n"
                                              "  \"1002\": \"bad \xff\xfe byte\",\n"
                                              "  \"1003\": \"lone \\ud800 half\", \"1004\": \"pair \\ud83d\\ude00 ok\"},\n"
                                              " \"ja\": {\"1001\": \"\xe3\x81\x93\", \"\xc0\xaf\": \"x\"}}\n";
    FrameworkFixture f(1080, 1920, "en");
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(dir.string());
    eng::Log::Capture log;
    LanguageManager* languages = LanguageManager::Instance();
    EXPECT_EQ(languages->GetText("1001"), "Hello");
    // The two escaped surrogates join into one character, which takes four bytes in UTF-8.
    EXPECT_EQ(languages->GetText("1004"), "pair \xf0\x9f\x98\x80 ok");
    EXPECT_EQ(languages->GetText("1002"), "Info");
    EXPECT_EQ(languages->GetText("1003"), "Info");
    // Columns start at 1, count bytes and point at the opening quote of the bad string. On the
    // fourth line the three-byte character before it makes the column 24; counted in characters it
    // would be 22.
    for (const char* line : {":2:11: ", ":3:11: ", ":4:24: "})
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, file + line)) << line;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "invalid UTF-8; column en, code 1002"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "a lone surrogate; column en, code 1003"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "a code in column ja"));
    // The byte 0xff occurs in no valid UTF-8, so finding it would mean the bad text was copied
    // into the log. The unsigned type matters, since a signed char would never equal 0xff.
    for (const eng::LogLine& l : log.Lines())
        for (unsigned char c : l.text) EXPECT_NE(c, 0xff) << "raw bytes of the bad text in: " << l.text;
    languages->LanguageCustomType = "ja";
    EXPECT_EQ(languages->GetText("1001"), "\xe3\x81\x93");
    std::filesystem::remove_all(dir);
}

TEST(LanguageManager, ASwitchRaisesTheChangeAndEveryGetTextShowsTheNewLanguage) {
    FrameworkFixture f(1080, 1920, "en");
    // The code is set after GetText is added but before the world first steps, and the text is
    // read only after that step.
    auto makeLabel = [](const char* code) {
        auto* o = eng::SceneObject::Create(std::string("Label ") + code);
        auto* text = o->AddComponent<eng::Text>();
        o->AddComponent<GetText>()->strCode = code;
        return text;
    };
    eng::Text* hello = makeLabel("1001");
    eng::Text* bye = makeLabel("1002");
    f.world.Step(1.0f / 60.0f);
    EXPECT_EQ(hello->text, "Hello");
    EXPECT_EQ(bye->text, "Goodbye");
    bye->gameObject()->SetActive(false);  // a hidden panel's text follows too

    int& raised = raisedCount;
    raised = 0;
    EventManager::Instance()->ChangeCurLanguage.Add(&CountRaise);

    LanguageManager::Instance()->ChangeCurrentLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(hello->text, "你好");
    EXPECT_EQ(bye->text, "再见");

    // A language without a column reads English and still tells everyone.
    LanguageManager::Instance()->ChangeCurrentLanguage(SystemLanguage::Korean);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(LanguageManager::Instance()->LanguageCustomType, "en");
    EXPECT_EQ(hello->text, "Hello");

    // A destroyed label stops listening.
    eng::SceneObject::Destroy(hello->gameObject());
    // The step lets the destruction finish. From here on hello is not read again, and the switch
    // that follows must work without that label.
    f.world.Step(1.0f / 60.0f);
    LanguageManager::Instance()->ChangeCurrentLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(bye->text, "7");
    // The event manager is shared, so the counter is taken off again before the test ends.
    EventManager::Instance()->ChangeCurLanguage.Remove(&CountRaise);
}

}  // namespace
}  // namespace Qel::test
