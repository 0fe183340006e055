// readPresenceReply and parseVersionText on any text. An accepted reply is two words, and
// writing it back reads to the same reply; an accepted version writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_state_checks.h"
#include "protocol/presence_messages.h"
#include "protocol/server_reply.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto reply = readPresenceReply(text)) {
        fuzz::require(!reply->word.empty() && splitWords(reply->word).size() == 1, "one word after the kind");
        const auto again = readPresenceReply((reply->error ? "ERR " : "VERSION ") + reply->word);
        fuzz::require(again == reply, "written back to the same reply");
    }
    if (const auto version = parseVersionText(text)) {
        for (int32_t part : *version) fuzz::require(part >= 0 && part <= 999999, "parts of six digits");
        const std::string written = std::to_string((*version)[0]) + "." + std::to_string((*version)[1]) + "." +
                                    std::to_string((*version)[2]);
        fuzz::require(parseVersionText(written) == version, "a written version reads back");
    }
    return 0;
}
