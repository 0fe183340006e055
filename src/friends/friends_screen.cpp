/*
 * Draws the friends panels and answers presses on them, from the friend list and inbox to invites,
 * typing and shared maps. friendsPanel wraps its arguments in a Pass and runPanel picks the panel
 * for ui.state; drawing and pressing take the same path, so a button's place and its action stay
 * in one spot. A press moves ui.state to another panel, hands a request to FriendsService, or
 * both, and the service's status line reports how it went. A map chosen for play is left in
 * ui.mapToPlay for the caller to take. Panels that go on after a press must check whether ui.state
 * has changed.
 */
#include "friends/friends_screen.h"

#include <algorithm>
#include <string>

#include "friends/launch_links.h"
#include "ui/editing_keys.h"
#include "ui/text_entry.h"
#include "ui/palette.h"
#include "ui/pager.h"
#include "ui/panel_pass.h"
#include "ui/widgets.h"
#include "protocol/friends_messages.h"
#include "storage/saved_maps.h"

namespace vandrel {

namespace {

// Longer clipboard text is dropped whole, not cut, because a shortened link or code could be read
// as a different one.
constexpr size_t kMaxClipboardText = 3128;
// Rows are 55 apart from y 161, so the third starts at 271 and its buttons end at 315, above the
// paging buttons at 329.
constexpr int32_t kRowsPerPage = 3;
constexpr Color kOnline{95, 222, 144, 255};
// The order of the characters is the order of the keys on screen, five to a line, so 0 comes last
// as on a phone.
constexpr const char* kCodeKeys = "1234567890";
// Ten keys to a line make four lines, the last with eight keys. Further characters must also be
// allowed by nameChar, or their keys would type nothing.
constexpr const char* kNameKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

// A panel pass with what the friends panels work on.
struct Pass {
    // These are references to the caller's objects, so a Pass must not outlive the call of
    // friendsPanel that made it.
    PanelPass& panel;
    FriendsUi& ui;
    FriendsService& friends;
    const FriendsView& view;

    bool button(Rectangle rect, const std::string& text, bool primary, bool enabled = true) {
        return panel.button(rect, text, primary, enabled);
    }
    void text(const std::string& text, float x, float y, float size, Color colour, bool centred = false) {
        panel.text(text, x, y, size, colour, centred);
    }
    int64_t now() const { return view.nowMs; }
};

void title(Pass& pass, const std::string& text) { pass.text(text, 167, 41, 32, palette::text); }

void statusLine(Pass& pass) {
    const FriendsService& friends = pass.friends;
    pass.text(friends.statusLine(), 480, 387, 18, friends.statusIsWarning() ? palette::warning : palette::text, true);
}

// The default target None closes the friends panels; a panel opened from another one passes that
// one instead.
void done(Pass& pass, const char* text = "Done", FriendsPanel next = FriendsPanel::None) {
    if (pass.button({611, 440, 183, 48}, text, false)) pass.ui.state = next;
}

// The outcome goes to friends.notice, so the next drawing shows it without any state in the panel.
void saveShown(FriendsService& friends, const MapSpec& map) {
    friends.notice = saveMap(map) ? "Saved to My Maps." : "Could not save this map.";
}

// --- Panel 2.
void pilotPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    // An empty friend code means that this device's pilot is not known yet. The name cannot be
    // edited nor the code copied until there is one.
    const bool known = !friends.friendCode.empty();
    title(pass, "Pilot");
    pass.text(friends.pilotName.empty() ? "Pilot on this device" : friends.pilotName, 193, 129, 30, palette::text);
    pass.text("Friend code", 193, 216, 18, palette::dimText);
    pass.text(known ? friends.friendCode : "--------", 193, 245, 31, palette::accent);
    if (pass.button({592, 119, 178, 48}, "Edit name", false, known)) {
        // Typing starts from the present name, so it can be corrected without entering it all
        // again.
        ui.entry = friends.pilotName;
        ui.state = FriendsPanel::EditName;
    }
    if (pass.button({592, 235, 178, 48}, "Copy code", false, known))
        friends.notice = copyLink(friends.friendCode) ? "Friend code ready to share." : "Could not share the code.";
    statusLine(pass);
    done(pass);
}

// --- Panel 3.
void addFriendPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    title(pass, "Add friend");
    pass.text("Invite someone to play", 480, 117, 24, palette::text, true);
    if (pass.button({315, 162, 330, 50}, "Share my invite", true, !friends.friendCode.empty()))
        friends.notice = copyLink(inviteLink(friends.friendCode)) ? "Invite link copied. Paste it in a message."
                                                                  : "Could not copy the invite.";
    if (pass.button({187, 270, 279, 48}, "Paste code or invite", false)) {
        // The clipboard is read on the press, not while drawing. A text that does not parse leaves
        // the panel open and just sets a notice.
        if (std::optional<std::string> code = parseFriendLink(clipboardText(), true))
            openInvite(ui, friends, *code, FriendsPanel::AddFriend);
        else
            friends.notice = "Copy an eight-digit friend code or a friend invite first.";
    }
    if (pass.button({494, 270, 279, 48}, "Enter friend code", false)) {
        // Both typing panels share entry, so a name left from the other one has to be cleared
        // before a code is typed.
        ui.entry.clear();
        ui.state = FriendsPanel::EnterCode;
    }
    statusLine(pass);
    done(pass, "Back", FriendsPanel::Friends);
}

