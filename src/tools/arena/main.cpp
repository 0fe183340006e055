// vandrel-arena: headless matches between AI levels on generated maps; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/arena/arena_report.h"
#include "tools/arena/arena_run.h"

// Picks one job in a fixed order: help, level listing, campaign, then ordinary games, so a
// campaign wins over the JSON choice. Exit code 2 means bad options and 1 that the output could
// not be flushed.
int main(int argc, char** argv) {
    using namespace vandrel;
    const ParsedOptions parsed = parseArenaOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "vandrel-arena: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const ArenaOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(arenaHelp(), stdout);
        return 0;
    }
    if (options.listLevels) {
        std::fputs(levelListing().c_str(), stdout);
        // Output is buffered, so a failed write, on a full disk for instance, may only show at the
        // flush.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Comes before both kinds of match run; help and the listing return without it.
    installArenaHooks();
    if (!options.campaign.empty()) {
        std::fputs(campaignTable(options, runCampaignLevels(options)).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::vector<LevelFigures> figures = levelFigures(options, runArena(options));
    const std::string text = options.json ? arenaJson(options, figures) : arenaTable(options, figures);
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
