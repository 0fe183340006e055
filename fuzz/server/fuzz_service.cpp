// Any request line against a server holding a started turn-based and a started real-time
// room: nothing crashes, and a refused line ("ERR bad_request") leaves every room as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/rival_ai.h"
#include "server/service.h"
#include "server/stored_id.h"

namespace {

using namespace vandrel;

// Sends one line per run to an in-memory server that lives as long as the process, and compares
// its rooms written out before and after. Accepted lines can change those rooms for later runs, so
// a result may depend on earlier inputs. The clock stays at this value for every request.
constexpr int64_t kNow = 1'700'000'000'000;

std::string ticket(char c) { return std::string(32, c); }

Service& service() {
    static Service* s = [] {
        installRivalAi();
        auto* made = new Service;
        if (!openStore(made->store, ":memory:").empty()) std::abort();
        handleRequest(*made, "CREATE " + ticket('a') + " random 8 0 50 1 1 lobby", "127.0.0.1", kNow);
        handleRequest(*made, "QUICK " + ticket('b'), "127.0.0.1", kNow);
        handleRequest(*made, "QUICK " + ticket('c'), "127.0.0.1", kNow);
        handleRequest(*made, "QUICK " + ticket('d') + " live", "127.0.0.1", kNow);
        handleRequest(*made, "QUICK " + ticket('e') + " live", "127.0.0.1", kNow);
        return made;
    }();
    return *s;
}

// One ticket per room is enough: b also covers the room shared with c, and d the one shared with
// e. A ticket without a room adds nothing.
std::string rooms(Service& s) {
    std::string all;
    for (char c : {'a', 'b', 'd'})
        if (auto room = loadRoomByTicket(s.store, storedIdOf(ticket(c)))) all += writeRoom(*room);
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Service& s = service();
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string before = rooms(s);
    // The input's length picks the last part of the address, 0 to 249, so 253 bytes give 3.
    const std::string reply = handleRequest(s, line, "10.0.0." + std::to_string(size % 250), kNow);
    if (reply == "ERR bad_request\n" && rooms(s) != before) std::abort();
    return 0;
}
