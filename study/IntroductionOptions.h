#pragma once
// When new cards are introduced: only after every due card, or during the
// review of due cards once every ready card's interval exceeds a number of
// seconds. Kept in the settings as "EarlyIntroduction" and
// "EarlyIntroductionInterval".
#include <cstdint>

#include <wx/string.h>

namespace dorvane {

struct IntroductionSettings {
    bool duringReview = false;
    std::int32_t thresholdSeconds = 180;
};

// The stored settings; false and 180 where nothing is stored.
IntroductionSettings LoadIntroductionSettings();
void SaveIntroductionSettings(const IntroductionSettings& settings);

// The seconds field's text, trimmed at both ends, as a whole number from 0
// to 2147483647 (a sign is allowed; an empty text is 0): 0 and the number in
// seconds, or -1 with seconds untouched.
int ParseThresholdSeconds(const wxString& text, std::int32_t& seconds);

}  // namespace dorvane
