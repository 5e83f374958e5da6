/*
 * Reads and writes the introduction settings through the config store under two keys, each falling
 * back to the struct's defaults when nothing is stored, and reads the seconds field's trimmed text
 * as a whole number from 0 up.
 */
#include "study/IntroductionOptions.h"

#include <climits>

#include "store/ConfigStore.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {
const char kDuringKey[] = "EarlyIntroduction";
const char kThresholdKey[] = "EarlyIntroductionInterval";
}  // namespace

IntroductionSettings LoadIntroductionSettings() {
    IntroductionSettings settings;
    auto config = OpenConfig();
    settings.duringReview = config->ReadBool(kDuringKey, settings.duringReview);
    long threshold = settings.thresholdSeconds;
    // A long may be wider than 32 bits, so a stored number outside that range is dropped and the
    // default kept.
    if (config->Read(kThresholdKey, &threshold) && threshold >= INT32_MIN && threshold <= INT32_MAX)
        settings.thresholdSeconds = static_cast<std::int32_t>(threshold);
    return settings;
}

void SaveIntroductionSettings(const IntroductionSettings& settings) {
    auto config = OpenConfig();
    config->Write(kDuringKey, settings.duringReview);
    config->Write(kThresholdKey, static_cast<long>(settings.thresholdSeconds));
    config->Flush();
}

int ParseThresholdSeconds(const wxString& text, std::int32_t& seconds) {
    return ParseWholeNumber(Trimmed(text), seconds, 0, INT32_MAX);
}

}  // namespace dorvane
