/*
 * Tests two things: that threshold text is parsed into whole seconds, and that the introduction
 * settings survive a save and load through the config store. The second test first deletes both
 * stored entries, so the defaults it checks do not depend on earlier runs.
 */
#include <gtest/gtest.h>

#include "store/ConfigStore.h"
#include "study/IntroductionOptions.h"

using namespace dorvane;

TEST(ParseThresholdSeconds, AcceptsATrimmedWholeNumberOfSecondsOnly) {
    struct Case {
        const char* text;
        int result;
        std::int32_t seconds;  // when accepted
    };
    // Blank or empty text is accepted as 0 seconds, and a leading plus is allowed. The int32
    // maximum is accepted, but one past it is rejected, as is any sign, fraction or inner text.
    const Case cases[] = {
        {"180", 0, 180},
        {"  42\t", 0, 42},
        {"+7", 0, 7},
        {"", 0, 0},
        {"   ", 0, 0},
        {"0", 0, 0},
        {"2147483647", 0, 2147483647},
        {"2147483648", -1, 0},
        {"-1", -1, 0},
        {"12a", -1, 0},
        {"1.5", -1, 0},
        {"1 2", -1, 0},
        {"ten", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The -5 sentinel shows that a rejected text leaves the output untouched.
        std::int32_t seconds = -5;
        EXPECT_EQ(ParseThresholdSeconds(c.text, seconds), c.result);
        EXPECT_EQ(seconds, c.result == 0 ? c.seconds : -5);
    }
}

TEST(IntroductionSettings, DefaultsUntilStoredThenWhatWasStored) {
    {
        auto config = OpenConfig();
        config->DeleteEntry("EarlyIntroduction");
        config->DeleteEntry("EarlyIntroductionInterval");
        config->Flush();
    }
    IntroductionSettings settings = LoadIntroductionSettings();
    EXPECT_FALSE(settings.duringReview);
    EXPECT_EQ(settings.thresholdSeconds, 180);

    SaveIntroductionSettings({true, 3600});
    settings = LoadIntroductionSettings();
    EXPECT_TRUE(settings.duringReview);
    EXPECT_EQ(settings.thresholdSeconds, 3600);
    wxString stored;
    // The interval is stored as plain decimal text, so it is read back as a string.
    ASSERT_TRUE(ReadConfigString("EarlyIntroductionInterval", &stored));
    EXPECT_EQ(stored, "3600");
    SaveIntroductionSettings({false, 0});
    settings = LoadIntroductionSettings();
    EXPECT_FALSE(settings.duringReview);
    EXPECT_EQ(settings.thresholdSeconds, 0);
}
