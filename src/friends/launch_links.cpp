/*
 * Turns command lines, links and messages from another instance into launch intents, and makes the
 * links that players copy. A starting instance reads its input with readLaunchInput and can pass
 * the result on with handOff. The receiving side registers, calls serveHandOffs regularly, and
 * drains a bounded queue with takeIntent. Both sides share receiverName and the text form that
 * handOffText writes and intentOfLink reads, so these must change together.
 */
#include "friends/launch_links.h"

#include <raylib.h>

#include <cstdint>
#include <cstdlib>
#include <deque>

#include "net/server_client.h"
#include "platform/command_line.h"
#include "storage/saved_maps.h"

#ifndef VANDREL_PUBLIC_WEB_HOST
#error "VANDREL_PUBLIC_WEB_HOST must name the public web host"
#endif

namespace vandrel {

namespace {

constexpr size_t kMaxFriendLink = 160;
constexpr std::string_view kFriendScheme = "vandrel://friend/";
constexpr std::string_view kLocalBase = "http://127.0.0.1:47832";

std::string publicBase() { return std::string("https://") + VANDREL_PUBLIC_WEB_HOST; }

bool isBlank(char c) { return c == ' ' || c == '\r' || c == '\t' || c == '\n'; }

// Returns a view into the caller's text, so it lasts no longer than that text does.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isFriendCode(std::string_view text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A friend link is tried first, and bare codes are refused here, so eight plain digits go on to
// parseMapLink.
LaunchIntent intentOfLink(std::string_view text) {
    LaunchIntent intent;
    if (std::optional<std::string> code = parseFriendLink(text, false)) intent.friendCode = std::move(*code);
    else intent.map = parseMapLink(text);
    return intent;
}

// The receiver lives on the UI thread, so its queue needs no lock.
HandOffListener& listener() {
    static HandOffListener instance;
    return instance;
}

std::deque<LaunchIntent>& pendingIntents() {
    static std::deque<LaunchIntent> queue;
    return queue;
}

}  // namespace

std::optional<std::string> parseFriendLink(std::string_view text, bool allowBareCode) {
    // Measured before trimming, so surrounding blanks count towards the 160 characters.
    if (text.size() > kMaxFriendLink) return std::nullopt;
    std::string_view rest = trimmed(text);
    if (rest.empty()) return std::nullopt;
    const std::string prefixes[] = {
        std::string(kFriendScheme),
        publicBase() + "/Vandrel/?friend=",
        std::string("https://www.") + VANDREL_PUBLIC_WEB_HOST + "/Vandrel/?friend=",
        std::string(kLocalBase) + "/Vandrel/?friend=",
    };
    bool prefixed = false;
    for (const std::string& prefix : prefixes) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            prefixed = true;
            break;
        }
    }
    if (!prefixed && !allowBareCode) return std::nullopt;
    if (!isFriendCode(rest)) return std::nullopt;
    return std::string(rest);
}

LaunchIntent readLaunchInput(int argc, const char* const* argv) {
    // argv[0] is the program, so a count of 2 means a single link and 3 means "--map-file" with a
    // path.
    if (argc == 2) return intentOfLink(argv[1]);
    LaunchIntent intent;
    if (argc == 3 && std::string_view(argv[1]) == "--map-file") intent.map = readMapFile(pathOfUtf8(argv[2]));
    return intent;
}

std::string receiverName() {
    if (!ServerClient::isLocalWorkshop()) return "Vandrel.MapReceiver.1";
    const char* pilot = std::getenv("VANDREL_WORKSHOP_PILOT");
    // The null test comes first because a string_view can't be built from a null pointer.
    return pilot != nullptr && std::string_view(pilot) == "guest" ? "Vandrel.Workshop.Guest"
                                                                    : "Vandrel.Workshop.Creator";
}

std::string handOffText(const LaunchIntent& intent) {
    // The scheme is needed because the receiver refuses a bare code. A friend code wins over a map
    // if both are set.
    if (!intent.friendCode.empty()) return std::string(kFriendScheme) + intent.friendCode;
    return intent.map ? intent.map->code() : std::string();
}

bool handOff(const LaunchIntent& intent) {
    if (intent.empty()) return false;
    return sendHandOff(receiverName(), kHandOffTag, handOffText(intent), kHandOffTimeoutMs) ==
           HandOffAnswer::Accepted;
}

bool registerReceiver() { return listener().listen(receiverName(), kMaxHandOffText); }

void unregisterReceiver() { listener().close(); }

bool receiveHandOff(const HandOffMessage& message) {
    // Each refusal returns false before anything is queued; the size limits come ahead of parsing,
    // so a full queue costs no work on the text.
    if (message.tag != kHandOffTag || message.text.empty() || message.text.size() > kMaxHandOffText) return false;
    if (pendingIntents().size() >= kMaxPendingIntents) return false;
    LaunchIntent intent = intentOfLink(message.text);
    if (intent.empty()) return false;
    pendingIntents().push_back(std::move(intent));
    return true;
}

// Counts what the receiver took. On Windows the window procedure answers the messages while
// the window's messages are processed, after serve has returned, so the rule it is handed
// keeps no reference to anything of a call.
namespace {

uint64_t acceptedHandOffs = 0;

bool acceptHandOff(const HandOffMessage& message) {
    const bool taken = receiveHandOff(message);
    if (taken) ++acceptedHandOffs;
    return taken;
}

}  // namespace

// Compares a running count with the one last reported, so a message answered after serve returned
// still shows up on the next call. Going from 2 to 4 gives a single true, so one true can stand
// for several queued intents.
bool serveHandOffs() {
    static uint64_t reported = 0;
    listener().serve(acceptHandOff);
    const bool accepted = acceptedHandOffs != reported;
    reported = acceptedHandOffs;
    return accepted;
}

// Oldest first; an empty intent means that nothing is waiting.
LaunchIntent takeIntent() {
    std::deque<LaunchIntent>& queue = pendingIntents();
    if (queue.empty()) return {};
    LaunchIntent intent = std::move(queue.front());
    queue.pop_front();
    return intent;
}

std::string linkForClipboard(std::string_view text) {
    std::string link(text);
    if (!ServerClient::isLocalWorkshop()) return link;
    const std::string base = publicBase();
    // In the local workshop just the host part is swapped, so "/Vandrel/?friend=12345678" keeps
    // its path and code, and parseFriendLink accepts the result through its local prefix. Other
    // links pass unchanged.
    if (link.starts_with(base + "/Vandrel/?map=") || link.starts_with(base + "/Vandrel/?friend="))
        link.replace(0, base.size(), kLocalBase);
    return link;
}

bool copyLink(std::string_view text) {
    const std::string link = linkForClipboard(text);
    SetClipboardText(link.c_str());
    // Setting the clipboard reports no result, so the text is read back and success means it
    // matches exactly.
    const char* back = GetClipboardText();
    return back != nullptr && link == back;
}

// The form must stay among parseFriendLink's prefixes, or invites made here could not be opened.
// The code is not checked.
std::string inviteLink(std::string_view friendCode) {
    return publicBase() + "/Vandrel/?friend=" + std::string(friendCode);
}

}  // namespace vandrel
