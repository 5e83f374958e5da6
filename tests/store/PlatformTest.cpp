/*
 * Checks process-wide helpers: a reseedable random sequence, a clock that can be pinned for tests,
 * and configuration files kept inside the tests' temporary home.
 */
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/Random.h"
#include "support/TempHome.h"

using namespace dorvane;

TEST(Random, SameSequenceFromTheStartWithinFifteenBits) {
    // Reseeding restarts a fixed sequence, and every value fits in 15 bits, 0 to 32767.
    SeedRandForTesting();
    EXPECT_EQ(Rand(), 41);
    EXPECT_EQ(Rand(), 18467);
    EXPECT_EQ(Rand(), 6334);
    for (int i = 0; i < 100000; ++i) {
        const int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    SeedRandForTesting();
    EXPECT_EQ(Rand(), 41);
}

TEST(Clock, FixedAndSystemTime) {
    // The pinned time is given in seconds and read back in milliseconds. Once released, system
    // time is still reported in whole seconds.
    SetNowForTesting(86400);
    EXPECT_EQ(Now().GetValue().GetValue(), 86'400'000);
    SetNowForTesting(std::nullopt);
    const std::int64_t ms = Now().GetValue().GetValue();
    EXPECT_EQ(ms % 1000, 0);
    EXPECT_GT(ms, 1'600'000'000'000LL);
}

TEST(ConfigStore, LivesInTheTemporaryHomeApartFromTheDataFolder) {
    const wxString home = wxString::FromUTF8(test::TempHomeDir());
    EXPECT_TRUE(UserConfigDir().StartsWith(home));
    EXPECT_TRUE(UserLocalDataDir().StartsWith(home));
    EXPECT_TRUE(UserLocalDataDir().EndsWith("/Dorvane"));
    ASSERT_TRUE(WriteConfigString("SomeKey", "value"));
    EXPECT_TRUE(wxFileName::FileExists(UserConfigDir() + "/Dorvane/Dorvane.conf"));
    // Writing a setting must not create the data folder.
    EXPECT_FALSE(wxFileName::FileExists(UserLocalDataDir()));
}

TEST(ConfigStore, ValuesReadBackLiterallyAcrossObjects) {
    // Dollar and percent signs, equals signs, blanks at either end and backslashes must come back
    // unchanged, neither expanded nor trimmed.
    const wxString values[] = {"$HOME x", "%PATH%", "a=b", " lead and trail ", "Ünïcødé 日本", "back\\slash", "semi;colon#hash"};
    int n = 0;
    for (const wxString& value : values) {
        const wxString key = wxString::Format("Key%d", n++);
        ASSERT_TRUE(WriteConfigString(key, value));
        EXPECT_EQ(ReadConfigString(key, "absent"), value);
    }
    EXPECT_EQ(ReadConfigString("NeverWritten", "absent"), "absent");
}
