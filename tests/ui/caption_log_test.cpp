#include "ui/caption_log.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

// The end-to-end scripts read the caption after the fifth number, spaces and all.
TEST(CaptionLog, OneLineForTheScreenThenOnePerButton) {
    const std::vector<Caption> captions = {{"Save replay", {387, 286, 186, 44}, true},
                                           {"Next", {571.5f, 329, 118, 42}, false}};
    EXPECT_EQ(captionText("MatchEnd", captions),
              "screen MatchEnd\nbutton 387 286 186 44 1 Save replay\nbutton 571.5 329 118 42 0 Next\n");
    EXPECT_EQ(captionText("MainMenu", {}), "screen MainMenu\n");
}

}  // namespace
}  // namespace vandrel
