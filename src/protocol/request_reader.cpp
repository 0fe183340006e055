/*
 * Turns one request line into a checked ServerRequest, or into nothing. readRequest splits the
 * line into words, looks up the verb, and passes the remaining words to readVerbFields through a
 * Fields cursor. Each helper takes words from the front of that cursor, so the order of the calls
 * is the order of the fields on the line. A layout succeeds only when no word is left over, and a
 * half-filled request is dropped on failure.
 */
#include "protocol/request_reader.h"

#include <algorithm>
#include <charconv>

namespace vandrel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at single spaces; false when the line has a control byte, a doubled, leading or
// trailing space, or is longer than a request may be.
bool splitFields(std::string_view line, std::vector<std::string_view>& out) {
    // An empty line is refused here, so a successful split gives at least one word and readRequest
    // can take words[0].
    if (line.empty() || line.size() > kMaxRequestBytes) return false;
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
    // count as a control byte. Bytes above 0x7f pass here and are left to the field checks.
    for (const char c : line)
        if ((unsigned char)c < 0x20 || c == 0x7f) return false;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(' ', start);
        const std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
        // A misplaced space shows up as an empty word. For "BYE " the second search starts at 4,
        // the end of the text, where substr gives an empty view rather than throwing.
        if (word.empty()) return false;
        out.push_back(word);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// A cursor over the words after the verb. Apart from keyword, the readers use up a word even when
// it fails its check, so a failure has to end the whole read. The vector is held by reference and
// must outlive the cursor.
class Fields {
public:
    explicit Fields(const std::vector<std::string_view>& words) : words_(words) {}
    bool done() const { return pos_ == words_.size(); }
    size_t left() const { return words_.size() - pos_; }
    std::optional<std::string_view> word() {
        if (done()) return std::nullopt;
        return words_[pos_++];
    }
    bool hexId(std::string& out) {
        const auto w = word();
        if (!w || !isHexId(*w)) return false;
        out = std::string(*w);
        return true;
    }
    // The limits are narrowed to the 32-bit range first, so the cast cannot change the value
    // whatever limits are passed.
    bool integer(int32_t& out, int64_t lo, int64_t hi) {
        int64_t value = 0;
        if (!integer64(value, std::max<int64_t>(lo, INT32_MIN), std::min<int64_t>(hi, INT32_MAX))) return false;
        out = int32_t(value);
        return true;
    }
    bool integer64(int64_t& out, int64_t lo, int64_t hi) {
        const auto w = word();
        if (!w) return false;
        const auto value = readPlainInt64(*w);
        if (!value || *value < lo || *value > hi) return false;
        out = *value;
        return true;
    }
    bool friendCode(std::string& out) {
        const auto w = word();
        if (!w || !isFriendCode(*w)) return false;
        out = std::string(*w);
        return true;
    }
    // Moves on only when the word matches, so a caller can test for an optional word and then read
    // the same position as something else.
    bool keyword(std::string_view expected) {
        if (done() || words_[pos_] != expected) return false;
        ++pos_;
        return true;
    }

private:
    const std::vector<std::string_view>& words_;
    size_t pos_ = 0;
};

constexpr int64_t kMaxNumber = INT32_MAX;

bool readOrder(Fields& in, TurnOrder& order) {
    return in.integer(order.source, 0, 59) && in.integer(order.target, 0, 59) && in.integer(order.ships, 1, kMaxNumber);
}

// Accepts nothing, "lobby", or "lobby" and a pilot name. The first "lobby" is taken as the
// keyword, so "lobby lobby" gives the pilot name "lobby", while a name on its own is refused.
bool readLobbyTail(Fields& in, ServerRequest& r) {
    r.lobby = in.keyword("lobby");
    if (in.done()) return true;
    if (!r.lobby) return false;
    const auto name = in.word();
    if (!name || !isPilotName(*name)) return false;
    r.pilotName = std::string(*name);
    return in.done();
}

// Leaves the words after the settings to readLobbyTail, so done() is not checked here. The map
// layout takes no "live": that word would stay behind and fail in readLobbyTail.
bool readSettings(Fields& in, RoomSettings& s) {
    if (in.keyword("map")) {
        const auto code = in.word();
        // The same limit as kMaxMapCodeBytes, which is declared further down, so the two have to
        // change together.
        if (!code || code->size() > 3000) return false;
        s.mapCode = std::string(*code);
        return in.integer(s.rivals, 0, 5) && in.integer(s.difficulty, 0, 3);
    }
    if (!in.keyword("random") || !in.integer(s.planets, 3, 60) || !in.integer(s.crowns, 0, 5) ||
        !in.integer(s.density, 0, 100) || !in.integer(s.rivals, 0, 5) || !in.integer(s.difficulty, 0, 3))
        return false;
    s.live = in.keyword("live");
    return true;
}

// The longest map code a request may carry (listing codes of large maps included).
constexpr size_t kMaxMapCodeBytes = 3000;

bool readSocial(Fields& in, ServerRequest& r) {
    const auto verb = in.word();
    if (!verb) return false;
    if (*verb == "LIST") {
        r.social = SocialVerb::List;
        return in.done();
    }
    if (*verb == "INVITE" || *verb == "ADD" || *verb == "REMOVE") {
        r.social = *verb == "INVITE" ? SocialVerb::Invite : *verb == "ADD" ? SocialVerb::Add : SocialVerb::Remove;
        return in.friendCode(r.friendCode) && in.done();
    }
    if (*verb == "SEND") {
        r.social = SocialVerb::Send;
        if (!in.friendCode(r.friendCode)) return false;
        const auto code = in.word();
        if (!code || code->size() > kMaxMapCodeBytes) return false;
        r.mapCode = std::string(*code);
        return in.done();
    }
    if (*verb == "DISMISS") {
        r.social = SocialVerb::Dismiss;
        return in.integer(r.mailId, 1, kMaxNumber) && in.done();
    }
    if (*verb == "NAME") {
        r.social = SocialVerb::Name;
        const auto name = in.word();
        if (!name || !isPilotName(*name)) return false;
        r.pilotName = std::string(*name);
        return in.done();
    }
    return false;
}

// The && chains rely on left-to-right evaluation, as each call takes the next word. On false, r
// may already hold some fields.
bool readVerbFields(RequestVerb verb, Fields& in, ServerRequest& r) {
    switch (verb) {
    case RequestVerb::Hello: {
        // The version word is taken only after a valid run id. A bad id gives an empty version, so
        // the next test covers both faults.
        const auto version = (in.hexId(r.runId) ? in.word() : std::nullopt);
        if (!version || !isVersionText(*version)) return false;
        r.clientVersion = std::string(*version);
        return in.done() || (in.hexId(r.pilotKey) && in.done());
    }
    case RequestVerb::Bye:
        return in.hexId(r.runId) && in.done();
    case RequestVerb::Quick:
        if (!in.hexId(r.ticket)) return false;
        r.live = in.keyword("live");
        return in.done();
    case RequestVerb::Join: {
        if (!in.hexId(r.ticket)) return false;
        const auto code = in.word();
        if (!code || code->size() != 6) return false;
        for (const char c : *code)
            if (!isDigit(c)) return false;
        // Kept as text so that leading zeros survive: 004210 stays six characters.
        r.roomCode = std::string(*code);
        return readLobbyTail(in, r);
    }
    case RequestVerb::Create:
        return in.hexId(r.ticket) && readSettings(in, r.settings) && readLobbyTail(in, r);
    case RequestVerb::Start:
    case RequestVerb::Poll:
    case RequestVerb::Leave:
        return in.hexId(r.ticket) && in.done();
    case RequestVerb::Turn: {
        int32_t count = 0;
        if (!in.hexId(r.ticket) || !in.integer(r.matchNumber, 0, kMaxNumber) ||
            !in.integer(r.turnNumber, 0, kMaxNumber) || !in.integer(count, 0, kMaxNumber))
            return false;
        // The count must match the words left before it sizes anything, so a huge count in a short
        // line allocates nothing. With a count of 2, exactly six words must remain. The loop then
        // uses them all, which is why no done() check follows.
        if (in.left() != size_t(count) * 3) return false;
        r.orders.resize(size_t(count));
        for (TurnOrder& order : r.orders)
            if (!readOrder(in, order)) return false;
        return true;
    }
    case RequestVerb::Launch:
        // Sized before the reading because readOrder writes into orders[0].
        r.orders.resize(1);
        return in.hexId(r.ticket) && in.integer(r.matchNumber, 0, kMaxNumber) &&
               in.integer(r.sequence, 1, kMaxNumber) && readOrder(in, r.orders[0]) && in.done();
    case RequestVerb::Again:
        return in.hexId(r.ticket) && in.integer(r.matchNumber, 0, kMaxNumber) && in.done();
    case RequestVerb::Social:
        return in.hexId(r.pilotKey) && readSocial(in, r);
    case RequestVerb::Score2:
        return in.hexId(r.pilotKey) && in.integer(r.universeCode, 0, kMaxNumber) && in.integer(r.difficulty, 0, 3) &&
               in.integer(r.level, 1, kMaxNumber) && in.integer64(r.turns, 1, INT64_MAX) &&
               in.integer64(r.ships, 0, INT64_MAX) && in.done();
    case RequestVerb::Records:
        return in.hexId(r.pilotKey) && in.integer(r.universeCode, 0, kMaxNumber) && in.integer(r.difficulty, 0, 3) &&
               in.done();
    case RequestVerb::Board2:
        if (!in.hexId(r.pilotKey) || !in.integer(r.universeCode, 0, kMaxNumber) || !in.integer(r.difficulty, 0, 3))
            return false;
        r.near = in.keyword("NEAR");
        // One of the two words is required; NEAR, when it does not match, leaves the word for TOP.
        return (r.near || in.keyword("TOP")) && in.done();
    }
    return false;
}

std::optional<RequestVerb> verbOf(std::string_view word) {
    static constexpr std::pair<std::string_view, RequestVerb> kVerbs[] = {
        {"HELLO", RequestVerb::Hello}, {"BYE", RequestVerb::Bye},       {"QUICK", RequestVerb::Quick},
        {"JOIN", RequestVerb::Join},   {"CREATE", RequestVerb::Create}, {"START", RequestVerb::Start},
        {"POLL", RequestVerb::Poll},   {"LEAVE", RequestVerb::Leave},   {"TURN", RequestVerb::Turn},
        {"LAUNCH", RequestVerb::Launch}, {"AGAIN", RequestVerb::Again}, {"SOCIAL", RequestVerb::Social},
        {"SCORE2", RequestVerb::Score2}, {"RECORDS", RequestVerb::Records}, {"BOARD2", RequestVerb::Board2},
    };
    for (const auto& [name, verb] : kVerbs)
        if (name == word) return verb;
    return std::nullopt;
}

}  // namespace

