#pragma once
// How times are stored: whole seconds since 1970 in 32 bits, with -1 for a
// time that does not fit.
#include <cstdint>

#include <wx/datetime.h>

#include "store/FlashCard.h"

namespace dorvane {

// Database seconds of a time: -1 before 1970 and from 2147483647 s on.
std::int64_t DatabaseSeconds(const wxDateTime& time);

// A next review past January 2038 is kept as the latest storable second: -1
// would make the card due for ever.
std::int64_t NextReviewSeconds(const ReviewState& state);

// A cutoff past January 2038 still means "everything due before then", not
// "nothing" as -1 would.
std::int64_t CutoffSeconds(const wxDateTime& time);

// The low 32 bits of a stored time are signed seconds since 1970.
wxDateTime TimeFromStored(std::int64_t stored);
// Those seconds alone.
std::int32_t StoredSeconds(std::int64_t stored);

}  // namespace dorvane
