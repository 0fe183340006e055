/*
 * Plays a loaded recording by moving one clock, `time`, counted in ticks with a fraction. Playing,
 * stepping and restarting all go through seekReplay, which clamps the clock, restores the state
 * for its whole tick and rebuilds the landing notices. The display is therefore derived from the
 * clock, and jumping back works the same way as playing on.
 */
#include "replay/ui/replay_player.h"

#include <algorithm>
#include <cmath>

#include "play/match_clock.h"
#include "replay/replay_restore.h"
#include "replay/replay_texts.h"

namespace vandrel {

namespace {

MatchMode modeOf(const ReplayPlayer& player) { return player.turnBased ? MatchMode::TurnBased : MatchMode::RealTime; }

// Rebuilt from nothing at every seek, so going back also brings earlier notices back. Ages are in
// seconds at ten ticks each: a landing at tick 100 seen at time 105.5 is 0.55 old.
void rebuildNotices(ReplayPlayer& player) {
    std::vector<ImpactNotice>& notices = player.display.notices;
    notices.clear();
    const std::vector<Impact>& impacts = player.recording.impacts;
    const auto [first, last] = recentImpacts(impacts, player.time);
    for (size_t i = first; i < last; ++i) {
        const float age = float((player.time - double(impacts[i].fleet.arrivalTick)) / 10.0);
        if (age < noticeLifetime(impacts[i])) notices.push_back({impacts[i], age});
    }
}

}  // namespace

// Everything is prepared in a separate player, so a file that does not load leaves the current one
// untouched. The view's floating setting is carried over.
bool openReplay(ReplayPlayer& player, const ReplayHeader& header) {
    std::optional<LoadedReplay> loaded = loadReplay(header.path);
    if (!loaded) return false;
    ReplayPlayer opened;
    opened.name = header.name;
    opened.subtitle = header.subtitle;
    opened.turnBased = header.turnBased;
    opened.victory = header.victory;
    opened.hasFields = header.hasFields;
    opened.firstTick = header.firstTick;
    opened.lastTick = header.lastTick;
    opened.recording = {modeOf(opened), loaded->hasFields, std::move(loaded->frames), std::move(loaded->impacts)};
    opened.ships = std::move(loaded->ships);
    opened.display.state.mode = modeOf(opened);
    opened.view.floating = player.view.floating;
    // Names no frame, so the first seek has to parse one.
    opened.cachedFrame = -1;
    opened.speed = 1;
    // Set before the seek, which turns it off again when the recording's first and last tick are
    // the same.
    opened.playing = true;
    seekReplay(opened, double(opened.firstTick));
    // Must follow the seek, since the planets and fields come from the restored state.
    opened.view.reset(opened.display.state.planets, opened.display.state.fields);
    player = std::move(opened);
    return true;
}

void seekReplay(ReplayPlayer& player, double t) {
    player.time = std::clamp(t, double(player.firstTick), double(player.lastTick));
    GameState& state = player.display.state;
    restoreTick(player.recording.frames, modeOf(player), int64_t(std::floor(player.time)), state, player.cachedFrame);
    // At time 41.3 the state stands at tick 41 and the lag is 0.3. It grows past one tick when the
    // state stops early because the match ended or seat 1 is gone.
    player.display.displayLag = player.time - double(state.tick);
    rebuildNotices(player);
    // The exact comparison works because the clamp returns lastTick itself.
    if (player.time == double(player.lastTick)) player.playing = false;
}

void updateReplay(ReplayPlayer& player, int64_t ms) {
    // At speed 2, 50 ms advance the clock by one tick. A gap of a second or more does not move it,
    // so playback resumes where it was instead of jumping.
    if (player.playing && ms < 1000) {
        seekReplay(player, player.time + double(ms) * player.speed / 100.0);
        return;
    }
    // At the end the clock stands still, so the last notices are aged by real time; paused
    // earlier, they stay frozen.
    if (player.time >= double(player.lastTick)) ageNotices(player.display, std::max<int64_t>(ms, 0));
}

bool canStepBack(const ReplayPlayer& player) { return player.time > double(player.firstTick); }
bool canStepForward(const ReplayPlayer& player) { return player.time < double(player.lastTick); }

void stepBack(ReplayPlayer& player) {
    player.playing = false;
    // Stepping past either end is fine, since seekReplay clamps the time.
    seekReplay(player, player.time - double(replayStepTicks(player.turnBased)));
}

void stepForward(ReplayPlayer& player) {
    player.playing = false;
    seekReplay(player, player.time + double(replayStepTicks(player.turnBased)));
}

void togglePlaying(ReplayPlayer& player) {
    // Reaching the end has already turned playing off, so after this rewind the toggle starts the
    // replay again from its first tick.
    if (player.time >= double(player.lastTick)) seekReplay(player, double(player.firstTick));
    player.playing = !player.playing;
}

void cycleSpeed(ReplayPlayer& player) { player.speed = nextReplaySpeed(player.speed); }

}  // namespace vandrel
