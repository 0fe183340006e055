// The link pages on any query text: nothing crashes, no markup from the query reaches a page,
// and a value no code can hold gives the 400 page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/pages.h"
#include "server/pilots.h"

namespace {

using namespace vandrel;

Store& store() {
    static Store* s = [] {
        auto* made = new Store;
        if (!openStore(*made, ":memory:").empty()) std::abort();
        beginRequest(*made);
        ensurePilot(*made, std::string(64, 'a'), "fuzz", 0);
        commitRequest(*made);
        return made;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size);
    const auto read = readPageQuery(query);
    const Page page = servePage(store(), query);
    if (page.html.find("<script") != std::string::npos || page.html.find("<img") != std::string::npos) std::abort();
    if (!read && page.status != 400) std::abort();
    if (read && read->kind != PageKind::About && read->value.find_first_of("<>\"'&") != std::string::npos &&
        page.status != 400)
        std::abort();
    return 0;
}
