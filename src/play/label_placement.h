// Places the small labels of fleets (ship counts and times left) so that they overlap neither
// each other nor markers nor planet discs. For each label up to 48 positions are tried around
// its anchor, nearest first; earlier labels win. A uniform grid of what is already placed
// keeps each try to the few boxes nearby.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <vector>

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
    LabelPlacer(Rectangle visible, std::vector<Disc> planets);

    // Places one label and returns its box. A ship-count label's anchor becomes a marker
    // that later labels keep clear of.
    Rectangle place(Vector2 anchor, float width, bool shipCount);

private:
    struct Grid {
        float originX = 0, originY = 0, cell = 1;
        int32_t columns = 1, rows = 1;
        std::vector<std::vector<int32_t>> cells;
        void init(Rectangle area, float cellSize);
        void span(Rectangle box, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
        void insert(Rectangle box, int32_t item);
    };
    bool isFree(Rectangle box);
    template <typename Test>
    bool noneInCell(const std::vector<int32_t>& items, std::vector<uint32_t>& seen, Test test) const;

    Rectangle visible_;
    std::vector<Disc> planets_;
    std::vector<Rectangle> boxes_;
    std::vector<Vector2> markers_;
    Grid boxGrid_, markerGrid_, planetGrid_;
    // Per item, the try it was last tested in.
    std::vector<uint32_t> seenBoxes_, seenMarkers_, seenPlanets_;
    uint32_t tryNumber_ = 0;
    std::vector<Rectangle> candidates_;
};

// The same placement done by testing every earlier label, marker and planet at every try;
// the grid must give exactly its result.
std::vector<Rectangle> placeLabelsDirectly(Rectangle visible, const std::vector<Disc>& planets,
                                           const std::vector<Vector2>& anchors,
                                           const std::vector<float>& widths,
                                           const std::vector<bool>& shipCounts);

}  // namespace vandrel
