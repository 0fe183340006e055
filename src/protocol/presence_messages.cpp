/*
 * Writes HELLO and BYE and reads the answer to HELLO in two separate steps. readPresenceReply
 * sorts the reply by its first word and passes the second on unchanged; parseVersionText then
 * turns a version text into numbers that can be compared.
 */
#include "protocol/presence_messages.h"

#include "protocol/request_text.h"
#include "protocol/server_reply.h"

namespace vandrel {

std::string helloRequest(std::string_view runId, std::string_view clientVersion, std::string_view pilotKey) {
    return RequestText("HELLO").field(runId).field(clientVersion).optionalField(pilotKey).text();
}

std::string byeRequest(std::string_view runId) { return RequestText("BYE").field(runId).text(); }

std::optional<PresenceReply> readPresenceReply(std::string_view text) {
    const auto words = splitWords(text);
    if (words.size() != 2) return std::nullopt;
    if (words[0] == "VERSION") return PresenceReply{false, std::string(words[1])};
    if (words[0] == "ERR") return PresenceReply{true, std::string(words[1])};
    return std::nullopt;
}

std::optional<VersionNumber> parseVersionText(std::string_view text) {
    VersionNumber version{};
    size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        const size_t start = pos;
        int32_t value = 0;
        // Up to seven digits are read so that a seventh can be noticed and refused below. Stopping
        // at seven also keeps value within int32_t, at most 9999999.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 7) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        const size_t digits = pos - start;
        if (digits < 1 || digits > 6) return std::nullopt;
        version[part] = value;
    }
    if (pos != text.size()) return std::nullopt;
    return version;
}

}  // namespace vandrel
