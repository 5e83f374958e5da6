#pragma once
#include <cstdint>
#include <optional>

#include <wx/datetime.h>

namespace dorvane {

// The program's one source of "now": the current time in whole seconds
// (milliseconds always 0). Tests fix it with SetNowForTesting.
wxDateTime Now();

// Seconds since 1970-01-01 UTC that Now() reports; nullopt returns to the
// system clock.
void SetNowForTesting(std::optional<std::int64_t> secondsSince1970);

}  // namespace dorvane
