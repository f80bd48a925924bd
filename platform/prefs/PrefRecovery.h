#pragma once
// Opens the store of a data folder so that the game always starts with the player's progress.
// Spoilt files (not a database, pages that fail the check, a garbled log) are moved aside with
// their bytes kept, as "<name>.damaged-<UTC time>", and the last good copy beside the store
// (PrefStore::SaveBackup) comes back in their place; so does a store that holds less than its
// copy (a file emptied to 0 bytes, a log cut short). One log line names what was moved and
// what came back.
#include <memory>
#include <string>

#include "platform/prefs/PrefStore.h"

namespace eng {

class PrefRecovery {
public:
    // Opens or creates `folder`/prefs.db, repairing as above. Gives nullptr only when the folder
    // cannot hold a store at all (missing, not writable, a folder in place of the file, a full
    // disk for a fresh store), with `error` naming the folder and what to do about it.
    static std::unique_ptr<PrefStore> OpenInFolder(const std::string& folder, std::string& error,
                                                   PrefDurability durability = PrefDurability::Synced);

    // The suffix a spoilt file is renamed with, before the time.
    static constexpr std::string_view kDamagedSuffix = ".damaged-";
};

}  // namespace eng
