// Every rectangle of the heads-up display, defined once: the HUD's drawing and its press
// handler both test these, in the same order. Canvas units.
#pragma once

#include <raylib.h>

#include <array>
#include <cstdint>

namespace vandrel::hud {

// Top bar and legend row.
inline constexpr Rectangle topBar{0, 0, 960, 64};
inline constexpr Rectangle optionsButton{337, 10, 111, 44};
inline constexpr Rectangle actionButton{674, 10, 123, 44};
inline constexpr Rectangle mainMenuButton{809, 10, 131, 44};
inline constexpr Rectangle clearOrdersButton{774, 69, 166, 32};
inline constexpr float legendY = 80;

// Bottom bar (bottom-bar placement only).
inline constexpr Rectangle bottomBar{0, 464, 960, 76};
inline constexpr Rectangle sendCaption{608, 479, 94, 15};
inline constexpr Rectangle sendTotal{608, 496, 94, 28};
inline constexpr Rectangle arrivalsButton{12, 472, 277, 60};

inline constexpr std::array<int32_t, 3> presetPercents{25, 50, 100};

// The victory celebration's button.
inline constexpr Rectangle yayBackdrop{386, 430, 188, 56};
inline constexpr Rectangle yayButton{389, 433, 182, 50};

// The slider's track runs 12 units inside either end of its rectangle.
inline constexpr float sliderInset = 12;
inline float sliderTrackLeft(Rectangle slider) { return slider.x + sliderInset; }
inline float sliderTrackRight(Rectangle slider) { return slider.x + slider.width - sliderInset; }

// The floating fleet panel: 52 high, wider in turn-based matches (Reset and Auto).
inline constexpr float floatingPanelHeight = 52;
inline constexpr float floatingHandleWidth = 56;
inline float floatingPanelWidth(bool turnBased) { return turnBased ? 332 : 284; }

// The fleet controls in either placement. Reset and Auto exist in turn-based matches only.
struct FleetControls {
    bool floating = false;
    bool turnBased = true;
    Rectangle area{};    // the floating panel, or the bottom bar's control strip
    Rectangle handle{};  // floating only: the drag handle with the total to send
    Rectangle slider{};
    std::array<Rectangle, 3> presets{};
    Rectangle selectMore{};
    Rectangle reset{};
    Rectangle autoButton{};
};

inline FleetControls bottomBarControls(bool turnBased) {
    FleetControls c;
    c.turnBased = turnBased;
    c.area = {299, 472, 651, 60};
    c.slider = {710, 478, 240, 48};
    c.presets = {Rectangle{715, 480, 66, 46}, Rectangle{791, 480, 66, 46}, Rectangle{867, 480, 73, 46}};
    c.selectMore = {299, 479, 129, 46};
    c.reset = {434, 479, 78, 46};
    c.autoButton = {518, 479, 78, 46};
    return c;
}

inline FleetControls floatingControls(Rectangle panel, bool turnBased) {
    constexpr float gap = 4, square = 44;
    FleetControls c;
    c.floating = true;
    c.turnBased = turnBased;
    c.area = panel;
    c.handle = {panel.x, panel.y, floatingHandleWidth, panel.height};
    float buttonY = panel.y + (panel.height - square) / 2;
    float right = panel.x + panel.width - gap;
    auto nextSquare = [&] {
        right -= square;
        Rectangle r{right, buttonY, square, square};
        right -= gap;
        return r;
    };
    if (turnBased) {
        c.autoButton = nextSquare();
        c.reset = nextSquare();
    }
    c.selectMore = nextSquare();
    float sliderLeft = panel.x + floatingHandleWidth;
    c.slider = {sliderLeft, panel.y + 2, right - sliderLeft, panel.height - 4};
    float presetWidth = (c.slider.width - 2 * gap) / 3;
    for (size_t i = 0; i < c.presets.size(); ++i)
        c.presets[i] = {sliderLeft + float(i) * (presetWidth + gap), buttonY, presetWidth, square};
    return c;
}

// The arrivals panel: its height follows the rows on the page; its bottom is at y 463.
struct ArrivalsPanelLayout {
    Rectangle panel{};
    Rectangle title{};
    Rectangle close{};
    Rectangle previous{};
    Rectangle next{};
    float top = 0;
    bool paged = false;
    float rowY(int32_t row) const { return top + 81 + 29 * float(row); }
};

inline constexpr int32_t arrivalsRowsPerPage = 6;

inline ArrivalsPanelLayout arrivalsPanelLayout(int32_t rowsOnPage, bool paged) {
    ArrivalsPanelLayout l;
    int32_t rows = rowsOnPage < 1 ? 1 : rowsOnPage > arrivalsRowsPerPage ? arrivalsRowsPerPage : rowsOnPage;
    float height = 82 + 29 * float(rows) + (paged ? 54 : 0);
    l.top = 463 - height;
    l.paged = paged;
    l.panel = {12, l.top, 336, height};
    l.title = {24, l.top + 5, 220, 40};
    l.close = {255, l.top + 4, 82, 44};
    l.previous = {24, 411, 96, 44};
    l.next = {240, 411, 96, 44};
    return l;
}

}  // namespace vandrel::hud
