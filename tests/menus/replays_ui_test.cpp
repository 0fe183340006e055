/*
 * Tests the replay screens without drawing them: naming a finished match, the place of the
 * end-of-match button, and saving, listing and opening replays. ReplaysScreen carries the state
 * from step to step: openNameDialog fills in the name and takes over the recording, typing and
 * erasing edit the name, and saveTypedReplay stores the replay and closes the dialog.
 * openReplayList then reads the stored headers, which clickReplays pages through and opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "environment.h"
#include "replay/ui/replays_ui.h"
#include "storage/data_folder.h"
#include "test_folder.h"

namespace vandrel {
namespace {

// A turn-based match on Hard, won by seat 1, with the universe and level that the expected names
// are built from.
Match finishedCampaignMatch() {
    Match match;
    match.isCampaign = true;
    match.campaignUniverse = 3;
    match.campaignLevel = 12;
    match.state = GameState(MatchMode::TurnBased, Difficulty::Hard,
                            {{"A", 0, 0, 1, 5, 1}, {"B", 70, 0, 1, 5, 1}, {"C", 0, 70, 0, 5, 1}}, {});
    match.state.gameOver = true;
    match.state.winner = 1;
    // Recorded last, so that the single frame already holds the finished state with its winner.
    recordFrame(match.recorder, match.state);
    return match;
}

TEST(ReplaysUi, NameDialogPrefillsAndTypingReplacesByCharacter) {
    ReplaysScreen screen;
    const Match match = finishedCampaignMatch();
    // The third argument says whether the match was online; the fourth is the match's number, kept
    // in savedForMatch until the replay is saved.
    openNameDialog(screen, match, false, 0);
    EXPECT_EQ(screen.page, ReplaysPage::NameDialog);
    EXPECT_EQ(screen.replayName, "Universe 3 / Level 12");
    EXPECT_EQ(screen.replaySubtitle, "Universe 3 / Level 12 / Hard");
    EXPECT_TRUE(screen.replayVictory);
    EXPECT_EQ(screen.recording.frames, match.recorder.frames);

    typeReplayCharacter(screen, 'W');
    EXPECT_EQ(screen.replayName, "W") << "the first character replaces the pre-filled name";
    // Code points are appended as UTF-8: 0xE9 takes two bytes, 0x20AC three and 0x1F680 four. Tab
    // (9), 127 and 31 are control characters and add nothing.
    for (int c : {0xE9, 0x20AC, 0x1F680, 9, 127, 31}) typeReplayCharacter(screen, c);
    EXPECT_EQ(screen.replayName, "W\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80") << "controls are not typed";
    // One erase removes a whole character, here all four bytes of the last one. Taking single
    // bytes would leave broken UTF-8 in the name.
    eraseReplayCharacter(screen);
    EXPECT_EQ(screen.replayName, "W\xC3\xA9\xE2\x82\xAC");
    eraseReplayCharacter(screen);
    eraseReplayCharacter(screen);
    EXPECT_EQ(screen.replayName, "W");

    // Opening the dialog again fills in the name and arms replaceOnType once more; the first erase
    // uses it up just as the first typed character does.
    openNameDialog(screen, match, false, 0);
    eraseReplayCharacter(screen);
    EXPECT_EQ(screen.replayName, "") << "Backspace right after opening clears the whole name";
    EXPECT_FALSE(screen.replaceOnType);

    Match online = finishedCampaignMatch();
    online.isCampaign = false;
    openNameDialog(screen, online, true, 7);
    EXPECT_EQ(screen.replayName, "Online");
    EXPECT_EQ(screen.replaySubtitle, "Online");
    EXPECT_EQ(screen.savedForMatch, 7);
}

TEST(ReplaysUi, TheNameStaysWithin64Bytes) {
    ReplaysScreen screen;
    for (int i = 0; i < 63; ++i) typeReplayCharacter(screen, 'a');
    typeReplayCharacter(screen, 0xE9);  // two bytes would make 65
    EXPECT_EQ(screen.replayName.size(), 63u) << "a character that would cross 64 bytes is left out whole";
    // A refused character does not end the typing: "b" still fits as byte 64, and "c" would be the
    // 65th.
    typeReplayCharacter(screen, 'b');
    typeReplayCharacter(screen, 'c');
    EXPECT_EQ(screen.replayName, std::string(63, 'a') + "b");
}

TEST(ReplaysUi, EndOfMatchButtonPositions) {
    // A finished custom match in which the button is shown. Each case starts from this and changes
    // only what its label says, so a wrong result points at one condition.
    const auto base = [] {
        EndOfMatchView v;
        v.canResume = true;
        v.playing = true;
        v.endedForPlayer = true;
        return v;
    };
    const struct {
        const char* what;
        EndOfMatchView view;
        std::optional<float> y;
    } cases[] = {
        {"custom, random map", base(), 487},
        {"custom, chosen map", [&] { auto v = base(); v.playAgainHasMap = true; return v; }(), 286},
        {"campaign", [&] { auto v = base(); v.campaign = true; return v; }(), 315},
        {"online finished", [&] { auto v = base(); v.online = true; v.onlineFinished = true; return v; }(), 315},
        {"online still playing", [&] { auto v = base(); v.online = true; return v; }(), std::nullopt},
        {"not over", [&] { auto v = base(); v.endedForPlayer = false; return v; }(), std::nullopt},
        {"landings fading", [&] { auto v = base(); v.noticesLeft = true; return v; }(), std::nullopt},
        {"an overlay open", [&] { auto v = base(); v.overlayOpen = true; return v; }(), std::nullopt},
        {"background match", [&] { auto v = base(); v.canResume = false; return v; }(), std::nullopt},
        {"on the main menu", [&] { auto v = base(); v.playing = false; return v; }(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rect = endOfMatchButton(c.view);
        // Also guards the lines below: once both sides agree, a rectangle that exists has an
        // expected y to compare with.
        ASSERT_EQ(rect.has_value(), c.y.has_value()) << c.what;
        if (rect) {
            EXPECT_EQ(rect->y, *c.y) << c.what;
            // Only the height on the screen varies. The button stays centred on x = 387 + 186 / 2
            // = 480.
            EXPECT_EQ(rect->x, 387);
            EXPECT_EQ(rect->width, 186);
        }
    }
}

TEST(ReplaysUi, SavingAndTheListPages) {
    const std::filesystem::path folder = test::freshTestFolder("replays-ui");
    test::ScopedEnvironment environment;
    // Set before the first listing, so that the list starts empty and the replays saved below end
    // up in the test's folder.
    environment.set("LOCALAPPDATA", folder.string());
    Match match = finishedCampaignMatch();
    ReplaysScreen screen;
    openReplayList(screen);
    EXPECT_TRUE(screen.headers.empty());
    EXPECT_TRUE(screen.statusText.empty());

    for (int i = 0; i < 5; ++i) {
        openNameDialog(screen, match, false, 0);
        // The first character replaces the filled-in name, so the five replays are called "A" to
        // "E".
        typeReplayCharacter(screen, 'A' + i);
        // The number given here equals the one from openNameDialog, so the match on screen is the
        // one being saved and gets marked as saved.
        saveTypedReplay(screen, match, 0);
        EXPECT_EQ(screen.page, ReplaysPage::Closed);
    }
    EXPECT_TRUE(match.replaySaved);
    openNameDialog(screen, match, false, 0);
    screen.replayName = "   ";
    saveTypedReplay(screen, match, 0);
    EXPECT_EQ(screen.page, ReplaysPage::NameDialog) << "an invalid name does nothing";
    EXPECT_TRUE(screen.statusText.empty());

    openReplayList(screen);
    ASSERT_EQ(screen.headers.size(), 5u);
    Match ignored;
    // The offset of 5 moves the click from the button's corner to its inside. On the first page
    // "Previous" has nowhere to go and listFirst stays 0.
    clickReplays(screen, ignored, 0, {replays_ui::previous.x + 5, replays_ui::previous.y + 5});
    EXPECT_EQ(screen.listFirst, 0);
    // A page holds four entries, so the five replays start at index 0 and at index 4.
    clickReplays(screen, ignored, 0, {replays_ui::next.x + 5, replays_ui::next.y + 5});
    EXPECT_EQ(screen.listFirst, 4);
    clickReplays(screen, ignored, 0, {replays_ui::next.x + 5, replays_ui::next.y + 5});
    EXPECT_EQ(screen.listFirst, 4) << "the fifth is shown alone";
    clickReplays(screen, ignored, 0, {replays_ui::entry(1).x + 5, replays_ui::entry(1).y + 5});
    EXPECT_EQ(screen.page, ReplaysPage::List) << "no second entry on this page";

    // A replay that no longer loads stays in the list with the message.
    std::ofstream(screen.headers[4].path, std::ios::trunc) << "VDR1\nA\nB\n1 1 0 0\n";
    clickReplays(screen, ignored, 0, {replays_ui::entry(0).x + 5, replays_ui::entry(0).y + 5});
    EXPECT_EQ(screen.page, ReplaysPage::List);
    EXPECT_EQ(screen.statusText, "This replay could not be opened.");
    // Back on the first page, entry 0 is headers[0], whose file is untouched. Opening it also
    // clears the message left by the failed one.
    clickReplays(screen, ignored, 0, {replays_ui::previous.x + 5, replays_ui::previous.y + 5});
    clickReplays(screen, ignored, 0, {replays_ui::entry(0).x + 5, replays_ui::entry(0).y + 5});
    EXPECT_EQ(screen.page, ReplaysPage::Player);
    EXPECT_TRUE(screen.statusText.empty());
    EXPECT_EQ(screen.player.name, screen.headers[0].name);

    // An online match saved after the next one started is not marked on the new match.
    Match next = finishedCampaignMatch();
    openNameDialog(screen, next, true, 4);
    // The dialog was opened for match 4 and the current one is 5. The replay is stored and the
    // dialog closes, but the match passed in must not be marked, or its own replay would count as
    // saved already.
    saveTypedReplay(screen, next, 5);
    EXPECT_EQ(screen.page, ReplaysPage::Closed);
    EXPECT_FALSE(next.replaySaved);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandrel
