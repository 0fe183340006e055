/*
 * Turns a game state and its impacts into space-separated tokens and parses them back. The writers
 * append tokens in a fixed order that the readers mirror, so a change on one side needs the same
 * change on the other. Reading pulls tokens through a forward-only TokenReader, checks each record
 * before storing it and returns a fixed message at the first violation. Writers print seat numbers
 * as stored, while readers swap them to the viewer's numbering. Impacts are read against an
 * already rebuilt state, whose tick and planet count bound them.
 */
#include "sim/snapshot.h"

#include <charconv>
#include <set>

#include "sim/code_text.h"

namespace vandrel {

// Swaps seat 1 with ownSeat and leaves the others alone: with ownSeat 3, seat 3 becomes 1, 1
// becomes 3 and 2 stays 2. Applying it twice restores the original, and two different seats never
// collapse into one.
int32_t renumberSeat(int32_t seat, int32_t ownSeat) {
    if (seat == ownSeat) return 1;
    if (seat == 1) return ownSeat;
    return seat;
}

namespace {

// The separator goes before the number, so `out` must already hold a first token; the writers
// start with a plain std::to_string for that reason.
void appendNumber(std::string& out, int64_t value) {
    out += ' ';
    out += std::to_string(value);
}

// Reads space-separated tokens; every failure carries the message of what was being read.
class TokenReader {
public:
    // Only a view is kept, so the text must outlive the reader and the words it hands out.
    explicit TokenReader(std::string_view text) : text_(text) {}

