/*
 * Builds the HTML pages behind share links. servePage reads the query into a PageQuery and picks
 * the about, map or invite page. Those functions put their body together as a string, and pageText
 * wraps it in the common head, style and footer. pageText inserts the body as it stands, so names
 * and codes must go through htmlEscaped before they join it. The store is read only for an invite.
 */
#include "server/pages.h"

#include <algorithm>
#include <cstdio>

#include "mapgen/seat_rgb.h"
#include "protocol/request_reader.h"

namespace vandrel {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%41b" into "Ab". Empty when an escape is cut short or has a character that is no hex
// digit. A plus sign stays a plus sign.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: with i = 0, "%41" has size 3 and passes, while
        // "%4" has size 2 and fails.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        // Skips the two digits; the loop's own step then moves past the last of them.
        i += 2;
    }
    return out;
}

// "no planets", "1 planet", "3 planets".
std::string counted(size_t count, std::string_view thing) {
    return (count == 0 ? std::string("no") : std::to_string(count)) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// The hash sign, six digits and the closing zero fill the 8 bytes exactly, which relies on
// channels from 0 to 255.
std::string colourText(SeatRgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

const char* kStyle =
    "body{background:#0b1020;color:#dce3f0;font-family:sans-serif;margin:0;padding:24px;text-align:center}"
    "h1{margin:8px 0 4px}svg{background:#050814;border:1px solid #2a3552;max-width:100%;height:auto}"
    ".facts{color:#9dafcd}input{width:min(90%,640px);font-family:monospace;padding:6px;background:#141b30;"
    "color:#dce3f0;border:1px solid #2a3552}a.open{display:inline-block;margin:16px;padding:10px 22px;"
    "background:#5fe0d2;color:#0b1020;border-radius:6px;text-decoration:none;font-weight:bold}a{color:#5fe0d2}";

std::string pageText(std::string_view title, std::string_view body) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    // Callers pass the title unescaped; escaping it beforehand too would show the entities as
    // text.
    out += htmlEscaped(title);
    out += "</title><style>";
    out += kStyle;
    out += "</style></head><body>\n";
    out += body;
    out += "\n<p class=\"facts\"><a href=\"/Vandrel/\">About Vandrel</a></p></body></html>\n";
    return out;
}

// The planets as circles in their owners' colours (Crown planets ringed in gold) over the
// hazard fields, in the galaxy's own coordinates.
std::string mapDrawing(const MapSpec& map, const std::vector<Planet>& planets) {
    // The bounds start inside out, so the first shape included sets all four.
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    const auto include = [&](int64_t x, int64_t y, int64_t r) {
        minX = std::min(minX, x - r);
        minY = std::min(minY, y - r);
        maxX = std::max(maxX, x + r);
        maxY = std::max(maxY, y + r);
    };
    // 40 covers the largest planet drawn below: radius 12 + 2 * 10 = 32, plus half of the 6 wide
    // ring, makes 35.
    for (const Planet& p : planets) include(p.x, p.y, 40);
    for (const HazardField& f : map.fields) include(f.x, f.y, f.radius);
    // With nothing to draw the bounds would stay inside out, and the subtractions below would
    // overflow.
    if (planets.empty() && map.fields.empty()) minX = minY = 0, maxX = maxY = 100;
    char head[200];
    // The height keeps the map's proportions at a width of 720, within 120 to 1200: an area 2000
    // wide and 1000 high gives 360. The inner max keeps a width of zero from dividing by zero.
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"%lld\" viewBox=\"%lld %lld %lld %lld\">",
                  (long long)std::clamp<int64_t>((maxY - minY) * 720 / std::max<int64_t>(1, maxX - minX), 120, 1200),
                  (long long)minX, (long long)minY, (long long)(maxX - minX), (long long)(maxY - minY));
    std::string out = head;
    // SVG paints in document order, so the fields must be written before the planets to lie
    // beneath them.
    for (const HazardField& f : map.fields) {
        char circle[300];
        const bool vortex = f.kind == "vortex";
        std::snprintf(circle, sizeof circle,
                      "<circle class=\"field\" cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"%s\" fill-opacity=\"0.18\" "
                      "stroke=\"%s\" stroke-opacity=\"0.5\" stroke-width=\"3\"><title>",
                      f.x, f.y, f.radius, vortex ? "#ba91ff" : "#a0845c", vortex ? "#ba91ff" : "#a0845c");
        out += circle;
        // Appended outside the fixed buffer, because a name needs escaping and its length is not
        // limited here.
        out += htmlEscaped(f.name);
        out += "</title></circle>";
    }
    for (const Planet& p : planets) {
        const bool crown = p.production == kCrownProduction;
        // A production of 4 gives 12 + 8 = 20. The clamp keeps the radius between 12 and 32
        // whatever the production.
        const int radius = 12 + 2 * std::clamp(p.production, 0, 10);
        char circle[300];
        std::snprintf(circle, sizeof circle, "<circle class=\"planet\" cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"%s\"", p.x,
                      p.y, radius, colourText(seatRgb(p.owner)).c_str());
        out += circle;
        // The tag is still open at this point, so the ring's attributes can be added before the
        // next line closes it.
        if (crown) out += " stroke=\"" + colourText(kCrownGold) + "\" stroke-width=\"6\"";
        out += "><title>";
        out += htmlEscaped(p.name);
        out += "</title></circle>";
    }
    out += "</svg>";
    return out;
}

}  // namespace

