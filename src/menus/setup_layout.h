// Every rectangle of the set-up panel and of its My Maps overlay, computed once per pass: the
// draw pass and the click pass both take their rectangles from here. Canvas units.
#pragma once

#include <raylib.h>

#include <array>
#include <cstddef>

#include "menus/custom_setup.h"
#include "menus/setup_ui.h"

namespace vandrel {

struct SetupLayout {
    bool playAgain = false;  // "Play again?" over a finished custom match
    bool chosenMap = false;  // the mode, planet, Crown and density rows are left out
    Rectangle panel{};
    float titleY = 0;
    Rectangle card{};
    Rectangle difficultyBox{};
    Rectangle aiMinus{};
    Rectangle aiPlus{};
    Rectangle realTime{};
    Rectangle turnBased{};
    Rectangle planetMinus{};
    Rectangle planetPlus{};
    Rectangle crownMinus{};
    Rectangle crownPlus{};
    Rectangle densityPress{};  // a press here starts a density drag
    float densityLeft = 0;
    float densityRight = 0;
    float densityY = 0;
    Rectangle primary{};
    bool hasShare = false;
    Rectangle share{};
    Rectangle second{};
    int difficultyEntries = 0;  // 3, or 4 with Very Hard
};

// Whether the panel shows "Play again?" (never for the room form).
bool playAgainShown(const CustomSetup& setup, const SetupContext& context);
SetupLayout setupLayout(const CustomSetup& setup, const SetupContext& context);
// Entry i of the open difficulty list (Easy first).
Rectangle difficultyEntry(int i);

inline constexpr int kMapsPerPage = 3;

struct MyMapsLayout {
    Rectangle panel{};
    Rectangle randomCard{};
    std::array<Rectangle, kMapsPerPage> cards{};
    int cardsShown = 0;
    bool paging = false;  // more than one page: the page number, Previous and Next
    bool previousEnabled = false;
    bool nextEnabled = false;
    Rectangle previous{};
    Rectangle next{};
    Rectangle back{};
};

MyMapsLayout myMapsLayout(const SetupUi& ui);

// The share button inside a map card that has one.
Rectangle mapCardShareButton(Rectangle card);

}  // namespace vandrel
