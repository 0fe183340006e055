// Looking into a computed DrawList: the texts drawn and the commands of one kind.
#pragma once

#include <string>
#include <vector>

#include "ui/draw_list.h"
#include "sim/records.h"

namespace vandrel::testing {

inline std::vector<const DrawCommand*> textsNamed(const DrawList& list, const std::string& text) {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : list.commands)
        if (c.op == DrawOp::Text && text == list.textAt(c)) found.push_back(&c);
    return found;
}

inline bool hasText(const DrawList& list, const std::string& text) { return !textsNamed(list, text).empty(); }

inline std::vector<const DrawCommand*> commandsOf(const DrawList& list, DrawOp op) {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : list.commands)
        if (c.op == op) found.push_back(&c);
    return found;
}

// A hazard field without pull or loss: it only bends nothing, or ends routes in its core.
inline HazardField fieldAt(const char* kind, int32_t x, int32_t y, int32_t radius, int32_t core) {
    HazardField f;
    f.kind = kind;
    f.x = x;
    f.y = y;
    f.radius = radius;
    f.coreRadius = core;
    return f;
}

inline bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace vandrel::testing
