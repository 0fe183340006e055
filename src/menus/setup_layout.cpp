/*
 * Computes positions from the set-up, the context and the My Maps state, without drawing or
 * changing anything. A chosen map shortens the set-up panel and moves its buttons up, and "Play
 * again?" makes room for a heading line and a third button. Both layouts are plain values, so they
 * must be computed again after the state behind them changes.
 */
#include "menus/setup_layout.h"

#include "ui/pager.h"

#include <algorithm>

namespace vandrel {

namespace {

constexpr float kLeftColumn = 265;
constexpr float kRightColumn = 487;
// The plus button ends at 643 + 52 = 695, the same right edge as the card and the right-hand
// buttons.
constexpr float kPlusColumn = 643;
constexpr float kStepperWidth = 52;
constexpr float kRowHeight = 44;

Rectangle minusAt(float y) { return {kRightColumn, y, kStepperWidth, kRowHeight}; }
Rectangle plusAt(float y) { return {kPlusColumn, y, kStepperWidth, kRowHeight}; }

}  // namespace

bool playAgainShown(const CustomSetup& setup, const SetupContext& context) {
    return context.playAgain && !setup.roomMode;
}

SetupLayout setupLayout(const CustomSetup& setup, const SetupContext& context) {
    SetupLayout l;
    l.playAgain = playAgainShown(setup, context);
    l.chosenMap = setup.chosenMap.has_value();
    // The height runs from 296 for a chosen map alone to 34 + 491 = 525 for "Play again?" on a
    // random map.
    l.panel = {235, 12, 490, (l.playAgain ? 34.0f : 0.0f) + (l.chosenMap ? 296.0f : 491.0f)};
    l.titleY = l.playAgain ? 17 : 26;
    l.card = {kLeftColumn, 75, 430, 62};
    l.difficultyBox = {kLeftColumn, 165, 208, kRowHeight};
    l.aiMinus = minusAt(165);
    l.aiPlus = plusAt(165);
    // With a chosen map these rectangles and the density ends stay zero, so callers must skip
    // those rows.
    if (!l.chosenMap) {
        l.realTime = {kLeftColumn, 216, 208, 40};
        l.turnBased = {kRightColumn, 216, 208, 40};
        l.planetMinus = minusAt(260);
        l.planetPlus = plusAt(260);
        l.crownMinus = minusAt(311);
        l.crownPlus = plusAt(311);
        // Reaches 12 units past either end of the track (475 to 707 around 487 to 695), so the
        // ends are easy to hit; `setDensity` clamps the surplus.
        l.densityPress = {475, 363, 232, 56};
        l.densityLeft = kRightColumn;
        l.densityRight = 695;
        l.densityY = 382;
    }
    float buttonY = l.chosenMap ? 234 : 435;
    // The narrow width leaves room for "Share map": the buttons span 265 to 403, 410 to 550 and
    // 557 to 695, with gaps of 7.
    float width = l.playAgain ? 138 : 208;
    l.primary = {kLeftColumn, buttonY, width, 48};
    l.hasShare = l.playAgain && context.finishedMatchHasMap;
    l.share = {410, buttonY, 140, 48};
    l.second = {l.playAgain ? 557.0f : kRightColumn, buttonY, width, 48};
    l.difficultyEntries = veryHardAllowed(setup) ? 4 : 3;
    return l;
}

// 165 is the top of `difficultyBox`, so entry 0 starts right below it at 209 and entry 3 at 341.
// The two must move together.
Rectangle difficultyEntry(int i) { return {kLeftColumn, 165 + kRowHeight * float(i + 1), 208, kRowHeight}; }

MyMapsLayout myMapsLayout(const SetupUi& ui) {
    MyMapsLayout l;
    l.panel = {189, 42, 582, 458};
    l.randomCard = {212, 99, 536, 43};
    int count = ui.myMaps ? int(ui.myMaps->size()) : 0;
    // All three places are filled in even on a short page; `cardsShown` tells how many hold a map.
    for (int i = 0; i < kMapsPerPage; ++i) l.cards[size_t(i)] = {212, 150 + 82 * float(i), 536, 74};
    // With 7 maps and the page starting at 6, min(3, 1) gives one card. The lower bound of 0
    // covers a start beyond the end of the list.
    l.cardsShown = std::max(0, std::min(kMapsPerPage, count - ui.myMapsFirst));
    const Pager pager{count, kMapsPerPage};
    const int32_t page = ui.myMapsFirst / kMapsPerPage;  // the first card is always a page's first
    l.paging = pager.paged();
    l.previousEnabled = pager.hasPrevious(page);
    l.nextEnabled = pager.hasNext(page);
    l.previous = {212, 430, 130, 46};
    l.next = {618, 430, 130, 46};
    l.back = {390, 430, 180, 46};
    return l;
}

// Leaves 94 - 82 = 12 units at the right and centres the button vertically: a card 74 high has 15
// above and below it.
Rectangle mapCardShareButton(Rectangle card) {
    return {card.x + card.width - 94, card.y + (card.height - 44) / 2, 82, 44};
}

}  // namespace vandrel
