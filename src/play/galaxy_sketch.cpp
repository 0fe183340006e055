/*
 * Draws the starfield, then the field rings, then the planets straight to the window through a
 * GalaxyView, so later items cover earlier ones.
 */
#include "play/galaxy_sketch.h"

#include <algorithm>
#include <string>

#include "menus/palette.h"
#include "menus/seat_colour.h"
#include "menus/widgets.h"

namespace vandrel {

void drawGalaxySketch(const GameState& state, const GalaxyView& view) {
    starfield(0, int(kCanvasHeight));
    float scale = view.drawScale();
    for (const HazardField& field : state.fields) {
        Vector2 centre = view.layoutToScreen(layoutPosition(float(field.x), float(field.y), view.floating));
        // A field's size follows zoom rather than drawScale because it is a map distance, so it
        // keeps growing above zoom 1.
        float radius = float(field.radius) * view.zoom;
        DrawRing(centre, radius - 1.5f, radius, 0, 360, 64, Fade(palette::line, 0.8f));
    }
    for (const Planet& planet : state.planets) {
        Vector2 centre = view.layoutToScreen(layoutPosition(float(planet.x), float(planet.y), view.floating));
        Color colour = seatColour(planet.owner);
        // Production 3 gives a radius of 20, and the clamp holds it between 14 and 26 before
        // scaling.
        float radius = (14 + 2 * float(std::clamp(planet.production, 0, 6))) * scale;
        DrawCircleV(centre, radius + 4 * scale, Fade(colour, 0.18f));
        DrawCircleV(centre, radius, colour);
        label(std::to_string(planet.ships), centre.x, centre.y - 9 * scale, 18 * scale,
              palette::background, true);
    }
}

}  // namespace vandrel
