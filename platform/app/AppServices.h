#pragma once
// What the game asks of the device: who the app is, the user's language, opening a web page,
// quitting, the local clock and the folder where lasting data lives. Static, main thread
// only; every answer can be pinned by a test (see the overrides and ResetState).
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The application's store identifier: the one place it is written.
inline constexpr std::string_view kApplicationIdentifier = "com.qelgames.heaptrio";

class AppServices {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // --- identity and language ---
    static std::string_view ApplicationIdentifier() { return kApplicationIdentifier; }
    // The override when set, else from LC_ALL, LC_MESSAGES, LANG (first one set): "zh-Hans"
    // for zh_CN, zh_SG and zh_Hans, the lower-case language code for the others, "en" for
    // none, "C" and "POSIX".
    static std::string DeviceLanguage();
    // Pins DeviceLanguage to `language` (the --language option, tests); empty clears it.
    static void SetDeviceLanguageOverride(std::string language);
    // The language a locale name such as "pt_BR.UTF-8" stands for, by the rules above.
    static std::string LanguageFromLocale(std::string_view locale);

    // --- leaving the game ---
    // Opens `url` in the system's browser or store app. Only a URL that starts with a scheme
    // ("https:", "market:") is taken; it is recorded, and handed to the system only after
    // SetOpenUrlForReal(true). False (with a warning) when refused or when the system fails.
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    static void SetOpenUrlForReal(bool on);
    // Tells the player why the game cannot go on in the system's own message window (SDL's
    // simple message box), for when no game screen can show it. Blocks until it is closed;
    // false when there is no display to show it on. Each message is also recorded.
    static bool ShowErrorBox(std::string_view title, std::string_view message);
    static const std::vector<std::string>& ShownErrors();
    // Asks the app's loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();

    // --- local clock ---
    // The local wall-clock time now (daylight saving included), as a time point whose UTC
    // reading gives the local date and time fields: format it with gmtime, not localtime.
    static TimePoint Now();
    // The local zone's base offset from UTC in seconds, east positive, without daylight saving.
    static int ZoneOffsetSeconds();
    // Pins Now() to `localNow` and ZoneOffsetSeconds() to `offsetSeconds` until cleared.
    static void SetClockOverride(TimePoint localNow, int offsetSeconds);
    static void ClearClockOverride();

    // --- data folder ---
    // Where the store and the log live: the folder set by SetDataFolder (--data-dir), else
    // $XDG_DATA_HOME/heaptrio, else ~/.local/share/heaptrio. Created when missing; when that
    // fails the error is logged and the path still returned (opening the store then fails).
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);

    // --- tests ---
    // Back to the start: no overrides, no recorded URLs, no quit request, default data folder.
    static void ResetState();
};

}  // namespace eng
