// The decorative drawings of the play screen: the look of hazard fields, the ship sprite of
// fleet markers, the landing effects of captures and repelled attacks, and the victory
// celebration. Pure functions of their inputs and an animation time, emitted into a
// DrawList; particles are scattered by a hash of a seed, so an effect looks the same in every
// frame and in a replay.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "ui/draw_list.h"
#include "play/match.h"

namespace vandrel {

namespace effect_colours {
inline constexpr Color gold{255, 202, 105, 255};
inline constexpr Color teal{92, 235, 218, 255};
inline constexpr Color salmon{255, 149, 133, 255};
inline constexpr Color cream{255, 242, 198, 255};
inline constexpr Color ember{255, 115, 27, 255};
inline constexpr Color pale{255, 242, 184, 255};
inline constexpr Color ink{33, 48, 65, 255};
inline constexpr Color brick{126, 38, 32, 255};
inline constexpr Color smoke{52, 48, 59, 255};
inline constexpr Color white{245, 245, 245, 255};
inline constexpr Color steel{188, 210, 220, 255};
}  // namespace effect_colours

inline constexpr Color kNoTint{255, 255, 255, 255};
inline constexpr float kVictorySeconds = 5;

// 0 to 1 for particle i of stream k.
float particleHash(uint32_t seed, uint32_t i, uint32_t k);

// A field at its centre in drawing space; `spread` is max(1, zoom).
void fieldLook(DrawList& list, const HazardField& field, Vector2 centre, float spread, bool floating);

// A ship pointing along `heading` (a unit vector), with its flames flickering by `phase`.
void shipSprite(DrawList& list, Vector2 position, Vector2 heading, float scale, Color seat, Color tint, float phase);

// The seed a notice scatters its particles with.
uint32_t noticeSeed(const Impact& impact);

// The landing effect of a notice at the target's centre P with radius R, the fleet coming
// along the unit direction D; A is the attacker's colour, B the previous owner's.
void landingEffect(DrawList& list, const ImpactNotice& notice, Vector2 p, float r, Vector2 d, Color attacker,
                   Color defender);

void flash(DrawList& list, Vector2 position, float t, float size, uint32_t seed);
void sparks(DrawList& list, Vector2 position, float t, float lifetime, float reach, uint32_t seed, Color colour);

// The victory celebration on the whole canvas at `time` seconds (0 to 5); the picture is
// drawn behind it when loaded.
void victoryCelebration(DrawList& list, float time, const Texture2D& picture);

}  // namespace vandrel
