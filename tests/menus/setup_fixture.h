// Driving the set-up panel without a window: its picture as a DrawList, and presses aimed
// at what that picture shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../play/draw_fixture.h"
#include "mapgen/map_spec.h"
#include "menus/setup_ui.h"
#include "ui/text_metrics.h"

namespace vandrel::testing {

inline constexpr Vector2 kNoPointer{-1, -1};

inline DrawList setupPicture(const CustomSetup& setup, const SetupUi& ui, const SetupContext& context = {},
                             Vector2 pointer = kNoPointer) {
    DrawList list;
    buildSetup(list, setup, ui, context, pointer);
    return list;
}

// The middle of the nth drawing of `text`: a press there lands on whatever shows that text.
inline Vector2 middleOf(const DrawList& list, const std::string& text, size_t nth = 0) {
    std::vector<const DrawCommand*> found = textsNamed(list, text);
    EXPECT_GT(found.size(), nth) << "\"" << text << "\" is not drawn";
    if (found.size() <= nth) return {-100, -100};
    const DrawCommand& c = *found[nth];
    return {c.p.x + textWidth(text, c.a) / 2, c.p.y + c.a / 2};
}

// Presses the nth drawing of `text` in the panel as it is drawn now.
inline SetupClick press(CustomSetup& setup, SetupUi& ui, const std::string& text, size_t nth = 0,
                        const SetupContext& context = {}, int64_t nowMs = 0) {
    return clickSetup(setup, ui, context, middleOf(setupPicture(setup, ui, context), text, nth), nowMs);
}

inline const DrawCommand* firstText(const DrawList& list, const std::string& text) {
    std::vector<const DrawCommand*> found = textsNamed(list, text);
    return found.empty() ? nullptr : found[0];
}

// A generated map of the given settings, with a fixed seed.
inline MapSpec generatedMap(int32_t planets, int32_t rivals = 1, MatchMode mode = MatchMode::TurnBased,
                            int32_t crowns = 0, Difficulty difficulty = Difficulty::Medium, uint32_t seed = 11) {
    MapSettings settings{seed, planets, crowns, 50, rivals, mode, difficulty};
    return MapSpec::fromSettings(settings);
}

}  // namespace vandrel::testing
