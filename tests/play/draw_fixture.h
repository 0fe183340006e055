// Looking into a computed DrawList: the texts drawn and the commands of one kind.
#pragma once

#include <string>
#include <vector>

#include "play/draw_list.h"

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

inline bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace vandrel::testing
