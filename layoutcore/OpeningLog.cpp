/*
 * Keeps every logged message in order, and remembers whether any of them was an error.
 */
#include "layoutcore/OpeningLog.h"

#include "model/XmlIO.h"

namespace tavrik {

CollectingLoadLog::CollectingLoadLog() { LoadAborted() = false; }

void CollectingLoadLog::ErrLog(const std::string& msg, bool isError)
{
    entries_.push_back({msg, isError});
    // Sticky: later non-error entries never clear it.
    hasError_ = hasError_ || isError;
}

}  // namespace tavrik
