// The request reader on any bytes: it never crashes, and a line it accepts is well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/request_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
#ifdef FUZZ_VERB
    // Each verb's fields: the verb and a valid ticket or run id come first, the fuzzer gives the rest.
    std::string text = std::string(FUZZ_VERB) + " 0123456789abcdef0123456789abcdef";
    if (size > 0) text += ' ';
    text.append(line);
    line = text;
#endif
    const auto request = vandrel::readRequest(line);
    if (!request) return 0;
    if (line.size() > vandrel::kMaxRequestBytes || line.front() == ' ' || line.back() == ' ') std::abort();
    for (const char c : line)
        if ((unsigned char)c < 0x20) std::abort();
    for (const vandrel::TurnOrder& o : request->orders)
        if (o.ships <= 0 || o.source < 0 || o.target < 0) std::abort();
    // The pilots' requests: codes, names and results are as the readers promise.
    if (!request->friendCode.empty() && !vandrel::isFriendCode(request->friendCode)) std::abort();
    if (!request->pilotName.empty() && !vandrel::isPilotName(request->pilotName)) std::abort();
    if (request->verb == vandrel::RequestVerb::Score2 &&
        (request->turns <= 0 || request->ships < 0 || request->level < 1 || request->difficulty > 3))
        std::abort();
    if (request->verb == vandrel::RequestVerb::Social && request->social == vandrel::SocialVerb::Dismiss &&
        request->mailId < 1)
        std::abort();
    if (request->mapCode.find(' ') != std::string::npos) std::abort();
    return 0;
}
