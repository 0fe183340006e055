/*
 * Turns a custom setup into a playing match. The setup is copied out for a replay, the map is
 * either the chosen one reseated or one generated from the settings, and the match is built on it.
 */
#include <algorithm>

#include "menus/setup_ui.h"

namespace vandrel {

Match startCustomMatch(const CustomSetup& setup, CustomSetup& replaySetup, AppScreen& screen) {
    replaySetup = setup;
    const Difficulty matchDifficulty = effectiveDifficulty(setup);
    // Map codes carry no Very Hard: the map itself says Hard.
    const Difficulty mapDifficulty = std::min(setup.difficulty, Difficulty::Hard);
    MapSpec map;
    if (setup.chosenMap) {
        map = setup.chosenMap->withSeats(setup.aiPlayers, mapDifficulty);
    } else {
        MapSettings settings{newMapSeed(),     setup.planetCount, setup.crownCount, setup.density,
                             setup.aiPlayers, setup.mode,        mapDifficulty};
        map = MapSpec::fromSettings(settings);
    }
    Match match(map, matchDifficulty);
    // Compared after withSeats: if reseating changed the code, this is no longer the chosen map
    // and mapSaveState is left alone.
    if (setup.chosenMap && map.code() == setup.chosenMap->code()) match.mapSaveState = 1;
    screen = AppScreen::Playing;
    match.canResume = true;
    return match;
}

}  // namespace vandrel
