/*
 * Checks the services an app asks of its platform: language, opening of URLs, quitting, the clock
 * and the data folder. AppServices keeps its overrides and records in static state, so the fixture
 * resets it before and after each test. What it reads from the environment is set through EnvVar
 * objects, whose destructors put the old values back before TearDown runs.
 */
#include "platform/app/AppServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/log/Log.h"

using eng::AppServices;
using namespace std::chrono;

namespace {

// Sets (or with nullptr unsets) an environment variable for one test and puts it back after.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv() may invalidate what getenv() returned. An empty
        // optional means the variable was not set, which the destructor restores by unsetting it.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AppServicesTest : public testing::Test {
protected:
    void SetUp() override { AppServices::ResetState(); }
    void TearDown() override {
        AppServices::ResetState();
        // The test's EnvVar objects are gone by now and TZ has its old value; this makes the C
        // library drop the zone of the last case.
        tzset();
    }
};

}  // namespace

TEST_F(AppServicesTest, TheApplicationIdentifierIsTheStoreName) {
    EXPECT_EQ(AppServices::ApplicationIdentifier(), "com.qelgames.heaptrio");
}

TEST_F(AppServicesTest, LocaleNamesMapToTheGamesLanguageCodes) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // For Chinese a script tag wins over the region: zh-Hans-HK gives zh-Hans and zh_Hant_CN gives
    // zh. Without one, CN and SG mean zh-Hans and TW means zh. Elsewhere the part before the
    // region, encoding or modifier is kept, so sr_RS.UTF-8@latin becomes sr, and names with no
    // language in them fall back to en.
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh-Hans"}, {"zh_SG", "zh-Hans"},         {"zh_Hans", "zh-Hans"},
        {"zh-Hans-HK", "zh-Hans"},  {"zh_TW.UTF-8", "zh"},        {"zh_Hant_CN", "zh"},
        {"en_US.UTF-8", "en"},      {"ja_JP.eucJP", "ja"},        {"id_ID", "id"},
        {"ru_RU.KOI8-R", "ru"},     {"pt_BR.UTF-8", "pt"},        {"de_DE@euro", "de"},
        {"FR_fr", "fr"},            {"sr_RS.UTF-8@latin", "sr"},  {"fil_PH", "fil"},
        {"C", "en"},                {"C.UTF-8", "en"},            {"POSIX", "en"},
        {"", "en"},                 {"1234", "en"},               {"_US", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppServices::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(AppServicesTest, DeviceLanguageTakesTheFirstLocaleVariableSetAndTheOverrideFirst) {
    // Starts with all three unset, so the machine's own locale cannot leak in. The plain setenv()
    // calls below are undone by these objects too. They go from the weakest variable to the
    // strongest, so each new answer shows one step of the order.
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(AppServices::DeviceLanguage(), "en");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(AppServices::DeviceLanguage(), "de");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(AppServices::DeviceLanguage(), "ja");
    setenv("LC_ALL", "", 1);  // set but empty counts as not set
    EXPECT_EQ(AppServices::DeviceLanguage(), "ja");
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(AppServices::DeviceLanguage(), "zh-Hans");

    AppServices::SetDeviceLanguageOverride("ru");
    EXPECT_EQ(AppServices::DeviceLanguage(), "ru");
    AppServices::SetDeviceLanguageOverride("");
    EXPECT_EQ(AppServices::DeviceLanguage(), "zh-Hans");
}

TEST_F(AppServicesTest, OpenUrlRecordsWithoutOpeningUnlessEnabled) {
    const std::string page = "market://details?id=" + std::string(AppServices::ApplicationIdentifier());
    EXPECT_TRUE(AppServices::OpenURL(page));
    EXPECT_TRUE(AppServices::OpenURL("https://example.org/privacy"));
    EXPECT_EQ(AppServices::OpenedUrls(),
              (std::vector<std::string>{page, "https://example.org/privacy"}));
}

TEST_F(AppServicesTest, OpenUrlRefusesTextsThatAreNotUrls) {
    eng::Log::Capture log;
    for (const char* bad : {"", "--help", "-x:y", "/etc/passwd", "no scheme here", ":x",
                            "ht tp://a", "https://a\nb", "9http://a"}) {
        EXPECT_FALSE(AppServices::OpenURL(bad)) << bad;
    }
    EXPECT_TRUE(AppServices::OpenedUrls().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 9);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "--help"));
}

