// The two lines of the campaign result panel: the personal result against the previous best,
// and the level-record line from the server's answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/records_files.h"

namespace vandrel {

// "Your best: ...", "Personal best! ...", or "First score! ..." with the points gained.
std::string resultLine(const PendingScore& score, LevelResult previousBest);
// By the record status of the server's answer; empty for a status that changes nothing.
std::string recordLine(std::string_view status, std::string_view holder, int32_t holderCount);

}  // namespace vandrel