// --- Panel 4.
void invitePanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    // The friend list is searched by code to find how this pilot already stands to the player. An
    // unknown pilot leaves relation empty, which leads to the plain Send request case.
    const auto found = std::find_if(friends.friends.begin(), friends.friends.end(),
                                    [&](const FriendEntry& e) { return e.friendCode == friends.inviteCode; });
    const std::string relation = found == friends.friends.end() ? std::string() : found->kind;
    const bool own = friends.inviteCode == friends.friendCode;
    title(pass, "Friend invite");
    pass.text(friends.inviterName.empty() ? "Pilot" : friends.inviterName, 480, 133, 32, palette::text, true);
    pass.text(friends.inviteCode, 480, 187, 22, palette::accent, true);
    // The order matters: the player's own code is tested first, so it gets its own line whatever
    // the list holds.
    const char* line = own                     ? "This is your own invite."
                       : relation == "FRIEND"  ? "Already friends."
                       : relation == "PENDING" ? "Friend request sent."
                       : relation == "REQUEST" ? "This pilot has invited you to be friends."
                                               : "Send this pilot a friend request?";
    pass.text(line, 480, 252, 21, palette::dimText, true);
    if (pass.button({282, 309, 195, 48}, "Back", false)) {
        ui.state = ui.inviteReturnState;
        friends.notice.clear();
    }
    const Rectangle right{495, 309, 195, 48};
    // The request button stays in place while the name is being looked up or a request is under
    // way, though it may be disabled. Retry takes its place when there is no name and nothing is
    // running, as after a lookup that found nothing.
    if (!friends.inviterName.empty() || friends.inviteLookup || friends.inFlight()) {
        const bool accepting = relation == "REQUEST";
        // Sending needs a known name and an idle service, and is pointless for oneself, for a
        // friend or for a request already sent. A pilot who asked first stays enabled, and the
        // same add request then accepts.
        const bool enabled = friends.idle() && !friends.inviterName.empty() && !own && relation != "FRIEND" && relation != "PENDING";
        if (pass.button(right, accepting ? "Accept request" : "Send request", true, enabled))
            friends.sendSocial(friendsAddRequest(friends.inviteCode), accepting ? "Friend added." : "Request sent.", pass.now());
    } else if (pass.button(right, "Retry", false)) {
        // The old return state is passed on, so Back still leads to where the invite was first
        // opened from, however often the lookup is tried again.
        openInvite(ui, friends, friends.inviteCode, ui.inviteReturnState);
    }
    statusLine(pass);
}

