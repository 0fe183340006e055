// The replay file: a header of four lines, one line per frame ("F " and the snapshot), one per
// landing ("B " and the impact) and "END". Readers validate everything and return nothing
// partial.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/replay_recorder.h"
#include "replay/ships_timeline.h"

namespace vandrel {

struct ReplayHeader {
    std::filesystem::path path;
    std::string name;
    std::string subtitle;
    bool turnBased = false;
    bool victory = false;
    bool hasFields = false;  // the file is "VDR2"
    int64_t firstTick = 0;
    int64_t lastTick = 0;
};

// What a loaded file holds: the recording (mode and hasFields from the header), impacts sorted
// by arrival tick.
struct LoadedReplay {
    bool turnBased = false;
    bool hasFields = false;
    std::vector<ReplayFrame> frames;
    std::vector<Impact> impacts;
    ShipsTimeline ships;  // one sample per frame
};

inline constexpr size_t kMaxReplayNameBytes = 64;
inline constexpr size_t kMaxReplaySubtitleBytes = 128;
inline constexpr int64_t kMaxReplayTick = INT32_MAX;

// 1 to 64 bytes, not only spaces, no control byte (below 0x20, or 0x7F); UTF-8 letters pass.
bool isValidReplayName(std::string_view name);

// The whole file as saved.
std::string replayFileText(const ReplayRecorder& recorder, const std::string& name,
                           const std::string& subtitle, bool victory);
// Writes a new "<milliseconds>-<random>.vdr" into the folder (created when missing). Fails, with
// nothing left behind, on an empty recording, an empty folder path, an invalid name or any
// file error; never replaces a file.
bool saveReplay(const ReplayRecorder& recorder, const std::filesystem::path& folder, const std::string& name,
                const std::string& subtitle, bool victory);

// The first four lines; the path is left empty.
std::optional<ReplayHeader> readReplayHeader(std::istream& in);
// Every ".vdr" file of the folder whose header reads, newest (by file name) first. A missing
// folder is an empty list; a folder that cannot be listed fails.
std::optional<std::vector<ReplayHeader>> listReplays(const std::filesystem::path& folder);
// The whole file, every frame and landing validated against the header and the frames before.
std::optional<LoadedReplay> readReplay(std::istream& in);
std::optional<LoadedReplay> loadReplay(const std::filesystem::path& path);

}  // namespace vandrel
