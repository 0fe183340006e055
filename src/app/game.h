// Everything the run loop owns for the whole run, besides the window.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <string>

#include "app/navigation.h"
#include "vandrel_version.h"
#include "campaign/ui/campaign_ui.h"
#include "friends/friends_screen.h"
#include "friends/launch_links.h"
#include "menus/menus_ui.h"
#include "online/ui/online_ui.h"
#include "replay/ui/replays_ui.h"
#include "net/presence_client.h"
#include "online/online_client.h"
#include "ui/draw_list.h"
#include "play/galaxy_view.h"
#include "ui/letterbox.h"
#include "play/match.h"
#include "play/order_input.h"
#include "storage/settings.h"

namespace vandrel {

struct Game {
    Match match = makeBackgroundMatch();  // first the background match behind the menus
    Navigation navigation;
    GalaxyView view;
    PlayView playView;  // the play screen's path focus, arrivals panel and floating panel
    PlaySettings settings;
    PointerState pointer;      // the play screen's presses and drags
    MenusUi menus;
    ReplaysScreen replays;  // the name dialog, the list and the player
    CampaignScreen campaign;
    RecordsService records;  // level records, score submission, the leaderboards
    Texture2D galaxyIcon = {};
    Texture2D victoryPicture = {};
    bool victoryPictureLoaded = false;  // tried once, from the first victory on
    Letterbox letterbox;
    Vector2 pointerPosition = {};  // canvas units
    int64_t lastFrameMs = 0;
    bool focusedBefore = false;
    DrawList frame;            // the play screen's picture of this frame
    bool drawNext = true;      // the next frame must be drawn whatever arrives
    bool drawn = false;        // this frame was drawn
    uint64_t drawnEvents = 0;  // window events seen when the last picture was drawn
    Screen drawnScreen = Screen::MainMenu;  // the screen the last picture showed
    OnlineClient online;
    OnlineUi onlineUi;  // the online screens' page, typed code and roster page
    int32_t onlineMatchNumber = 0;  // the match number of the online match on screen
    int64_t onlineRequestsSeen = 0;  // the online client's finished requests drawn so far
    PresenceClient presence{kGameVersion};
    FriendsService friends;
    FriendsUi friendsUi;  // the friends screen's panel and what it holds
    std::string captionsWritten;  // what the captions switch last wrote, when it is on
    LaunchIntent pendingIntent;  // from the command line or another instance, until it can be shown
};

// What the steps of one frame share: the clock and the focus.
struct FrameTime {
    int64_t nowMs = 0;
    int64_t elapsedMs = 0;
    bool focused = false;
};

}  // namespace vandrel