// --- Panels 1, 5 and 6.
void friendRow(Pass& pass, const FriendEntry& entry, float y, bool sharing) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    pass.text(entry.pilotName, 173, y + 4, 20, palette::text);
    if (entry.kind == "FRIEND") {
        // The service decides which presence to show at this time: 2 is online, 1 offline and any
        // other value unknown.
        const int32_t presence = friends.shownPresence(entry, pass.now());
        // The marks are drawn straight into the list, which a pass without a draw list does not
        // have. They differ in shape as well as colour: a filled circle, a ring and a dash.
        if (DrawList* list = pass.panel.list) {
            if (presence == 2) list->circle({180, y + 34}, 6, kOnline);
            else if (presence == 1) list->ring({180, y + 34}, 4.5f, 6, 0, 360, 24, palette::dimText);
            else list->rect({175, y + 33, 10, 2}, palette::dimText);
        }
        const char* word = presence == 2 ? "Online" : presence == 1 ? "Offline" : "Unknown";
        pass.text(word, 194, y + 26, 16, presence == 2 ? kOnline : palette::dimText);
        pass.text(entry.friendCode, 285, y + 26, 16, palette::dimText);
    } else {
        pass.text(entry.friendCode, 173, y + 26, 16, palette::dimText);
    }
    const int64_t now = pass.now();
    // The kind decides the buttons: someone who asked can be accepted or declined, and a request
    // of one's own can be canceled. Cancel and Decline send the same remove request with different
    // success texts.
    if (entry.kind == "REQUEST") {
        if (pass.button({458, y, 148, 44}, "Decline", false, friends.idle()))
            friends.sendSocial(friendsRemoveRequest(entry.friendCode), "Request declined.", now);
        if (pass.button({616, y, 178, 44}, "Accept", true, friends.idle()))
            friends.sendSocial(friendsAddRequest(entry.friendCode), "Friend added.", now);
    } else if (entry.kind == "PENDING") {
        pass.text("Requested", 445, y + 12, 17, palette::dimText);
        if (pass.button({616, y, 178, 44}, "Cancel", false, friends.idle()))
            friends.sendSocial(friendsRemoveRequest(entry.friendCode), "Request canceled.", now);
    } else if (!sharing) {
        if (pass.button({616, y, 178, 44}, "Details", false)) {
            // Code and name are copied because the details and remove panels are shown on later
            // passes, when the list may have changed.
            ui.selectedCode = entry.friendCode;
            ui.selectedName = entry.pilotName;
            ui.state = FriendsPanel::FriendDetails;
        }
    } else if (pass.button({580, y, 214, 44}, "Send map", true, friends.idle() && ui.mapToShare.has_value())) {
        friends.sendSocial(friendsSendRequest(entry.friendCode, ui.mapToShare->code()), "Map sent to " + entry.pilotName + ".", now);
        // Read straight after sendSocial, so the flag is set just when a request really is under
        // way. If nothing was sent the panel has no reason to close.
        friends.closeAfterSend = friends.inFlight();
    }
}

void inboxRow(Pass& pass, const InboxEntry& entry, float y) {
    FriendsUi& ui = pass.ui;
    pass.text(entry.sender + "   /   " + std::to_string(entry.map.planetCount) + " planets", 173, y + 10, 20, palette::text);
    if (pass.button({596, y, 198, 44}, "Open map", true)) {
        const InboxEntry chosen = entry;  // the inbox may change under the panel later
        ui.shownMap = chosen.map;
        // The mail id is what makes the map panel offer Dismiss mail; maps that did not come from
        // the inbox leave it empty.
        ui.mailId = chosen.mailId;
        ui.returnState = FriendsPanel::Inbox;
        ui.state = FriendsPanel::SharedMap;
    }
}

void pasteMapLink(FriendsUi& ui, FriendsService& friends) {
    if (std::optional<MapSpec> map = parseMapLink(clipboardText())) {
        openSharedMap(ui, friends, *map);
        // This has to follow openSharedMap, which sets the return state to None. In the other
        // order Back would close the panels and not return to the friend list.
        ui.returnState = FriendsPanel::Friends;
    } else {
        friends.notice = "Copy a Vandrel map link or map code first.";
    }
}

void listPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    // The state at the start of the pass is kept so that the checks below can tell whether a press
    // has moved on to another panel.
    const FriendsPanel panel = ui.state;
    if (panel == FriendsPanel::ShareMap) {
        title(pass, "Share map");
        // The map may be missing, so its name is shown and its buttons act just when there is one.
        if (ui.mapToShare) pass.text(ui.mapToShare->name, 167, 106, 22, palette::accent);
    } else {
        if (pass.button({488, 36, 148, 44}, "Friends", panel == FriendsPanel::Friends)) {
            ui.state = FriendsPanel::Friends;
            ui.listStart = 0;
        }
        if (pass.button({646, 36, 148, 44}, "Inbox " + std::to_string(friends.inbox.size()), panel == FriendsPanel::Inbox)) {
            ui.state = FriendsPanel::Inbox;
            ui.listStart = 0;
        }
        if (panel == FriendsPanel::Friends && pass.button({167, 96, 193, 44}, "Add friend", true)) {
            ui.state = FriendsPanel::AddFriend;
            friends.notice.clear();
        }
    }
    // After a change of tab the rest of this pass would still lay out the old panel, and the same
    // press could hit a second button there.
    if (ui.state != panel) return;

    std::vector<const FriendEntry*> people;
    // The friends tab lists requests in both directions as well, while sharing is limited to
    // confirmed friends. The pointers lead into friends.friends and serve for this pass alone.
    if (panel != FriendsPanel::Inbox)
        for (const FriendEntry& entry : friends.friends)
            if (panel == FriendsPanel::Friends || entry.kind == "FRIEND") people.push_back(&entry);
    const int32_t rows = panel == FriendsPanel::Inbox ? int32_t(friends.inbox.size()) : int32_t(people.size());
    const Pager pager{rows, kRowsPerPage};
    // A list can shrink under an open page. With four rows and listStart at 3, removing one leaves
    // three rows, and the start goes back to the first row of the last page, which is 0.
    if (ui.listStart >= rows) ui.listStart = pager.firstRow(pager.lastPage());
    if (rows == 0) {
        const char* empty = panel == FriendsPanel::Friends ? "Invite your first friend with Add friend."
                            : panel == FriendsPanel::ShareMap ? "Share a link or add a friend from the menu."
                                                      : "Maps from friends appear here.";
        pass.text(empty, 480, 206, 21, palette::dimText, true);
    }
    const int32_t start = ui.listStart;
    // The loop ends as soon as a row has opened another panel, so one press is not offered to the
    // rows below.
    for (int32_t i = 0; i < kRowsPerPage && start + i < rows && ui.state == panel; ++i) {
        const float y = 161 + 55 * float(i);
        if (panel == FriendsPanel::Inbox) inboxRow(pass, friends.inbox[size_t(start + i)], y);
        else friendRow(pass, *people[size_t(start + i)], y, panel == FriendsPanel::ShareMap);
    }
    if (ui.state != panel) return;
    if (pager.paged()) {
        // start is always moved in steps of a page, so this division gives the page number: a
        // start of 6 is page 2, counted from 0.
        const int32_t page = start / kRowsPerPage;
        if (pass.button({270, 329, 118, 42}, "Previous", false, pager.hasPrevious(page))) ui.listStart -= kRowsPerPage;
        pass.text(pager.text(page), 480, 342, 18, palette::text, true);
        if (pass.button({571, 329, 118, 42}, "Next", false, pager.hasNext(page))) ui.listStart += kRowsPerPage;
    }
    statusLine(pass);
    if (panel == FriendsPanel::ShareMap) {
        // The button is tested first so that it is drawn even without a map; the map is then
        // checked before it is used.
        if (pass.button({167, 440, 196, 48}, "Copy link", false) && ui.mapToShare)
            friends.notice = copyLink(ui.mapToShare->shareLink()) ? "Link copied. Paste it in a message."
                                                                  : "Could not copy this link.";
        if (pass.button({377, 440, 196, 48}, "Save map", false) && ui.mapToShare) saveShown(friends, *ui.mapToShare);
    } else if (pass.button({167, 440, 218, 48}, "Paste map link", false)) {
        pasteMapLink(ui, friends);
    }
    done(pass);
}

