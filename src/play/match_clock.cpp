#include "play/match_clock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vandrel {

namespace {

constexpr double kMaxDisplayLag = 5;


void runLocalClock(Match& match, int64_t elapsedMs) {
    GameState& state = match.state;
    const bool realTime = state.mode == MatchMode::RealTime;
    const int64_t factor = realTime ? 1 : 2;
    const bool wasResolving = state.resolveTicksLeft > 0;

    std::vector<Impact> frameImpacts;
    int64_t budget = elapsedMs * factor;
    while (budget > 0) {
        // Real time runs at most one tick per step, so every tick's landings are recorded
        // one tick at a time.
        const int64_t feed = realTime ? std::min<int64_t>(budget, 100) : budget;
        const int64_t tickBefore = state.tick;
        std::vector<Impact> impacts = state.advance(feed);
        budget -= feed;
        if (state.tick != tickBefore && !match.serverDriven()) recordTick(match.recorder, state, impacts);
        // An online turn's frames come from the server; its landings are recorded as it plays out.
        if (match.serverDriven())
            match.recorder.impacts.insert(match.recorder.impacts.end(), impacts.begin(), impacts.end());
        frameImpacts.insert(frameImpacts.end(), impacts.begin(), impacts.end());
    }

    for (const Impact& impact : frameImpacts) {
        if (impact.previousOwner == 1 && !impact.repelled)
            match.orderBook.orders.erase(int32_t(impact.fleet.target));
        // A landing may lie a fraction of a tick in the past: its notice starts that old.
        const double lateTicks = state.timeInTicks() - double(impact.fleet.arrivalTick);
        match.notices.push_back({impact, float(lateTicks * 100.0 / double(factor * 1000))});
    }

    if (match.serverDriven() && wasResolving && state.resolveTicksLeft <= 0)
        state = *match.pendingState;  // the server's result replaces the animated turn
}

}  // namespace

void ageNotices(Match& match, int64_t elapsedMs) {
    const float seconds = float(elapsedMs) / 1000.0f;
    for (ImpactNotice& notice : match.notices) notice.age += seconds;
    std::erase_if(match.notices, [](const ImpactNotice& notice) {
        return notice.age >= noticeLifetime(notice.impact);
    });
}

float noticeLifetime(const Impact& impact) {
    return impact.repelled ? kRepelledNoticeSeconds : kCaptureNoticeSeconds;
}

bool frameTimeCounts(const ClockConditions& c) { return c.focused && c.focusedBefore && c.elapsedMs < 1000; }

bool matchClockRuns(const ClockConditions& c) {
    const bool overlayStops = !c.onlineScreenOpen && (c.optionsOpen || c.friendsOpen || c.replaysOpen);
    return frameTimeCounts(c) && c.screen == AppScreen::Playing && !c.paused && !overlayStops;
}

void updateMatch(Match& match, int64_t elapsedMs) {
    elapsedMs = std::max<int64_t>(0, elapsedMs);
    ageNotices(match, elapsedMs);
    if (!match.serverDriven() || match.state.mode == MatchMode::TurnBased) {
        runLocalClock(match, elapsedMs);
    } else {
        // The picture runs on for up to half a second past the last state received.
        match.displayLag = std::min(kMaxDisplayLag, match.displayLag + double(elapsedMs) / 100.0);
    }
}

void adoptServerState(Match& match, GameState newState, bool continuesMatch) {
    const double drawnTime = match.state.timeInTicks() + match.displayLag;
    match.state = std::move(newState);
    match.displayLag =
        continuesMatch ? std::clamp(drawnTime - match.state.timeInTicks(), 0.0, kMaxDisplayLag) : 0.0;
}

}  // namespace vandrel