TEST_F(AppServicesTest, QuitIsARequestTheLoopReads) {
    EXPECT_FALSE(AppServices::QuitRequested());
    AppServices::Quit();
    EXPECT_TRUE(AppServices::QuitRequested());
    AppServices::ResetState();
    EXPECT_FALSE(AppServices::QuitRequested());
}

TEST_F(AppServicesTest, TheClockOverrideIsReturnedAsGivenUntilCleared) {
    // 23:30 with an offset of eight hours would be 07:30 on the next day. Now() has to return the
    // pinned time without adding the offset.
    const AppServices::TimePoint pinned = sys_days{2024y / 3 / 9} + 23h + 30min;
    AppServices::SetClockOverride(pinned, 8 * 3600);
    EXPECT_EQ(AppServices::Now(), pinned);
    EXPECT_EQ(AppServices::ZoneOffsetSeconds(), 8 * 3600);
    AppServices::ClearClockOverride();
    EXPECT_NE(AppServices::Now(), pinned);
}

// The base offset ignores summer time in either hemisphere; Now() includes it.
TEST_F(AppServicesTest, TheLocalClockFollowsTheZoneAndItsBaseOffsetSkipsSummerTime) {
    struct Case {
        const char* tz;
        int baseOffset;
    };
    // POSIX zone strings count hours west of Greenwich as positive, so JST-9 is nine hours ahead
    // and EST5EDT five behind. The AEST row has its summer time from October to April, across the
    // new year.
    const Case cases[] = {
        {"UTC0", 0},
        {"JST-9", 9 * 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600},
        {"EST5EDT,M3.2.0,M11.1.0", -5 * 3600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 10 * 3600},
        {"<+0530>-5:30", 5 * 3600 + 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        EnvVar tz("TZ", c.tz);
        // Asked before any tzset() in this round, so it has to notice the changed TZ by itself.
        EXPECT_EQ(AppServices::ZoneOffsetSeconds(), c.baseOffset);

        const auto before = system_clock::now();
        const auto local = AppServices::Now();
        const auto after = system_clock::now();
        // localtime_r() need not read TZ on its own, so without this the expected offset could
        // come from another zone.
        tzset();
        std::time_t t = system_clock::to_time_t(before);
        std::tm tm{};
        localtime_r(&t, &tm);
        const auto offset = seconds(tm.tm_gmtoff);
        EXPECT_GE(local, before + offset - 1s);
        EXPECT_LE(local, after + offset + 1s);
        // Summer time adds to the base offset, never replaces it.
        EXPECT_GE(duration_cast<seconds>(offset).count(), c.baseOffset);
    }
}

TEST_F(AppServicesTest, TheDataFolderIsMadeWhereTheOptionOrTheEnvironmentSays) {
    std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path root = pattern;
    {
        EnvVar xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        // Points into the temporary folder too, so the fallback tested below makes nothing in the
        // real home.
        EnvVar home("HOME", (root / "home").c_str());
        EXPECT_EQ(AppServices::DataFolder(), (root / "xdg" / "heaptrio").string());
        EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "heaptrio"));

        setenv("XDG_DATA_HOME", "relative/place", 1);  // ignored, as the XDG rules say
        EXPECT_EQ(AppServices::DataFolder(), (root / "home/.local/share/heaptrio").string());
        EXPECT_TRUE(std::filesystem::is_directory(root / "home/.local/share/heaptrio"));

        AppServices::SetDataFolder((root / "given" / "deep").string());
        EXPECT_EQ(AppServices::DataFolder(), (root / "given" / "deep").string());
        EXPECT_TRUE(std::filesystem::is_directory(root / "given" / "deep"));
    }
    {
        // A regular file cannot hold a folder, so creation must fail. The path is still returned
        // as given, and the error names it.
        std::ofstream(root / "plain") << "x";
        AppServices::SetDataFolder((root / "plain" / "sub").string());
        eng::Log::Capture log;
        EXPECT_EQ(AppServices::DataFolder(), (root / "plain" / "sub").string());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, (root / "plain" / "sub").string()));
    }
    std::filesystem::remove_all(root);
}
