/*
 * Forwards static preference calls to the one installed store, held in a bare pointer that Install
 * swaps. Calls that read or write values go through Installed, which reports a missing store so
 * they can fall back to the default or false. Revision, SaveBackup and WritesPending test the
 * pointer themselves and stay quiet without a store.
 */
#include "platform/prefs/Prefs.h"

#include <cassert>

#include "platform/log/Log.h"

namespace eng {
namespace {

PrefStore* gStore = nullptr;

// The store, or nullptr after logging the misuse (the assert names the fix in debug builds).
PrefStore* Installed(std::string_view key) {
    if (gStore) return gStore;
    Log::Error("preference store used before Prefs::Install, key " + std::string(key));
    // Logged first, so the key is on record even when the assert stops a debug build.
    assert(gStore && "call Prefs::Install(store) before using Prefs");
    return nullptr;
}

}  // namespace

void Prefs::Install(PrefStore* store) { gStore = store; }
PrefStore* Prefs::Store() { return gStore; }

int Prefs::GetInt(std::string_view key, int def) {
    PrefStore* s = Installed(key);
    return s ? s->GetInt(key, def) : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    PrefStore* s = Installed(key);
    return s ? s->GetFloat(key, def) : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    PrefStore* s = Installed(key);
    return s ? s->GetString(key, def) : std::string(def);
}

bool Prefs::HasKey(std::string_view key) {
    PrefStore* s = Installed(key);
    return s && s->HasKey(key);
}

// False does not mean the value is lost: with a store installed, a refused write is kept in memory
// and still read back.
bool Prefs::SetInt(std::string_view key, int value) {
    PrefStore* s = Installed(key);
    return s && s->SetInt(key, value);
}

bool Prefs::SetFloat(std::string_view key, float value) {
    PrefStore* s = Installed(key);
    return s && s->SetFloat(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    PrefStore* s = Installed(key);
    return s && s->SetString(key, value);
}

bool Prefs::DeleteKey(std::string_view key) {
    PrefStore* s = Installed(key);
    return s && s->DeleteKey(key);
}

bool Prefs::DeleteAll() {
    PrefStore* s = Installed("");
    return s && s->DeleteAll();
}

// A store's revision is never 0, so a cached one cannot match after uninstalling.
uint64_t Prefs::Revision() { return gStore ? gStore->revision() : 0; }

void Prefs::SaveBackup() {
    if (!gStore || gStore->path() == ":memory:") return;
    std::string error;
    if (!gStore->SaveBackup(error)) Log::Warning(error);
}

bool Prefs::WritesPending() { return gStore && gStore->WritesPending(); }

}  // namespace eng
