// Launch links: what the game was started with, friend links, the hand-off of a link to the
// instance that is already running, the queue of links handed to this one, and copying links.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mapgen/map_spec.h"
#include "platform/single_instance.h"

namespace vandrel {

// A map or a friend code (8 digits); empty when neither.
struct LaunchIntent {
    std::optional<MapSpec> map;
    std::string friendCode;
    bool empty() const { return !map && friendCode.empty(); }
    bool operator==(const LaunchIntent&) const = default;
};

inline constexpr size_t kMaxHandOffText = 3000;
inline constexpr size_t kMaxPendingIntents = 16;
inline constexpr int kHandOffTimeoutMs = 1500;

// One argument: a friend link, else a map link or code. "--map-file" and a path: that saved map.
LaunchIntent readLaunchInput(int argc, const char* const* argv);

// The eight-digit code of a friend link; with allowBareCode also eight bare digits.
std::optional<std::string> parseFriendLink(std::string_view text, bool allowBareCode);

// "Vandrel.MapReceiver.1", or in local workshop mode "Vandrel.Workshop.Guest" when
// VANDREL_WORKSHOP_PILOT is "guest", else "Vandrel.Workshop.Creator".
std::string receiverName();
// What a hand-off carries: the friend link, or the map's code.
std::string handOffText(const LaunchIntent& intent);
// True when a running instance of this mode accepted the intent (it then raises its window).
bool handOff(const LaunchIntent& intent);

// Starts receiving the links other instances hand over; false when another instance holds the
// receiver of this mode.
bool registerReceiver();
void unregisterReceiver();
// Answers the instances waiting to hand over a link; true when one was accepted.
bool serveHandOffs();
// The receiver's rule for one message: queued and true, or refused.
bool receiveHandOff(const HandOffMessage& message);
// The oldest link handed over, or an empty intent.
LaunchIntent takeIntent();

// Puts the text on the clipboard; true when the clipboard then holds exactly that text. In
// local workshop mode the public web base of map and invite links becomes the local one.
bool copyLink(std::string_view text);
// The text copyLink puts on the clipboard.
std::string linkForClipboard(std::string_view text);
// The public web invite link of a friend code.
std::string inviteLink(std::string_view friendCode);

}  // namespace vandrel
