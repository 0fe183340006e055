// The presence exchange: HELLO and BYE, the reply to HELLO, and the version text it carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// "HELLO", run id, client version, then the pilot key when there is one.
std::string helloRequest(std::string_view runId, std::string_view clientVersion, std::string_view pilotKey);
// "BYE", run id.
std::string byeRequest(std::string_view runId);

// A reply to HELLO: exactly two words in the whole text, "VERSION" and a version text, or
// "ERR" and a code. The version word is not checked here (see parseVersionText).
struct PresenceReply {
    bool error = false;    // "ERR"
    std::string word;      // the version text, or the error code
    bool operator==(const PresenceReply&) const = default;
};
// None for any other layout (more or fewer words, another first word): such a reply is ignored.
std::optional<PresenceReply> readPresenceReply(std::string_view text);

// Three decimal numbers of 1 to 6 digits separated by ".", nothing around them.
using VersionNumber = std::array<int32_t, 3>;
std::optional<VersionNumber> parseVersionText(std::string_view text);

}  // namespace vandrel
