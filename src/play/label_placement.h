// Places the small labels of fleets (ship counts and times left) so that they overlap neither
// each other nor markers nor planet discs. For each label up to 48 positions are tried around
// its anchor, nearest first; earlier labels win. A uniform grid of what is already placed
// keeps each try to the few boxes nearby.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "play/coverage_mask.h"

namespace vandrel {

inline constexpr float kFleetLabelHeight = 19;
inline constexpr float kMarkerClearance = 12;

struct Disc {
    Vector2 centre;
    float radius;
};

// Positions tried for a label of width w at anchor A inside the visible region, in order.
// The last one is used when every position is taken.
void labelCandidates(Vector2 anchor, float width, Rectangle visible, std::vector<Rectangle>& out);

class LabelPlacer {
public:
    // `visible` is the visible galaxy region and `planets` the planet discs (already widened),
    // both in the units the labels are placed in.
    LabelPlacer(Rectangle visible, const std::vector<Disc>& planets);

    // Places one label and returns its box. A ship-count label's anchor becomes a marker
    // that later labels keep clear of.
    Rectangle place(Vector2 anchor, float width, bool shipCount);
    // The box of a label whose anchor lies outside the region: it goes straight above,
    // whatever else is placed.
    std::optional<Rectangle> placeOutside(Vector2 anchor, float width) const;

private:
    // What a label must keep clear of: a placed box, or a disc (marker or planet) kept with
    // its bounds. A copy sits in every cell it covers, chained from the cell's head; one met
    // twice is simply tested twice.
    struct Obstacle {
        float left, top, right, bottom;  // bounds
        Vector2 centre;                  // discs only
        float radius;                    // 0 for boxes
        int32_t next;                    // the cell's next obstacle, -1 at the end
    };
    void insert(Rectangle bounds, Vector2 centre, float radius);
    bool clearOfObstacles(Rectangle box) const;
    Rectangle firstFree(Vector2 anchor, float width) const;
    int32_t cellOf(float v, float origin, int32_t count) const;

    Rectangle visible_;
    float originX_ = 0, originY_ = 0, inverseCell_ = 1;
    int32_t columns_ = 1, rows_ = 1;
    std::vector<int32_t> heads_;  // per cell
    std::vector<Obstacle> obstacles_;
    CoverageMask covered_;
};

// The same placement done by testing every earlier label, marker and planet at every try;
// the grid must give exactly its result.
std::vector<Rectangle> placeLabelsDirectly(Rectangle visible, const std::vector<Disc>& planets,
                                           const std::vector<Vector2>& anchors,
                                           const std::vector<float>& widths,
                                           const std::vector<bool>& shipCounts);

}  // namespace vandrel