// --- Panels 7 and 8.
bool codeChar(int c) { return c >= '0' && c <= '9'; }
// Small letters are accepted from a keyboard although the keys on screen offer just capitals.
bool nameChar(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || codeChar(c) || c == '-' || c == '_';
}

// A friend code is eight digits, a pilot name up to sixteen letters, digits, '-' and '_'.
TextEntryRules entryRules(bool code) { return code ? TextEntryRules{8, codeChar} : TextEntryRules{16, nameChar}; }

void typingPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    const bool code = ui.state == FriendsPanel::EnterCode;
    pass.text(code ? "Add a friend by code" : "Choose your pilot name", 480, 48, 32, palette::text, true);
    if (ui.entry.empty()) pass.text(code ? "8-digit friend code" : "Pilot name", 480, 122, 30, palette::dimText, true);
    else pass.text(ui.entry, 480, 122, 30, palette::text, true);
    // One panel serves both entries; code picks the keys, their layout and the rules for what may
    // be typed.
    const std::string keys = code ? kCodeKeys : kNameKeys;
    const TextEntryRules rules = entryRules(code);
    for (size_t k = 0; k < keys.size(); ++k) {
        const Rectangle rect = code ? Rectangle{290 + 76 * float(k % 5), 180 + 53 * float(k / 5), 71, 48}
                                    : Rectangle{195 + 57 * float(k % 10), 180 + 53 * float(k / 10), 52, 48};
        // Screen keys go through the same rules as keyboard typing, so neither way can pass the
        // length limit or bring in another character.
        if (pass.button(rect, std::string(1, keys[k]), false)) typeCharacter(ui.entry, keys[k], rules);
    }
    if (pass.button({185, 413, 145, 48}, "Cancel", false)) ui.state = code ? FriendsPanel::AddFriend : FriendsPanel::Pilot;
    if (pass.button({340, 413, 125, 48}, "Delete", false, !ui.entry.empty())) eraseCharacter(ui.entry);
    if (pass.button({475, 413, 120, 48}, "Clear", false, !ui.entry.empty())) ui.entry.clear();
    const Rectangle primary{605, 413, 170, 48};
    if (code) {
        // typeCharacter and the rules keep the entry to digits, so a length of eight is all that
        // is left to check here.
        if (pass.button(primary, "Continue", true, ui.entry.size() == 8)) openInvite(ui, friends, ui.entry, FriendsPanel::AddFriend);
    } else if (pass.button(primary, "Save name", true, friends.idle() && !ui.entry.empty())) {
        friends.sendSocial(friendsNameRequest(ui.entry), "Pilot name saved.", pass.now());
        // The panel does not wait for the reply; the pilot panel's status line shows how the
        // request went.
        ui.state = FriendsPanel::Pilot;
    }
}

