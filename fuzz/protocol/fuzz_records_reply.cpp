// The records replies on any bytes: nothing crashes, and what is read keeps its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/records_messages.h"

// Gives the same bytes to three readers in turn, each judged on its own, so a refusal by one does
// not stop the next. Only a value out of range in an accepted reply aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto saved = vandrel::readSavedReply(text, 3); saved && !saved->plain)
        if (saved->bestTurns < 0 || saved->bestShips < 0 || saved->holderCount < 0) std::abort();
    if (const auto groups = vandrel::readRecordsReply(text, 100))
        for (const auto& g : *groups)
            if (g.level < 1 || g.level > 100 || g.recordTurns <= 0 || g.holders <= 0 || g.holder.size() > 16) std::abort();
    if (const auto board = vandrel::readBoard(text)) {
        // An offset equal to the total passes, as for a page past the last row. With a total of 0,
        // a single row aborts, since its rank would have to be at least 1 and at most 0.
        if (board->rows.size() > vandrel::kMaxBoardRows || board->offset < 0 || board->offset > board->total) std::abort();
        for (const auto& r : board->rows)
            if (r.rank < 1 || r.rank > board->total || r.pilotName.size() > 16 || r.cleared <= 0) std::abort();
    }
    return 0;
}