bool isRequestVerb(std::string_view word) { return verbOf(word).has_value(); }

bool isHexId(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!isDigit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

bool isPilotName(std::string_view text) {
    if (text.empty() || text.size() > 16) return false;
    for (const char c : text)
        if (!isDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '-' && c != '_') return false;
    return true;
}

// parts counts the dots and digits the length of the current number. "1.20.3" ends with parts 2
// and digits 1 and passes. "1..2" fails at its second dot with digits 0, and "1.2" ends with parts
// 1.
bool isVersionText(std::string_view text) {
    int parts = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == '.') {
            if (digits == 0 || ++parts > 2) return false;
            digits = 0;
        } else if (!isDigit(c) || ++digits > 6) {
            return false;
        }
    }
    return parts == 2 && digits > 0;
}

std::optional<int64_t> readPlainInt64(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // Gives each value a single spelling: "0" passes, "007" and "-0" do not. Nineteen digits is
    // the length of the largest 64-bit value.
    if (digits.empty() || digits.size() > 19 || (digits[0] == '0' && (digits.size() > 1 || negative))) return std::nullopt;
    for (const char c : digits)
        if (!isDigit(c)) return std::nullopt;
    // Read with the sign so that the most negative value fits.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Nineteen digits can still be too many, as in 9999999999999999999; from_chars then reports an
    // error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> readPlainInt(std::string_view text) {
    // The longest 32-bit value, -2147483648, has 11 characters.
    if (text.size() > 11) return std::nullopt;
    const auto value = readPlainInt64(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return int32_t(*value);
}

bool isFriendCode(std::string_view text) {
    if (text.size() != 8) return false;
    for (const char c : text)
        if (!isDigit(c)) return false;
    return true;
}

std::optional<ServerRequest> readRequest(std::string_view line) {
    std::vector<std::string_view> words;
    if (!splitFields(line, words)) return std::nullopt;
    const auto verb = verbOf(words[0]);
    if (!verb) return std::nullopt;
    ServerRequest request;
    request.verb = *verb;
    // The cursor refers to rest, and the views in it point into line, so both must last until the
    // fields are read.
    const std::vector<std::string_view> rest(words.begin() + 1, words.end());
    Fields in(rest);
    if (!readVerbFields(*verb, in, request)) return std::nullopt;
    return request;
}

}  // namespace vandrel