// --- Panels 10 and 11.
void sharedMapPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    // Both map panels need a map, and without one they close so that nothing below reads an empty
    // optional.
    if (!ui.shownMap) {
        ui.state = FriendsPanel::None;
        return;
    }
    const MapSpec& map = *ui.shownMap;
    // The question about replacing a game is this same panel with another title and first button,
    // so the player still sees which map it is about.
    const bool asking = ui.state == FriendsPanel::ReplaceGame;
    pass.text(asking ? "Replace your current game?" : "Shared map", 480, 68, 32, palette::text, true);
    pass.text(map.name, 480, 155, 26, palette::accent, true);
    pass.text(std::to_string(map.planetCount) + " planets   /   " + std::to_string(map.crownCount) + " crowns   /   " +
                  std::to_string(map.rivalCount) + " AI",
              480, 212, 22, palette::text, true);
    const std::string mode = map.mode == MatchMode::TurnBased ? "Turn based" : "Real time";
    const std::string kind = map.generated ? "Density " + std::to_string(map.density) : "Authored map";
    pass.text(mode + "   /   " + difficultyName(map.difficulty) + "   /   " + kind, 480, 255, 19, palette::dimText, true);
    if (pass.button({184, 324, 180, 50}, asking ? "Replace & play" : "Play map", true)) {
        // With a match in progress the first press just asks. The second press arrives with asking
        // true and goes on to the branch that hands over the map.
        if (!asking && pass.view.matchInProgress) {
            ui.state = FriendsPanel::ReplaceGame;
        } else {
            // The panel does not start the match itself; it leaves a copy of the map for
            // takeMapToPlay and closes.
            ui.mapToPlay = map;
            ui.state = FriendsPanel::None;
        }
        return;
    }
    if (pass.button({390, 324, 180, 50}, "Save map", false)) saveShown(friends, map);
    if (pass.button({596, 324, 180, 50}, "Back", false)) {
        // Back from the question leads to the map again, and from the map to the panel it was
        // opened from, or to None for a map opened from outside.
        ui.state = asking ? FriendsPanel::SharedMap : ui.returnState;
        friends.notice.clear();
    }
    // The panel returns to the inbox at once, without waiting for the service to confirm the
    // removal.
    if (!ui.mailId.empty() && pass.button({390, 392, 180, 44}, "Dismiss mail", false, friends.idle())) {
        friends.sendSocial(friendsDismissRequest(ui.mailId), "Map removed from inbox.", pass.now());
        ui.state = FriendsPanel::Inbox;
    }
    pass.text(friends.notice, 480, 459, 18, palette::accent, true);
}

// --- Panels 12 and 13.
void friendPanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    title(pass, "Friend");
    pass.text(ui.selectedName, 480, 139, 30, palette::text, true);
    pass.text(ui.selectedCode, 480, 201, 23, palette::accent, true);
    if (pass.button({266, 319, 202, 48}, "Back", false)) ui.state = FriendsPanel::Friends;
    // Nothing is sent yet: removing takes a second press on the confirming panel.
    if (pass.button({491, 319, 202, 48}, "Remove friend", false, friends.idle())) ui.state = FriendsPanel::RemoveFriend;
}

void removePanel(Pass& pass) {
    FriendsUi& ui = pass.ui;
    FriendsService& friends = pass.friends;
    pass.text("Remove " + ui.selectedName + "?", 480, 148, 30, palette::text, true);
    pass.text("You can exchange friend codes again later.", 480, 221, 20, palette::dimText, true);
    if (pass.button({266, 319, 202, 48}, "Cancel", false)) ui.state = FriendsPanel::FriendDetails;
    if (pass.button({491, 319, 202, 48}, "Remove friend", false, friends.idle())) {
        // The friend is named by the code copied when the details were opened, not by a place in
        // the list, which may have changed since.
        friends.sendSocial(friendsRemoveRequest(ui.selectedCode), "Friend removed.", pass.now());
        ui.state = FriendsPanel::Friends;
    }
}

void runPanel(Pass& pass) {
    switch (pass.ui.state) {
    case FriendsPanel::Friends:
    case FriendsPanel::Inbox:
    case FriendsPanel::ShareMap: listPanel(pass); break;
    case FriendsPanel::Pilot: pilotPanel(pass); break;
    case FriendsPanel::AddFriend: addFriendPanel(pass); break;
    case FriendsPanel::Invite: invitePanel(pass); break;
    case FriendsPanel::EnterCode:
    case FriendsPanel::EditName: typingPanel(pass); break;
    case FriendsPanel::SharedMap:
    case FriendsPanel::ReplaceGame: sharedMapPanel(pass); break;
    case FriendsPanel::FriendDetails: friendPanel(pass); break;
    case FriendsPanel::RemoveFriend: removePanel(pass); break;
    // Covers None, which has nothing to draw; friendsPanel already returns for it before drawing
    // the backdrop.
    default: break;
    }
}

}  // namespace

std::string clipboardText() {
    const char* text = GetClipboardText();
    // GetClipboardText can give a null pointer, which must not reach the string constructor.
    // Callers see an empty text for this as for one that is too long.
    if (text == nullptr) return {};
    std::string value(text);
    return value.size() > kMaxClipboardText ? std::string() : value;
}

