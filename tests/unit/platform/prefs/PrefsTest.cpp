/*
 * Checks that the static Prefs calls act on whichever store was installed last, and what they do
 * when there is none. The installed store is process-wide state, so each test sets it first and
 * none leaves a store behind.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

using eng::Prefs;

TEST(Prefs, CallsGoToTheInstalledStore) {
    auto first = eng::PrefStore::OpenInMemory();
    auto second = eng::PrefStore::OpenInMemory();
    Prefs::Install(first.get());
    EXPECT_EQ(Prefs::Store(), first.get());
    EXPECT_TRUE(Prefs::SetInt("PibbleGame_propTime", 2));
    EXPECT_TRUE(Prefs::SetFloat("PibbleGame_gold", 10.5f));
    EXPECT_TRUE(Prefs::SetString("PibbleGame_CurrentTheme", "Forest"));
    EXPECT_EQ(first->GetInt("PibbleGame_propTime"), 2);
    EXPECT_EQ(Prefs::GetFloat("PibbleGame_gold"), 10.5f);
    EXPECT_EQ(Prefs::GetString("PibbleGame_CurrentTheme", "Fantastic"), "Forest");
    EXPECT_TRUE(Prefs::DeleteKey("PibbleGame_gold"));
    EXPECT_FALSE(Prefs::HasKey("PibbleGame_gold"));

    // The second store never received the key, so the fallback of -1 shows that reads moved over
    // with the install.
    Prefs::Install(second.get());
    EXPECT_EQ(Prefs::GetInt("PibbleGame_propTime", -1), -1);
    Prefs::Install(first.get());
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(first->HasKey("PibbleGame_propTime"));
    // Install took a plain pointer, and both stores die with this scope, so it is cleared first.
    Prefs::Install(nullptr);
}

// A debug build stops with the fix named; a release build goes on with defaults, saving nothing.
TEST(PrefsDeathTest, UsingPrefsBeforeInstallIsRefusedWithTheFix) {
    Prefs::Install(nullptr);
    // A debug build runs the block in a child process, so these keep their initial values here; a
    // release build runs it in place.
    int level = 1;
    bool wrote = false;
    EXPECT_DEBUG_DEATH(
        {
            level = Prefs::GetInt("PibbleGame_CurrentMaxLevel", 1);
            wrote = Prefs::SetInt("PibbleGame_CurrentMaxLevel", 2);
        },
        "Prefs::Install");
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(wrote);
}