    // A token ends at the next space or at the end of the text. After the last one pos_ is size +
    // 1: for "5" it becomes 2 and the next call fails. For "5 " it stops exactly at the size, so
    // one more, empty token comes out.
    bool word(std::string_view& out) {
        if (pos_ > text_.size()) return false;
        const size_t end = std::min(text_.find(' ', pos_), text_.size());
        out = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    bool number(int64_t& out) {
        std::string_view token;
        if (!word(token) || token.empty()) return false;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
        // The whole token must be consumed. "12a" fails here although from_chars has already put
        // 12 into `out`, so `out` means nothing after a false.
        return result.ec == std::errc() && result.ptr == token.data() + token.size();
    }

    // Goes through 64 bits so that 2147483648 is refused instead of wrapping; `out` is left
    // untouched on failure.
    bool number32(int32_t& out) {
        int64_t wide = 0;
        if (!number(wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
        out = int32_t(wide);
        return true;
    }

    bool remaining() const { return pos_ <= text_.size(); }
    // Once the text is used up pos_ can be size + 1, where the unsigned subtraction alone would
    // wrap to a huge count.
    size_t bytesLeft() const { return pos_ <= text_.size() ? text_.size() - pos_ : 0; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Seat 0 passes because an unowned planet carries it; fleets and impacts need a real seat and test
// for 0 separately.
bool validSeat(int64_t seat) { return seat >= 0 && seat <= kMaxSeat; }

template <class T>
ReadResult<T> failure(const char* message) {
    return {std::nullopt, message};
}

}  // namespace

std::string writeSnapshot(const GameState& state) {
    std::string out = std::to_string(state.tick);
    // A winner of 0 stands for a game still running; the reader sets gameOver from any other
    // value.
    appendNumber(out, state.gameOver ? state.winner : 0);
    // With fields, a 0 is written where the planet count would stand. The reader never accepts 0
    // as a count, so it can serve as a marker: "40 0 0 HX1 5" is tick 40, no winner, marker, five
    // planets, while "40 0 5" is the form without fields.
    const bool withFields = !state.fields.empty();
    if (withFields) out += " 0 HX1";
    appendNumber(out, int64_t(state.planets.size()));
    for (const Planet& p : state.planets) {
        out += ' ';
        // The name has to stay a single token; a raw space in it would shift every number that
        // follows.
        out += spacesToTildes(p.name);
        for (int32_t v : {p.x, p.y, p.owner, p.ships, p.production}) appendNumber(out, v);
    }
    // Fleets name their source and target by planet index, so they depend on the planets being
    // written in stored order.
    appendNumber(out, int64_t(state.fleets.size()));
    for (const Fleet& f : state.fleets) {
        appendNumber(out, f.seat);
        appendNumber(out, int64_t(f.source));
        appendNumber(out, int64_t(f.target));
        appendNumber(out, f.ships);
        appendNumber(out, f.launchTick);
        appendNumber(out, f.arrivalTick);
    }
    if (withFields) {
        appendNumber(out, int64_t(state.fields.size()));
        for (const HazardField& f : state.fields) {
            out += ' ';
            out += fieldText(f);
        }
        // The first number of each entry is an index into the fields just written, so their order
        // matters too.
        appendNumber(out, int64_t(state.fieldHistory.size()));
        for (const auto& [key, remainder] : state.fieldHistory) {
            appendNumber(out, int64_t(key.first));
            appendNumber(out, key.second);
            appendNumber(out, remainder);
        }
    }
    return out;
}

// Fills a local state and hands it out only after the last check, so a failure never exposes a
// half-read board.
ReadResult<GameState> readSnapshot(std::string_view text, int32_t ownSeat, MatchMode mode,
                                   std::optional<int64_t> fleetLimit) {
    TokenReader in(text);
    const bool ownSeatValid = ownSeat >= 1 && ownSeat <= kMaxSeat;
    GameState state;
    state.mode = mode;
    state.remote = true;
    state.difficulty = Difficulty::Medium;

    int64_t tick = 0, winnerSeat = 0, planetCount = 0;
    if (!in.number(tick) || !in.number(winnerSeat) || !in.number(planetCount)) return failure<GameState>("Invalid map");
    bool withFields = false;
    if (planetCount == 0) {
        std::string_view rules;
        if (!in.word(rules) || rules != "HX1") return failure<GameState>("Unknown route rules");
        withFields = true;
        if (!in.number(planetCount)) return failure<GameState>("Invalid map");
    }
    // The count is bounded before it sizes the reserve and the loop below. After the marker it is
    // the second count, not the 0, that is tested.
    if (tick < 0 || tick > kMaxReadTick || planetCount < 3 || planetCount > 60) return failure<GameState>("Invalid map");
    state.tick = tick;

    state.planets.reserve(size_t(planetCount));
    for (int64_t i = 0; i < planetCount; ++i) {
        Planet p;
        std::string_view name;
        if (!in.word(name) || !in.number32(p.x) || !in.number32(p.y) || !in.number32(p.owner) ||
            !in.number32(p.ships) || !in.number32(p.production))
            return failure<GameState>("Invalid planet");
        // At least three planets are required, so a bad ownSeat always ends the read by the first
        // of them, before renumberSeat uses it.
        if (!validSeat(p.owner) || !ownSeatValid) return failure<GameState>("Invalid seat");
        if (name.size() > 32 || p.ships < 0 || p.production < 0) return failure<GameState>("Invalid planet");
        p.name = tildesToSpaces(name);
        p.owner = renumberSeat(p.owner, ownSeat);
        state.planets.push_back(std::move(p));
    }

    const int64_t limit = fleetLimit.value_or(mode == MatchMode::TurnBased ? 4096 : 1024);
    int64_t fleetCount = 0;
    if (!in.number(fleetCount) || fleetCount < 0 || fleetCount > limit) return failure<GameState>("Invalid fleet count");
    // Reserves by what the text can hold, not by what it claims. Six one-digit numbers with their
    // separators take 12 bytes, so 120 bytes left reserve room for at most 11 fleets even if 1024
    // are announced.
    state.fleets.reserve(size_t(std::min<int64_t>(fleetCount, int64_t(in.bytesLeft() / 12 + 1))));
    for (int64_t i = 0; i < fleetCount; ++i) {
        int64_t seat = 0, source = 0, target = 0, launchTick = 0, arrivalTick = 0;
        int32_t ships = 0;
        if (!in.number(seat) || !in.number(source) || !in.number(target) || !in.number32(ships) ||
            !in.number(launchTick) || !in.number(arrivalTick))
            return failure<GameState>("Invalid fleet");
        if (!validSeat(seat) || !ownSeatValid) return failure<GameState>("Invalid seat");
        // A fleet must be in flight at the snapshot's tick: at tick 100 a launch at 100 is
        // accepted, an arrival at 100 is not. Testing both ticks first also keeps the travel time
        // subtraction from overflowing.
        if (seat == 0 || source < 0 || source >= planetCount || target < 0 || target >= planetCount || ships <= 0 ||
            launchTick < 0 || tick < launchTick || tick >= arrivalTick || arrivalTick - launchTick > kMaxTravelTicks)
            return failure<GameState>("Invalid fleet");
        state.fleets.push_back({renumberSeat(int32_t(seat), ownSeat), uint64_t(source), uint64_t(target), ships,
                                launchTick, arrivalTick});
    }

    if (withFields) {
        int64_t fieldCount = 0;
        if (!in.number(fieldCount) || fieldCount < 1 || fieldCount > 16) return failure<GameState>("Invalid field count");
        for (int64_t i = 0; i < fieldCount; ++i) {
            std::string_view token;
            std::optional<HazardField> field;
            if (!in.word(token) || !(field = parseFieldText(token))) return failure<GameState>("Invalid field");
            state.fields.push_back(std::move(*field));
        }
        int64_t historyCount = 0;
        // The cap grows with the fields: two of them allow 118 entries.
        if (!in.number(historyCount) || historyCount < 0 || historyCount > 59 * fieldCount)
            return failure<GameState>("Invalid field history");
        for (int64_t i = 0; i < historyCount; ++i) {
            int64_t fieldIndex = 0, seat = 0, remainder = 0;
            if (!in.number(fieldIndex) || !in.number(seat) || !in.number(remainder))
                return failure<GameState>("Invalid field history");
            if (fieldIndex < 0 || fieldIndex >= fieldCount || seat <= 0 || remainder < 0 || remainder > 99)
                return failure<GameState>("Invalid field history");
            if (seat > kMaxSeat || !ownSeatValid) return failure<GameState>("Invalid seat");
            const auto key = std::make_pair(uint64_t(fieldIndex), renumberSeat(int32_t(seat), ownSeat));
            // emplace refuses a key already present, so a second entry for the same field and seat
            // fails the read instead of being dropped.
            if (!state.fieldHistory.emplace(key, int32_t(remainder)).second)
                return failure<GameState>("Invalid field history");
        }
    }

    if (winnerSeat != 0) {
        if (winnerSeat < 1 || winnerSeat > kMaxSeat || !ownSeatValid) return failure<GameState>("Invalid seat");
        state.winner = renumberSeat(int32_t(winnerSeat), ownSeat);
        state.gameOver = true;
    }
    state.computeRivalCount();
    return {std::move(state), {}};
}

// The last token is 1 for a captured planet and 0 for a repelled fleet, the reverse of the
// `repelled` member; readImpacts turns it back.
std::string writeImpact(const Impact& impact) {
    const Fleet& f = impact.fleet;
    std::string out = std::to_string(f.arrivalTick);
    appendNumber(out, f.launchTick);
    appendNumber(out, f.seat);
    appendNumber(out, int64_t(f.source));
    appendNumber(out, int64_t(f.target));
    appendNumber(out, f.ships);
    appendNumber(out, impact.previousOwner);
    appendNumber(out, impact.repelled ? 0 : 1);
    return out;
}

std::string writeImpacts(const std::vector<Impact>& impacts) {
    std::string out = std::to_string(impacts.size());
    for (const Impact& impact : impacts) {
        out += ' ';
        out += writeImpact(impact);
    }
    return out;
}

// Planet indices and ticks are checked against `state`, so it must be the board these impacts
// belong to, read beforehand.
ReadResult<std::vector<Impact>> readImpacts(std::string_view text, const GameState& state, int32_t ownSeat,
                                            int64_t afterTick) {
    using Result = std::vector<Impact>;
    TokenReader in(text);
    const bool ownSeatValid = ownSeat >= 1 && ownSeat <= kMaxSeat;
    const int64_t planetCount = int64_t(state.planets.size());
    int64_t count = 0;
    if (!in.number(count) || count < 0 || count > 512) return failure<Result>("Invalid impact count");
    Result impacts;
    for (int64_t i = 0; i < count; ++i) {
        int64_t arrivalTick = 0, launchTick = 0, seat = 0, source = 0, target = 0, previousOwner = 0, captured = 0;
        int32_t ships = 0;
        if (!in.number(arrivalTick) || !in.number(launchTick) || !in.number(seat) || !in.number(source) ||
            !in.number(target) || !in.number32(ships) || !in.number(previousOwner) || !in.number(captured))
            return failure<Result>("Invalid impact");
        if (!validSeat(seat) || !validSeat(previousOwner) || !ownSeatValid) return failure<Result>("Invalid seat");
        // An impact lies in the past, so unlike a snapshot's fleet it may not arrive later than
        // the state's tick.
        if (seat == 0 || arrivalTick > state.tick || launchTick < 0 || launchTick >= arrivalTick || source < 0 ||
            source >= planetCount || target < 0 || target >= planetCount || ships <= 0 ||
            (captured != 0 && captured != 1))
            return failure<Result>("Invalid impact");
        // Skipping comes after validation, so a malformed old impact still fails the list. With
        // afterTick 40, an arrival at 40 is dropped and one at 41 kept.
        if (arrivalTick <= afterTick) continue;
        Impact impact;
        impact.fleet = {renumberSeat(int32_t(seat), ownSeat), uint64_t(source), uint64_t(target), ships, launchTick,
                        arrivalTick};
        impact.previousOwner = renumberSeat(int32_t(previousOwner), ownSeat);
        impact.repelled = captured == 0;
        impacts.push_back(impact);
    }
    return {std::move(impacts), {}};
}

}  // namespace vandrel
