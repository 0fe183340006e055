// The map pages in a real browser: headless Chromium with a fresh profile and its background
// traffic off loads a page from the server on loopback and saves a screenshot, whose planets
// are then found by their colours.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "../platform/test_folder.h"
#include "test_database.h"
#include "mapgen/map_spec.h"
#include "mapgen/seat_rgb.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

// Runs the program and waits at most 60 s for it; the exit status, -1 when it had to be killed.
int runBounded(std::vector<std::string> args) {
    // The pointers lead into the strings of args, which is a copy owned by this call and isn't
    // changed afterwards. execvp needs the null pointer at the end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // Reached just when the program couldn't be started. _exit ends the child without running
        // the test program's exit handlers or flushing its buffers a second time.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns at once while the child still runs, so the deadline is checked between
        // looks. A child ended by a signal also gives -1.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // With no descriptors to watch, this is a 50 ms sleep.
        poll(nullptr, 0, 50);
    }
    kill(pid, SIGKILL);
    // Waits for the killed child so that it doesn't remain as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

// "#rrggbb" -> pixels of exactly that colour in the picture.
std::map<std::string, long> colourCounts(const std::filesystem::path& png) {
    std::map<std::string, long> counts;
    // Dropping the alpha channel leaves colours of six hex digits. The histogram has one line per
    // colour, with the pixel count before a colon and the colour after a # sign.
    const std::string command = "convert '" + png.string() + "' -alpha off -format %c histogram:info:-";
    FILE* in = popen(command.c_str(), "r");
    if (!in) return counts;
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        long count = 0;
        char hex[16] = {};
        const char* mark = std::strchr(line, '#');
        // A line counts just when both the number and the hex colour can be read, so other output
        // is skipped.
        if (std::sscanf(line, " %ld:", &count) == 1 && mark && std::sscanf(mark, "#%6[0-9A-Fa-f]", hex) == 1) {
            std::string key = std::string("#") + hex;
            // Lower case matches the keys that hexOf makes, whichever case the tool prints.
            for (char& c : key) c = char(std::tolower(c));
            counts[key] += count;
        }
    }
    pclose(in);
    return counts;
}

std::string hexOf(SeatRgb c) {
    // Eight characters hold the # sign, six digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

class WorkshopBrowserTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.output(); }

    std::map<std::string, long> screenshot(const std::string& target, const std::string& name) {
        const auto shot = folder / (name + ".png");
        std::vector<std::string> args = {"chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--disable-sync", "--user-data-dir=" + (folder / ("profile-" + name)).string(),
                                         "--window-size=900,1000", "--hide-scrollbars",
                                         "--screenshot=" + shot.string(),
                                         "http://127.0.0.1:" + std::to_string(server.port()) + target};
        // Chromium refuses to run as root with its sandbox on. The switch goes in after the
        // program name, which must stay first.
        if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
        EXPECT_EQ(runBounded(args), 0) << "chromium";
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
        return colourCounts(shot);
    }

    // Declared before the server because members are built in this order and the server's
    // arguments use the folder. The server is also destroyed first.
    std::filesystem::path folder = freshTestFolder("vandrel-workshop-browser");
    WorkshopProcess server{folder / "data", workshopDatabaseArgs(folder)};
};

TEST_F(WorkshopBrowserTest, ASettingsCodesPageShowsItsPlanetsInSeatColoursWithGoldCrowns) {
    const auto seen = screenshot("/Vandrel/?map=VD1-4242-14-2-50-2-0-1", "settings");
    // Planets are discs of at least 24 units: hundreds of pixels of the exact colour each.
    for (const int seat : {0, 1, 2, 3}) EXPECT_GT(seen.count(hexOf(seatRgb(seat))) ? seen.at(hexOf(seatRgb(seat))) : 0, 200) << seat;
    EXPECT_GT(seen.count(hexOf(kCrownGold)) ? seen.at(hexOf(kCrownGold)) : 0, 200);
}

TEST_F(WorkshopBrowserTest, AListingCodeWithHazardFieldsShowsItsPlanets) {
    MapSpec map;
    map.name = "Drift Belt";
    // Owners 1 and 2 each hold one planet and two planets are neutral, so the page reports one AI
    // rival and the picture must show three colours.
    map.planets = {{"Home", 100, 100, 1, 30, 3}, {"Far", 700, 420, 2, 30, 3}, {"Mid", 400, 260, 0, 10, 2},
                   {"Edge", 650, 90, 0, 8, 1}};
    HazardField dust;
    dust.id = "f1";
    dust.name = "Dust";
    dust.kind = "asteroids";
    dust.x = 300;
    dust.y = 380;
    dust.radius = 90;
    dust.loss = 10;
    map.fields = {dust};
    const std::string code = map.listingCode();
    // Stops here if the code has another form or can't be parsed, since the page checks below
    // would then fail for a less obvious reason.
    ASSERT_TRUE(code.starts_with("VA2.")) << code;
    ASSERT_TRUE(parseMapCode(code)) << code;
    const auto page = server.get("/Vandrel/?map=" + code);
    EXPECT_NE(page.body.find("Drift Belt"), std::string::npos);
    EXPECT_NE(page.body.find("4 planets &middot; no Crown planets &middot; 1 AI rival &middot; Turn based &middot; 1 hazard field"), std::string::npos);
    const auto seen = screenshot("/Vandrel/?map=" + code, "listing");
    for (const int seat : {0, 1, 2}) EXPECT_GT(seen.count(hexOf(seatRgb(seat))) ? seen.at(hexOf(seatRgb(seat))) : 0, 200) << seat;
    // This map has no Crown planets, so not one pixel may have the exact crown colour.
    EXPECT_EQ(seen.count(hexOf(kCrownGold)), 0u);
}

}  // namespace
}  // namespace vandrel::test
