/*
 * Answers the game's questions to the device from one process-wide state. Where an override is set
 * it wins; otherwise the environment, the password database or the system clock is read at the
 * time of the call. URLs that pass the scheme check and error messages are recorded before the
 * system layer gets them, and the data folder is made when its path is asked for. There is no
 * locking, so calls must stay on one thread.
 */
#include "platform/app/AppServices.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/app/System_internal.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// One value for both, so a pinned local time cannot be paired with the real zone's offset.
struct ClockOverride {
    AppServices::TimePoint localNow;
    int offsetSeconds;
};

struct State {
    std::string languageOverride;
    std::vector<std::string> openedUrls;
    std::vector<std::string> shownErrors;
    bool openUrlForReal = false;
    bool quitRequested = false;
    std::optional<ClockOverride> clock;
    std::string dataFolder;     // empty: the default
    std::string createdFolder;  // the last folder made sure of (or reported), so it is done once
};

// Built on first use, so start-up order does not matter. The lists handed out by reference live
// here; ResetState assigns over the object, so such references stay bound but see empty lists.
State& GetState() {
    static State s;
    return s;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
    // cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// True for an empty text, so the caller checks the length as well.
bool IsAlpha(std::string_view text) {
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

// "https:", "market:": a letter, then letters, digits, "+", "-" or ".", then ":". Refusing
// anything else keeps an option-like text ("--help") or a bare path away from the opener.
bool HasScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // This scan covers the whole URL, not just the scheme. Bytes from 0x80 up pass, so UTF-8 text
    // is accepted.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// localtime_r need not reread the zone settings, so callers run tzset first.
std::tm LocalTm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "heaptrio").string();
    std::string home;
    // An empty HOME counts as unset and falls through to the user's password entry.
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) {
        Log::Warning("no home folder known; the data folder is ./heaptrio");
        return "heaptrio";
    }
    return (fs::path(home) / ".local" / "share" / "heaptrio").string();
}

}  // namespace

std::string AppServices::LanguageFromLocale(std::string_view locale) {
    // Drop the encoding and the modifier: "sr_RS.UTF-8@latin" -> "sr_RS".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= makes an empty locale still yield one empty part, so parts.front() below is valid.
    // "sr_RS" gives "sr" and "rs": the second pass ends at 5, start becomes 6 and the loop stops.
    while (start <= locale.size()) {
        const size_t end = std::min(locale.find_first_of("_-", start), locale.size());
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& language = parts.front();
    if (language == "zh") {
        bool simplified = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            // A written script beats the region: "zh_Hant_CN" gives "zh", although "cn" alone
            // would mean simplified.
            if (parts[i] == "hant") return "zh";
            simplified |= parts[i] == "hans" || parts[i] == "cn" || parts[i] == "sg";
        }
        return simplified ? "zh-Hans" : "zh";
    }
    // "pt_BR" gives "pt"; "C" is too short and "POSIX" too long to count as a language code.
    if ((language.size() == 2 || language.size() == 3) && IsAlpha(language)) return language;
    return "en";  // none, "C", "POSIX" or something unreadable
}

std::string AppServices::DeviceLanguage() {
    if (!GetState().languageOverride.empty()) return GetState().languageOverride;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty is passed over, and the next one decides.
        const char* value = std::getenv(name);
        if (value && *value) return LanguageFromLocale(value);
    }
    return "en";
}

void AppServices::SetDeviceLanguageOverride(std::string language) {
    GetState().languageOverride = std::move(language);
}

bool AppServices::OpenURL(std::string_view url) {
    State& s = GetState();
    if (!HasScheme(url)) {
        Log::Warning("URL refused, it has no scheme or holds control characters: " +
                     std::string(url));
        return false;
    }
    // Recorded before the attempt, so a URL the system fails to open is still listed.
    s.openedUrls.emplace_back(url);
    if (!s.openUrlForReal) return true;
    std::string error;
    if (!OpenUrlOnSystem(s.openedUrls.back(), error)) {
        Log::Warning("URL cannot be opened: " + std::string(url) + ": " + error);
        return false;
    }
    return true;
}

const std::vector<std::string>& AppServices::OpenedUrls() { return GetState().openedUrls; }

bool AppServices::ShowErrorBox(std::string_view title, std::string_view message) {
    State& s = GetState();
    s.shownErrors.emplace_back(message);
    return ShowErrorBoxOnSystem(std::string(title), s.shownErrors.back());
}

const std::vector<std::string>& AppServices::ShownErrors() { return GetState().shownErrors; }
void AppServices::SetOpenUrlForReal(bool on) { GetState().openUrlForReal = on; }
void AppServices::Quit() { GetState().quitRequested = true; }
bool AppServices::QuitRequested() { return GetState().quitRequested; }

AppServices::TimePoint AppServices::Now() {
    if (const auto& c = GetState().clock) return c->localNow;
    // Read the zone afresh: the user may have changed it while the game runs.
    tzset();
    const TimePoint now = std::chrono::system_clock::now();
    const std::tm local = LocalTm(std::chrono::system_clock::to_time_t(now));
    // The shift makes a UTC reading show local time: at 12:00 UTC with an offset of 7200 the
    // result reads 14:00.
    return now + std::chrono::seconds(local.tm_gmtoff);
}

int AppServices::ZoneOffsetSeconds() {
    if (const auto& c = GetState().clock) return c->offsetSeconds;
    tzset();
    const std::time_t now = std::time(nullptr);
    const std::tm local = LocalTm(now);
    // Zero means standard time and a negative value means unknown; both take the current offset as
    // the base.
    if (local.tm_isdst <= 0) return static_cast<int>(local.tm_gmtoff);
    // In summer time now: the base offset is the one of this year's other half.
    std::tm probe{};
    probe.tm_year = local.tm_year;
    probe.tm_mday = 1;
    // Tries 1 January and 1 July, so either hemisphere finds its standard time. With 7200 in a
    // northern summer, January reports 3600 and that is returned.
    for (int month : {0, 6}) {
        probe.tm_mon = month;
        const std::tm other = LocalTm(timegm(&probe));
        if (other.tm_isdst == 0) return static_cast<int>(other.tm_gmtoff);
    }
    // Neither date was in standard time, so daylight saving is taken to be one hour.
    return static_cast<int>(local.tm_gmtoff) - 3600;
}

void AppServices::SetClockOverride(TimePoint localNow, int offsetSeconds) {
    GetState().clock = ClockOverride{localNow, offsetSeconds};
}

void AppServices::ClearClockOverride() { GetState().clock.reset(); }

std::string AppServices::DataFolder() {
    State& s = GetState();
    std::string folder = s.dataFolder.empty() ? DefaultDataFolder() : s.dataFolder;
    if (folder != s.createdFolder) {
        // Remembered before the attempt, so a folder that cannot be made is logged once and not at
        // each call.
        s.createdFolder = folder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec))
            Log::Error("data folder cannot be created: " + folder +
                       (ec ? ": " + ec.message() : std::string(": not a folder")));
    }
    return folder;
}

void AppServices::SetDataFolder(std::string folder) { GetState().dataFolder = std::move(folder); }

// This also forgets createdFolder, so the next DataFolder call checks the folder again.
void AppServices::ResetState() { GetState() = State{}; }

}  // namespace eng