std::optional<PageQuery> readPageQuery(std::string_view query) {
    if (query.size() > kMaxPageQueryBytes) return std::nullopt;
    PageQuery result;
    size_t start = 0;
    // "x=1&map=AB" gives the pairs "x=1" and, from position 4, "map=AB". The last pair ends at the
    // query's size, 10, so `start` becomes 11 and the loop stops.
    while (start <= query.size() && !query.empty()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Without an equals sign the whole pair is the key, and its value is read as empty below.
        const std::string_view key = pair.substr(0, equals);
        // Only the first map or friend key counts: once it sets the kind, later pairs are passed
        // over without being decoded.
        if (result.kind == PageKind::About && (key == "map" || key == "friend")) {
            const auto value = percentDecoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
            if (!value) return std::nullopt;
            result.kind = key == "map" ? PageKind::Map : PageKind::Friend;
            result.value = *value;
        }
        start = end + 1;
    }
    return result;
}

// Escapes both kinds of quotes as well, so the result fits inside attribute values and not just
// between tags. Each character is handled once, so the ampersands it adds are not escaped again.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Answers an empty query and one that has neither a map nor a friend key.
Page aboutPage() {
    return {200, pageText("Vandrel",
                          "<h1>Vandrel</h1><p>A space strategy game: send your fleets between planets, capture "
                          "neutral and rival worlds, and hold the galaxy.</p>"
                          "<p>Play custom matches against AI rivals, a campaign of ranked levels, online matches and "
                          "maps shared with friends.</p>"
                          "<p>To get the game, download Vandrel for your desktop and install it; share links then "
                          "open maps and friend invites straight in the game.</p>")};
}

Page badLinkPage() {
    return {400, pageText("Link not valid - Vandrel",
                          "<h1>This link is not valid</h1><p>The link may have been cut short when it was copied. "
                          "Ask for it again, or paste the whole code into Vandrel.</p>")};
}

Page mapPage(std::string_view code) {
    const auto map = parseMapCode(code);
    if (!map) return badLinkPage();
    const std::vector<Planet> planets = map->materializePlanets();
    const auto crowns = std::count_if(planets.begin(), planets.end(),
                                      [](const Planet& p) { return p.production == kCrownProduction; });
    // Kept unescaped, since the heading escapes it here and pageText does so for the title.
    const std::string name = map->name.empty() ? std::string("Generated map") : map->name;
    std::string body = "<h1>" + htmlEscaped(name) + "</h1>\n<p class=\"facts\">" + counted(planets.size(), "planet") +
                       " &middot; " + counted(size_t(crowns), "Crown planet") + " &middot; " +
                       counted(size_t(map->rivalCount), "AI rival") + " &middot; " +
                       (map->mode == MatchMode::TurnBased ? "Turn based" : "Real time");
    if (!map->fields.empty()) body += " &middot; " + counted(map->fields.size(), "hazard field");
    body += "</p>\n" + mapDrawing(*map, planets) + "\n";
    // Used in two attributes: the field to copy the code from and the link that opens the game.
    const std::string escaped = htmlEscaped(code);
    body += "<p><label>Map code<br><input id=\"code\" readonly value=\"" + escaped +
            "\" onclick=\"this.select()\"></label></p>\n";
    body += "<p><a class=\"open\" href=\"vandrel://map/" + escaped + "\">Open in Vandrel</a></p>";
    return {200, pageText(name + " - Vandrel map", body)};
}

Page invitePage(std::string_view code, const std::optional<PilotRow>& pilot) {
    // A malformed code is a bad link with status 400, while a well-formed code that belongs to no
    // pilot gets 404.
    if (!isFriendCode(code)) return badLinkPage();
    if (!pilot)
        return {404, pageText("Invite - Vandrel",
                              "<h1>No pilot has this code</h1><p>Check all eight digits of the invite.</p>")};
    const std::string name = htmlEscaped(pilot->name);
    const std::string body = "<h1>" + name + " invites you to Vandrel</h1><p>Friend code <b>" + htmlEscaped(code) +
                             "</b></p>\n<p><a class=\"open\" href=\"vandrel://friend/" + htmlEscaped(code) +
                             "\">Open in Vandrel</a></p>";
    return {200, pageText(pilot->name + " - Vandrel invite", body)};
}

Page servePage(Store& store, std::string_view query) {
    const auto request = readPageQuery(query);
    if (!request) return badLinkPage();
    switch (request->kind) {
    case PageKind::About: return aboutPage();
    case PageKind::Map: return mapPage(request->value);
    case PageKind::Friend:
        // The form is checked before the store is asked, so a malformed code costs no lookup, and
        // invitePage turns it into the bad link page.
        return invitePage(request->value, isFriendCode(request->value) ? pilotByCode(store, request->value)
                                                                         : std::nullopt);
    }
    // The switch has no default, so this return answers a kind without a case.
    return badLinkPage();
}

}  // namespace vandrel
