/*
 * Checks how a match is recorded as frames and landings, and how the recording is written to a
 * text file, listed and read back. smallRecording plays ten ticks through recordFrame and
 * recordTick, and most of the file tests start from its result. replayFileText or saveReplay turns
 * it into text; readReplay and loadReplay read that text whole, while listReplays looks at the
 * header alone. Malformed files are made by altering a text that is first shown to load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "../platform/odd_files.h"
#include "../platform/test_folder.h"
#include "replay/replay_file.h"
#include "sim/snapshot.h"
#include "storage/data_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

// Planets are named by index in launches and landings, so 2 is Mid and 3 is the first index out of
// range. Mid lies 40 across and 30 down from Home, a distance of 50. The optional hazard field
// decides whether the recording is written as VDR2 or VDR1.
GameState smallState(MatchMode mode, bool withFields) {
    std::vector<Planet> planets = {{"Home", 0, 0, 1, 30, 2}, {"Far Rock", 140, 0, 2, 25, 2}, {"Mid", 40, 30, 0, 5, 1}};
    std::vector<HazardField> fields;
    if (withFields) fields.push_back({"f1", "Belt", "asteroids", 70, 0, 20, 0, 0, 10});
    return GameState(mode, Difficulty::Medium, std::move(planets), std::move(fields));
}

// Frames at 0, 5 and 10 of a real-time state, with one landing in between.
ReplayRecorder smallRecording(bool withFields = false) {
    ReplayRecorder recorder;
    GameState state = smallState(MatchMode::RealTime, withFields);
    recordFrame(recorder, state);
    state.launch(1, 0, 2, 10);
    // Still tick 0: this frame replaces the one before, so the first frame already shows the fleet
    // under way.
    recordFrame(recorder, state);
    std::vector<Impact> impacts;
    for (int i = 0; i < 10; ++i) {
        // Emptied before each step, so recordTick is handed the landings of that step alone and
        // none is recorded twice.
        impacts.clear();
        state.stepTick(impacts);
        recordTick(recorder, state, impacts);
        // Asked for by hand, as recordTick takes no frame at tick 5: it is neither a hundred nor
        // the tick of a launch.
        if (state.tick == 5) recordFrame(recorder, state);
    }
    // The final frame, whose tick 10 becomes the last tick in the file header.
    recordFrame(recorder, state);
    return recorder;
}

// Reads a whole replay from memory, so the format can be tested apart from files; no value means
// the text was refused.
std::optional<LoadedReplay> loadText(const std::string& text) {
    std::istringstream in(text);
    return readReplay(in);
}

class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override { folder = test::freshTestFolder("replays"); }
    // Takes everything below the folder with it, including the subfolder that saveReplay makes.
    void TearDown() override { fs::remove_all(folder); }

    fs::path writeFile(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // Binary keeps line feeds as they are on Windows, where text mode would add the carriage
        // returns that the format refuses. An existing file of that name is overwritten.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Includes subfolders and comes in no fixed order, so the tests compare it only where a single
    // name is expected.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

TEST(ReplayRecorder, FramesAtTheirMoments) {
    ReplayRecorder recorder = smallRecording();
    std::vector<int64_t> ticks;
    for (const ReplayFrame& f : recorder.frames) ticks.push_back(f.tick);
    // Built at 0; the send at 0 replaces that frame; 5 by hand; 10 is the final one.
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 5, 10}));
    // The fleet sent at tick 0 lands at tick 8, between the last two frames, so it is known from
    // the impact list and not from a frame of its own.
    ASSERT_EQ(recorder.impacts.size(), 1u);
    // The last six numbers are the fleet: seat 1, from planet 0 to planet 2, 10 ships, launched at
    // 0, arriving at 8. Finding them in the first frame proves that the frame from before the
    // launch was replaced.
    EXPECT_NE(recorder.frames.front().snapshot.find(" 1 1 0 2 10 0 8"), std::string::npos);

    // An older state is never recorded over a newer frame.
    recordFrame(recorder, smallState(MatchMode::RealTime, false));
    // The fresh state stands at tick 0, behind the last frame at 10, so it is ignored and frame
    // ticks keep rising.
    EXPECT_EQ(recorder.frames.size(), 3u);
    EXPECT_EQ(recorder.frames.back().tick, 10);
}

TEST(ReplayRecorder, RealTimeTicksTakeFramesOnHundredsAndLaunchesTurnBasedOnesNone) {
    // Empty hooks, so the launch made below is the only one; a rival's own launch would add a
    // frame and upset the expected ticks.
    installRivalHooks({});
    ReplayRecorder recorder;
    GameState state = smallState(MatchMode::RealTime, false);
    std::vector<Impact> none;
    for (int i = 0; i < 230; ++i) {
        state.stepTick(none);
        // Launched after the step and before recordTick, which has to notice the new fleet by
        // itself and take a frame at 150.
        if (state.tick == 150) state.launch(2, 1, 2, 3);  // as a rival does inside the step
        recordTick(recorder, state, none);
    }
    std::vector<int64_t> ticks;
    for (const ReplayFrame& f : recorder.frames) ticks.push_back(f.tick);
    // No frame at 0, because recordFrame was not called before the first step, and none at 230,
    // because nobody asked for a final one.
    EXPECT_EQ(ticks, (std::vector<int64_t>{100, 150, 200}));

    ReplayRecorder turnBased;
    GameState planned = smallState(MatchMode::TurnBased, false);
    // Committing the turn sets the planned state going, so the calls to advance below have
    // something to play out.
    planned.commitTurn();
    for (int i = 0; i < 20; ++i) {
        planned.advance(100);
        recordTick(turnBased, planned, none);
    }
    EXPECT_TRUE(turnBased.frames.empty()) << "turn-based ticks take no frame until the end";
}

TEST(ReplayNames, Validity) {
    // The limits from both sides: 64 letters pass and 65 do not, and a name needs something
    // besides spaces, though spaces around it do no harm. Control characters are refused, 0x7f
    // included, while letters and dashes outside ASCII are fine.
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Duel", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"   ", false},
        {" a ", true},
        {"tab\there", false},
        {"del\x7f", false},
        {"\u00c9toile de mer \u2013 \u00fcber", true},
        {"line\nbreak", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidReplayName(c.name), c.valid) << c.name;
}

TEST_F(ReplayFolderTest, SavedReplayListsAndLoadsBack) {
    const ReplayRecorder recorder = smallRecording(true);
    const std::string name = "Étoile du soir";
    // The subfolder does not exist yet; saving creates it. The recording has a hazard field, and
    // the name has a letter outside ASCII that must come back unchanged from the header.
    ASSERT_TRUE(saveReplay(recorder, folder / "replays", name, "Custom Game / Hard", true));
    const auto listed = listReplays(folder / "replays");
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    const ReplayHeader& h = listed->front();
    EXPECT_EQ(h.name, name);
    EXPECT_EQ(h.subtitle, "Custom Game / Hard");
    EXPECT_FALSE(h.turnBased);
    EXPECT_TRUE(h.victory);
    EXPECT_TRUE(h.hasFields);
    // These are the ticks of the first and last frames, not a count of frames.
    EXPECT_EQ(h.firstTick, 0);
    EXPECT_EQ(h.lastTick, 10);
    const std::string file = h.path.filename().string();
    EXPECT_EQ(h.path.extension(), ".vdr");
    EXPECT_NE(file.find('-'), std::string::npos);
    // A recording with hazard fields is marked VDR2 and one without VDR1; the reader refuses a
    // file whose mark and frames disagree.
    EXPECT_EQ(test::readText(h.path).substr(0, 5), "VDR2\n");

    const auto loaded = loadReplay(h.path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->turnBased);
    EXPECT_TRUE(loaded->hasFields);
    // Frames and landings are compared whole, so nothing may be lost or rounded on the way through
    // the file.
    EXPECT_EQ(loaded->frames, recorder.frames);
    EXPECT_EQ(loaded->impacts, recorder.impacts);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"replays"});
}

TEST_F(ReplayFolderTest, ListIsNewestFirstAndSkipsOtherFiles) {
    // One valid text goes into every file here, so only the name and the kind of entry decide what
    // is listed.
    const std::string text = replayFileText(smallRecording(), "A", "Custom Game / Easy", false);
    writeFile("1700000000000-5.vdr", text);
    writeFile("1800000000000-7.vdr", text);
    writeFile("1900000000000-1.tmp", text);
    writeFile("notes.vdr.bak", text);
    writeFile("1750000000000-2.VDR", text);
    // A folder with a fitting name is passed over too: an entry must be a file.
    fs::create_directories(folder / "2000000000000-1.vdr");
    const auto listed = listReplays(folder);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ(listed->at(0).path.filename(), "1800000000000-7.vdr");
    EXPECT_EQ(listed->at(1).path.filename(), "1700000000000-5.vdr");

    const auto missing = listReplays(folder / "missing");
    // A folder that does not exist yet simply holds no replays and gives an empty list. A path
    // that is a file, as below, gives no list at all, so a caller can tell the two apart.
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());
    EXPECT_FALSE(listReplays(writeFile("plain-file", "x")).has_value());
}

// A FIFO or socket named like a replay would freeze the list and the player on a plain open.
TEST_F(ReplayFolderTest, FifoOrSocketNamedLikeAReplayIsLeftOutWithoutWaiting) {
    // Made first, so it stays in place through all the opens below.
    test::Watchdog watchdog;
    writeFile("1700000000000-5.vdr", replayFileText(smallRecording(), "A", "Custom Game / Easy", false));
    // Both special files carry higher numbers than the real replay, so they would stand ahead of
    // it in a newest-first list; the real one must still be found.
    ASSERT_TRUE(test::makeFifo(folder / "1800000000000-7.vdr"));
    test::SocketFile socket(folder / "1900000000000-3.vdr");
    ASSERT_TRUE(socket.made());
    const auto listed = listReplays(folder);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0).path.filename(), "1700000000000-5.vdr");
    EXPECT_FALSE(loadReplay(folder / "1800000000000-7.vdr").has_value());
    EXPECT_FALSE(loadReplay(folder / "1900000000000-3.vdr").has_value());
    EXPECT_TRUE(loadReplay(folder / "1700000000000-5.vdr").has_value());
}

// What a killed save left a minute ago or more goes before the next save; a younger one may be
// another instance's save in progress.
TEST_F(ReplayFolderTest, SavingRemovesStaleTemporaries) {
    const fs::path stale = writeFile("1700000000000-99.tmp", "left by a killed save");
    const fs::path young = writeFile("1700000000001-98.tmp", "being written");
    // The two names differ by a millisecond at most, so it is the write time, moved back five
    // minutes, that marks the first file as stale.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    ASSERT_TRUE(saveReplay(smallRecording(), folder, "Name", "Custom Game", false));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
}

TEST_F(ReplayFolderTest, FailedSavesLeaveNothingAndNeverOverwrite) {
    const ReplayRecorder recorder = smallRecording();
    // A recorder without frames has nothing to play, so it is refused before anything is written.
    EXPECT_FALSE(saveReplay(ReplayRecorder{}, folder, "Name", "Custom Game", false));
    EXPECT_FALSE(saveReplay(recorder, fs::path(), "Name", "Custom Game", false));
    for (const std::string& name : {std::string(65, 'x'), std::string(), std::string("  "), std::string("a\tb")})
        EXPECT_FALSE(saveReplay(recorder, folder, name, "Custom Game", false)) << name;
    // The folder cannot be made: a file stands where it would go.
    writeFile("blocked", "x");
    EXPECT_FALSE(saveReplay(recorder, folder / "blocked" / "replays", "Name", "Custom Game", false));
    // Only the blocking file is there: the refused saves left neither a replay nor a temporary
    // file behind.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"blocked"});

    // The final name taken: the existing file keeps its bytes and no temporary file stays.
    const fs::path taken = writeFile("1-1.vdr", "old bytes");
    // Called directly, because saveReplay picks its own file name and the test could not make that
    // one collide.
    EXPECT_FALSE(writeNewFile(taken, folder / "1-1.tmp", "new bytes"));
    EXPECT_EQ(test::readText(taken), "old bytes");
    EXPECT_FALSE(fs::exists(folder / "1-1.tmp"));
    // The other half of the rule: with the name free, the text ends up under the final name and
    // the temporary one is gone.
    EXPECT_TRUE(writeNewFile(folder / "2-2.vdr", folder / "2-2.tmp", "new bytes"));
    EXPECT_EQ(test::readText(folder / "2-2.vdr"), "new bytes");
    EXPECT_FALSE(fs::exists(folder / "2-2.tmp"));
}

// Fails the test when the text to replace is missing. Without that, a malformed case could quietly
// stay a good file, or be refused for another reason than the one it names.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(ReplayFolderTest, MalformedFilesAreRejected) {
    const ReplayRecorder plain = smallRecording(false);
    const ReplayRecorder withFields = smallRecording(true);
    // The fourth line of this text is 0 0 0 10: not turn-based, no victory, first tick 0, last
    // tick 10. Many cases below change one of these numbers.
    const std::string good = replayFileText(plain, "Duel", "Custom Game / Medium", false);
    const std::string goodFields = replayFileText(withFields, "Duel", "Custom Game / Medium", false);
    ASSERT_TRUE(loadText(good));
    ASSERT_TRUE(loadText(goodFields));
    const std::string& f0 = plain.frames[0].snapshot;
    const std::string& f1 = plain.frames[1].snapshot;
    // The landing at tick 8 exactly as the file writes it, used both to misplace it and to find
    // its spot.
    const std::string impactLine = "B " + writeImpact(plain.impacts.at(0)) + "\n";

    // A B line gives arrival, launch, seat, source, target, ships and previous owner, then one
    // more value. The impact cases spoil one of these and keep the rest valid: 11 lies past the
    // last frame at 10, and 5 5 would land at the moment of launch.
    const struct {
        const char* what;
        std::string text;
        // The list reads no further than the header, so a file with a broken body is still listed
        // and fails only when it is loaded.
        bool headerFails;  // listReplays leaves it out too
    } cases[] = {
        {"other magic", replaceFirst(good, "VDR1", "VDR3"), true},
        {"lower-case magic", replaceFirst(good, "VDR1", "vdr1"), true},
        {"fifth value on line 4", replaceFirst(good, "0 0 0 10\n", "0 0 0 10 0\n"), true},
        {"three values on line 4", replaceFirst(good, "0 0 0 10\n", "0 0 10\n"), true},
        {"turnBased 2", replaceFirst(good, "0 0 0 10\n", "2 0 0 10\n"), true},
        {"first after last", replaceFirst(good, "0 0 0 10\n", "0 0 11 10\n"), true},
        {"last beyond 32 bits", replaceFirst(good, "0 0 0 10\n", "0 0 0 2147483648\n"), true},
        {"empty name", replaceFirst(good, "Duel\n", "\n"), true},
        {"name of spaces", replaceFirst(good, "Duel\n", "   \n"), true},
        {"name with a tab", replaceFirst(good, "Duel\n", "Du\tel\n"), true},
        {"subtitle of 129", replaceFirst(good, "Custom Game / Medium\n", std::string(129, 's') + "\n"), true},
        {"carriage returns", [&] {
             // Ends all lines with a carriage return, header included, so the list leaves the file
             // out too. The later case with a single one inside a frame spoils only the body.
             std::string t;
             for (char c : good) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return t;
         }(), true},
        {"VDR2 frame without fields", replaceFirst(good, "VDR1", "VDR2"), false},
        {"VDR1 frame with fields", replaceFirst(goodFields, "VDR2", "VDR1"), false},
        {"last tick differs", replaceFirst(good, "0 0 0 10\n", "0 0 0 11\n"), false},
        {"first tick differs", replaceFirst(good, "0 0 0 10\n", "0 0 5 10\n"), false},
        {"frame beyond last tick", replaceFirst(good, "0 0 0 10\n", "0 0 0 5\n"), false},
        {"text after END", good + "x\n", false},
        {"empty line after END", good + "\n", false},
        {"END without its line feed", good.substr(0, good.size() - 1), false},
        {"no END", replaceFirst(good, "END\n", ""), false},
        {"B before F", replaceFirst(good, "F " + f0 + "\n", impactLine + "F " + f0 + "\n"), false},
        {"equal frame ticks", replaceFirst(good, "F " + f1 + "\n", "F " + f1 + "\nF " + f1 + "\n"), false},
        {"frames out of order", replaceFirst(replaceFirst(good, "F " + f1 + "\n", ""), "F " + f0 + "\n",
                                             "F " + f0 + "\nF " + plain.frames[2].snapshot + "\nF " + f1 + "\n"),
         false},
        {"planet count changes", replaceFirst(good, "F " + f1, "F 5 0 4 A 0 0 1 5 1 B 9 0 2 5 1 C 0 9 0 5 0 D 9 9 0 1 1 0"),
         false},
        {"bad snapshot", replaceFirst(good, "F " + f1, "F 5 0 2 A"), false},
        {"impact after current tick", replaceFirst(good, "END\n", "B 11 0 1 0 2 3 0 1\nEND\n"), false},
        {"impact from seat 0", replaceFirst(good, "END\n", "B 5 0 0 0 2 3 0 1\nEND\n"), false},
        {"impact of no ships", replaceFirst(good, "END\n", "B 5 0 1 0 2 0 0 1\nEND\n"), false},
        {"impact on planet 3", replaceFirst(good, "END\n", "B 5 0 1 0 3 3 0 1\nEND\n"), false},
        {"impact launched at arrival", replaceFirst(good, "END\n", "B 5 5 1 0 2 3 0 1\nEND\n"), false},
        {"impact previous owner 60", replaceFirst(good, "END\n", "B 5 0 1 0 2 3 60 1\nEND\n"), false},
        {"unknown line", replaceFirst(good, "END\n", "X 1\nEND\n"), false},
        {"one-letter line", replaceFirst(good, "END\n", "F\nEND\n"), false},
        {"carriage return in a frame", replaceFirst(good, "F " + f1, "F " + f1 + "\r"), false},
        {"empty file", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(loadText(c.text).has_value()) << c.what;
        // The same file is overwritten in each round, so the list holds one entry or none, and
        // being empty must match headerFails.
        writeFile("1-1.vdr", c.text);
        const auto listed = listReplays(folder);
        ASSERT_TRUE(listed.has_value()) << c.what;
        EXPECT_EQ(listed->empty(), c.headerFails) << c.what;
        EXPECT_FALSE(loadReplay(folder / "1-1.vdr").has_value()) << c.what;
    }

    // Interleaved landings are fine, and come back sorted by arrival.
    const std::string interleaved = replaceFirst(replaceFirst(good, "F " + f1 + "\n", "F " + f1 + "\nB 3 0 2 1 2 4 0 0\n"),
                                                 impactLine, impactLine + "B 2 0 2 1 2 4 0 0\n");
    // The two added landings put arrivals 3, 8 and 2 in the file in that order. Neither lies
    // beyond the frame before it, so the file is valid, and sorting gives 2, 3, 8.
    const auto loaded = loadText(interleaved);
    ASSERT_TRUE(loaded.has_value());
    std::vector<int64_t> arrivals;
    for (const Impact& i : loaded->impacts) arrivals.push_back(i.fleet.arrivalTick);
    EXPECT_EQ(arrivals, (std::vector<int64_t>{2, 3, 8}));
}

}  // namespace
}  // namespace vandrel
