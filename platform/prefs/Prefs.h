#pragma once
// The preference store as game code sees it: static calls over the one installed store.
// The app opens the store and installs it before the game starts; tests install their own.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace eng {

class Prefs {
public:
    // --- setting up ---
    // Makes `store` the one all calls go to; not owned, must outlive its use. nullptr uninstalls.
    static void Install(PrefStore* store);
    // The installed store, or nullptr.
    static PrefStore* Store();

    // --- the store's calls (see PrefStore); before Install they assert, and in a release
    // build log an error and act as an empty store that keeps nothing ---
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // The installed store's revision (PrefStore::revision), 0 without a store.
    static uint64_t Revision();

    // --- safe points and writes the disk refused (see PrefStore) ---
    // Progress reached a point worth keeping (a level completed): checkpoints the store and
    // writes its last good copy; a failure is logged. Nothing for the in-memory store.
    static void SaveBackup();
    // True while some write is kept in memory only because the file did not take it.
    static bool WritesPending();
};

}  // namespace eng
