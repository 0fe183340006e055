/*
 * Gives fuzz targets a fatal check and a member-by-member comparison of two game states. A false
 * condition prints its label to stderr and aborts, which a fuzzer records as a crash.
 */
#include "fuzz_state_checks.h"

#include <cstdio>
#include <cstdlib>

namespace vandrel::fuzz {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken expectation: %s\n", what);
    std::abort();
}

bool sameSnapshotContent(const GameState& a, const GameState& b) {
    return a.mode == b.mode && a.difficulty == b.difficulty && a.remote == b.remote &&
           a.rivalCount == b.rivalCount && a.tick == b.tick && a.winner == b.winner &&
           a.gameOver == b.gameOver && a.planets == b.planets && a.fields == b.fields &&
           a.fieldHistory == b.fieldHistory && a.fleets == b.fleets;
}

}  // namespace vandrel::fuzz
