// vandrel-mapcode: reads one map code on standard input and prints the listing code of
// its map, with no line feed; prints nothing and exits with 1 when the code is not valid
// or not in its canonical form.
#include <cstdio>

#include "platform/binary_stdio.h"
#include "tools/mapcode/mapcode_tool.h"

int main() {
    vandrel::useBinaryStandardStreams();
    const auto line = vandrel::readCodeLine([] { return std::getchar(); });
    if (!line) return 1;
    const auto listing = vandrel::listingForCodeLine(*line);
    if (!listing) return 1;
    if (std::fwrite(listing->data(), 1, listing->size(), stdout) != listing->size()) return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