void friendsPanel(PanelPass& panel, FriendsUi& ui, FriendsService& friends, const FriendsView& view) {
    if (ui.state == FriendsPanel::None) return;
    // The backdrop covers the whole canvas and comes first, so the panel and its buttons lie over
    // it.
    panel.rect({0, 0, kCanvasWidth, kCanvasHeight}, Color{8, 16, 29, 245});
    panel.panel({137, 20, 686, 500});
    Pass pass{panel, ui, friends, view};
    runPanel(pass);
}

void clickFriends(FriendsUi& ui, FriendsService& friends, const FriendsView& view) {
    // The pointer position comes from the view, and the panels then run exactly as they do for
    // drawing.
    PanelPass panel = PanelPass::pressing(view.pointer);
    friendsPanel(panel, ui, friends, view);
}

void updateFriends(FriendsUi& ui, FriendsService& friends, int64_t nowMs, bool mayRefresh) {
    // The service returns true when the panels should close. It is given the current state so that
    // it can take into account which panel is open.
    if (friends.update(nowMs, mayRefresh, ui.state)) ui.state = FriendsPanel::None;
}

void openFriends(FriendsUi& ui, FriendsService& friends, std::optional<MapSpec> share, int64_t nowMs) {
    // share is tested before it is moved into the ui. Opening without a map also clears the one
    // from an earlier visit, so it cannot be sent by mistake.
    ui.state = share ? FriendsPanel::ShareMap : FriendsPanel::Friends;
    ui.mapToShare = std::move(share);
    friends.notice.clear();
    ui.listStart = 0;
    // The list is asked for on opening, with an empty success text, since the player did not ask
    // for anything that needs confirming.
    friends.sendSocial(friendsListRequest(), "", nowMs);
}

void openPilot(FriendsUi& ui, FriendsService& friends, int64_t nowMs) {
    ui.state = FriendsPanel::Pilot;
    friends.notice.clear();
    friends.sendSocial(friendsListRequest(), "", nowMs);
}

void openInvite(FriendsUi& ui, FriendsService& friends, const std::string& code, FriendsPanel fromState) {
    // The panel opens before the lookup has an answer and shows a general name until the service
    // knows the inviter.
    ui.state = FriendsPanel::Invite;
    ui.inviteReturnState = fromState;
    friends.lookUpInvite(code);
}

void openSharedMap(FriendsUi& ui, FriendsService& friends, const MapSpec& map) {
    ui.state = FriendsPanel::SharedMap;
    ui.shownMap = map;
    // An id left from an inbox map would let Dismiss mail remove a message that has nothing to do
    // with this map.
    ui.mailId.clear();
    ui.returnState = FriendsPanel::None;
    friends.notice.clear();
}

std::optional<MapSpec> FriendsUi::takeMapToPlay() {
    std::optional<MapSpec> map = std::move(mapToPlay);
    // Moving from an optional leaves it holding a moved-from value, so without the reset a second
    // call would hand out an empty map to play.
    mapToPlay.reset();
    return map;
}

bool typingPanel(const FriendsUi& ui) {
    return ui.state == FriendsPanel::EnterCode || ui.state == FriendsPanel::EditName;
}

void typeFriends(FriendsUi& ui) {
    // Typed keys are taken just while a typing panel is open, so at other times they are left for
    // whoever else reads them.
    if (typingPanel(ui)) typeFriendsText(ui, takeTyping());
}

void typeFriendsText(FriendsUi& ui, const Typing& typing) {
    if (!typingPanel(ui)) return;
    // The rules follow the open panel: eight digits for a code, or sixteen name characters. The
    // check above is repeated here because this function can be called without typeFriends.
    applyTyping(ui.entry, typing, entryRules(ui.state == FriendsPanel::EnterCode));
}

void friendsNotice(PanelPass& panel, const std::string& text) {
    // Without a text there is no bar at all, so the caller can call this on each drawing.
    if (text.empty()) return;
    panel.rect({306, 70, 348, 32}, palette::panel);
    panel.text(text, 480, 77, 18, palette::accent, true);
}

}  // namespace vandrel
