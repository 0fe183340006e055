/*
 * Maps a difficulty to a fixed text label; a value outside the four enumerators falls past the
 * switch to "Medium".
 */
#include "sim/records.h"

namespace vandrel {

const char* difficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Medium: return "Medium";
        case Difficulty::Hard: return "Hard";
        case Difficulty::VeryHard: return "Very Hard";
    }
    return "Medium";
}

}  // namespace vandrel
