/*
 * Writes recordings as text files and reads them back under strict checks. Saving builds the whole
 * text in memory and hands it to writeNewFile under a fresh name. Reading has two depths:
 * listReplays reads only the start of each file for its header, while loadReplay passes the whole
 * file to readReplay, which reads the same header and then checks the body line by line. The
 * header's ticks and field flag are promises that the body must keep, so a listed file can still
 * fail to load.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/regular_file.h"
#include "replay/replay_restore.h"
#include "sim/snapshot.h"
#include "storage/data_folder.h"

namespace vandrel {

namespace {

// Both marks are four bytes long, so one length limit serves for either when the first line is
// read.
constexpr std::string_view kPlainMagic = "VDR1";
constexpr std::string_view kFieldsMagic = "VDR2";
// Ample for plain numbers: with both ticks at kMaxReplayTick, "1 1 2147483647 2147483647" takes 25
// bytes.
constexpr size_t kMaxTickLineBytes = 64;
// The longest four header lines, each with its line feed: all the list needs of a file.
constexpr size_t kMaxHeaderBytes =
    kFieldsMagic.size() + kMaxReplayNameBytes + kMaxReplaySubtitleBytes + kMaxTickLineBytes + 4;

// One line without its line feed; false at the end of the stream, when the line has no line
// feed, or when it is longer than `limit` bytes (the rest of it is not read).
bool readLine(std::istream& in, std::string& line, size_t limit) {
    line.clear();
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) return false;
        // The line feed is tested before the limit, so a line of exactly `limit` bytes still
        // passes.
        if (c == '\n') return true;
        if (line.size() == limit) return false;
        line.push_back(char(c));
    }
}

// The whole token must be a number that fits: "12x" stops early, "+5" is not accepted by
// from_chars, and an overflow sets its error code. A minus sign does pass, so callers check the
// range.
bool plainNumber(std::string_view token, int64_t& value) {
    if (token.empty()) return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// turnBased, victory, firstTick and lastTick, nothing more.
bool readTickLine(std::string_view line, ReplayHeader& header) {
    int64_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const size_t space = line.find(' ');
        const bool last = i == 3;
        // The first three numbers need a space after them and the fourth must have none, which
        // rejects both missing and extra numbers. A doubled space leaves an empty token, which
        // plainNumber refuses.
        if (last != (space == std::string_view::npos)) return false;
        if (!plainNumber(line.substr(0, space), values[i])) return false;
        if (!last) line.remove_prefix(space + 1);
    }
    if ((values[0] != 0 && values[0] != 1) || (values[1] != 0 && values[1] != 1)) return false;
    if (values[2] < 0 || values[2] > values[3] || values[3] > kMaxReplayTick) return false;
    // The header is filled only after every check has passed.
    header.turnBased = values[0] == 1;
    header.victory = values[1] == 1;
    header.firstTick = values[2];
    header.lastTick = values[3];
    return true;
}

}  // namespace

// A line feed counts as a control byte here, so a valid name cannot spill into the next header
// line.
bool isValidReplayName(std::string_view name) {
    if (name.empty() || name.size() > kMaxReplayNameBytes) return false;
    if (name.find_first_not_of(' ') == std::string_view::npos) return false;
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and look like control bytes
    // without the cast.
    return std::none_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

// All frames come before the landings because readReplay needs a frame before it can read a "B "
// line. The landings keep the recorder's order; the reader sorts them. A turn-based defeat
// recorded from tick 0 to 240 gets the fourth line "1 0 0 240".
std::string replayFileText(const ReplayRecorder& recorder, const std::string& name, const std::string& subtitle,
                           bool victory) {
    std::string out;
    out += recorder.hasFields ? kFieldsMagic : kPlainMagic;
    out += '\n' + name + '\n' + subtitle + '\n';
    out += recorder.mode == MatchMode::TurnBased ? "1 " : "0 ";
    out += victory ? "1 " : "0 ";
    out += std::to_string(recorder.frames.empty() ? 0 : recorder.frames.front().tick) + ' ';
    out += std::to_string(recorder.frames.empty() ? 0 : recorder.frames.back().tick) + '\n';
    for (const ReplayFrame& frame : recorder.frames) {
        out += "F ";
        out += frame.snapshot;
        out += '\n';
    }
    for (const Impact& impact : recorder.impacts) {
        out += "B ";
        out += writeImpact(impact);
        out += '\n';
    }
    out += "END\n";
    return out;
}

bool saveReplay(const ReplayRecorder& recorder, const std::filesystem::path& folder, const std::string& name,
                const std::string& subtitle, bool victory) {
    // Checked before the folder is touched, so a refused save does not create one.
    if (recorder.frames.empty() || folder.empty() || !isValidReplayName(name)) return false;
    if (!createFolders(folder)) return false;
    removeStaleTemporaries(folder);

    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const uint32_t random = std::random_device{}();
    // The milliseconds come first so that file names sort by time, which listReplays relies on.
    // The random part separates two saves made in the same millisecond.
    const std::string stem = std::to_string(now) + '-' + std::to_string(random);
    const std::filesystem::path target = folder / (stem + ".vdr");
    // listReplays looks for ".vdr" only, so a file under this name never shows up in the list.
    const std::filesystem::path temporary = folder / (stem + ".tmp");
    if (vandrel::exists(target)) return false;
    return writeNewFile(target, temporary, replayFileText(recorder, name, subtitle, victory));
}

// Leaves the stream just after the fourth line feed, where readReplay goes on with the frames.
std::optional<ReplayHeader> readReplayHeader(std::istream& in) {
    ReplayHeader header;
    std::string line;
    if (!readLine(in, line, kFieldsMagic.size()) || (line != kPlainMagic && line != kFieldsMagic)) return std::nullopt;
    header.hasFields = line == kFieldsMagic;
    if (!readLine(in, header.name, kMaxReplayNameBytes) || !isValidReplayName(header.name)) return std::nullopt;
    if (!readLine(in, header.subtitle, kMaxReplaySubtitleBytes)) return std::nullopt;
    if (!readLine(in, line, kMaxTickLineBytes) || !readTickLine(line, header)) return std::nullopt;
    return header;
}

std::optional<std::vector<ReplayHeader>> listReplays(const std::filesystem::path& folder) {
    std::error_code error;
    // Looks at the path itself without following a link, so a link whose target is gone does not
    // count as a missing folder and goes on to listFolder.
    if (std::filesystem::symlink_status(folder, error).type() == std::filesystem::file_type::not_found)
        return std::vector<ReplayHeader>{};
    const std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
    if (!entries) return std::nullopt;
    std::vector<ReplayHeader> headers;
    for (const FolderEntry& entry : *entries) {
        if (entry.folder || entry.path.extension() != ".vdr") continue;
        // At most 264 bytes (4 + 64 + 128 + 64 and four line feeds) are read per file, however
        // long the recording is. A file that cannot be read or has a bad header is left out
        // without failing the list.
        std::optional<std::string> start = readRegularFileStart(entry.path, kMaxHeaderBytes);
        if (!start) continue;
        std::istringstream file(std::move(*start));
        std::optional<ReplayHeader> header = readReplayHeader(file);
        if (!header) continue;
        header->path = entry.path;
        headers.push_back(std::move(*header));
    }
    // Descending paths put the largest millisecond prefix, and so the newest save, first.
    std::sort(headers.begin(), headers.end(), [](const ReplayHeader& a, const ReplayHeader& b) { return a.path > b.path; });
    return headers;
}

std::optional<LoadedReplay> readReplay(std::istream& in) {
    const std::optional<ReplayHeader> header = readReplayHeader(in);
    if (!header) return std::nullopt;
    std::string body;
    // The last read usually comes up short and fails, yet gcount still tells how many bytes
    // arrived, so the tail is kept.
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) body.append(chunk, size_t(in.gcount()));
    // Reaching the end of the stream is normal here; only a real read error sets bad().
    if (in.bad()) return std::nullopt;
    const MatchMode mode = header->turnBased ? MatchMode::TurnBased : MatchMode::RealTime;
    LoadedReplay replay;
    replay.turnBased = header->turnBased;
    replay.hasFields = header->hasFields;

    // The latest frame read: the next frame is checked against it, and landings are read against
    // it.
    std::optional<GameState> current;
    size_t pos = 0;
    while (pos < body.size()) {
        const size_t end = body.find('\n', pos);
        if (end == std::string::npos) return std::nullopt;  // a last line without its line feed
        const std::string_view line(body.data() + pos, end - pos);
        pos = end + 1;
        if (line == "END") {
            // A set `current` means there is at least one frame, so front() and back() are valid.
            // With ticks strictly rising, matching both ends keeps every frame inside the header's
            // range. Nothing may follow "END".
            if (!current || replay.frames.front().tick != header->firstTick ||
                replay.frames.back().tick != header->lastTick || pos != body.size())
                return std::nullopt;
            finishShipsTimeline(replay.ships);
            // recentImpacts needs arrival order; the stable sort keeps landings of the same tick
            // in their recorded order.
            std::stable_sort(replay.impacts.begin(), replay.impacts.end(), [](const Impact& a, const Impact& b) {
                return a.fleet.arrivalTick < b.fleet.arrivalTick;
            });
            return replay;
        }
        if (line.size() < 2 || line[1] != ' ' || line.find('\r') != std::string_view::npos) return std::nullopt;
        const std::string_view text = line.substr(2);
        if (line[0] == 'F') {
            ReadResult<GameState> state = readFrameSnapshot(text, mode);
            if (!state) return std::nullopt;
            // The field flag must agree with every frame: a "VDR2" frame without fields fails, and
            // so does a "VDR1" frame with them.
            if (state.value->fields.empty() == header->hasFields || state.value->tick > header->lastTick)
                return std::nullopt;
            // Strictly rising ticks leave one frame per tick for frameAtOrBefore to find, and the
            // number of planets may not change during a recording.
            if (current &&
                (state.value->tick <= current->tick || state.value->planets.size() != current->planets.size()))
                return std::nullopt;
            // The frame keeps its text, which is parsed again on restoring. The ships must be
            // sampled before the state is moved into `current`.
            replay.frames.push_back({state.value->tick, std::string(text)});
            addShipsSample(replay.ships, *state.value);
            current = std::move(*state.value);
        } else if (line[0] == 'B') {
            if (!current) return std::nullopt;
            // readImpacts expects a count in front of its list; a "B " line holds a single impact
            // without one, so "1 " is put before it.
            ReadResult<std::vector<Impact>> impacts = readImpacts("1 " + std::string(text), *current, 1, INT64_MIN);
            if (!impacts || impacts.value->size() != 1) return std::nullopt;
            replay.impacts.push_back(impacts.value->front());
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // the file ended before "END"
}

std::optional<LoadedReplay> loadReplay(const std::filesystem::path& path) {
    std::optional<std::string> bytes = readRegularFile(path, SIZE_MAX);
    if (!bytes) return std::nullopt;
    std::istringstream file(std::move(*bytes));
    return readReplay(file);
}

}  // namespace vandrel
