// The web pages behind share links, served on the server's own port: a map's page, a friend's
// invite page and the about page. Every value written into a page is HTML-escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mapgen/map_spec.h"
#include "server/store.h"

namespace vandrel {

enum class PageKind { About, Map, Friend };

struct PageQuery {
    PageKind kind = PageKind::About;
    std::string value;  // percent-decoded
    bool operator==(const PageQuery&) const = default;
};

inline constexpr size_t kMaxPageQueryBytes = 8192;

// The query text after "?": "map=" or "friend=" (the first of them counts; other keys are
// ignored), none at all for the about page. None when an escape is broken or it is too long.
std::optional<PageQuery> readPageQuery(std::string_view query);

struct Page {
    int status = 200;
    std::string html;
};

std::string htmlEscaped(std::string_view text);

Page aboutPage();
Page mapPage(std::string_view code);
// The pilot with the code, when there is one.
Page invitePage(std::string_view code, const std::optional<PilotRow>& pilot);
Page badLinkPage();

// The page for a raw query text (the store is read for an invite).
Page servePage(Store& store, std::string_view query);

}  // namespace vandrel
