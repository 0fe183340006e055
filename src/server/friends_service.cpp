/*
 * Carries out a pilot's friend and mail requests against the store. socialRequest first asks the
 * rate limits, then has ensurePilot find the pilot by key or make one, looks up the friend code
 * where the verb names another pilot, and runs that verb in one switch. A request that succeeds
 * ends in listingOf, so the reply shows the state after the change. Refusals return early, and a
 * store call that reports failure becomes unavailable().
 */
#include "mapgen/map_spec.h"
#include "server/fresh_code.h"
#include "server/pilots.h"
#include "server/rate_limits.h"

namespace vandrel {

namespace {

std::string newFriendCode(Store& store) {
    return freshCode(8, [&](const std::string& code) { return pilotByCode(store, code).has_value(); });
}

// The full listing: requests to the pilot, then friends, then the pilot's own requests, each
// oldest first; presence only between friends.
std::string listingOf(Store& store, const PilotRow& me, std::vector<InviterLine> inviters, int64_t nowMs) {
    PilotListing listing;
    listing.friendCode = me.friendCode;
    listing.pilotName = me.name;
    const std::vector<LinkedPilot> linked = linkedPilots(store, me.id);
    // One pass per kind groups the links, while inside a group they keep the order linkedPilots
    // gave them.
    for (const char* kind : {"REQUEST", "FRIEND", "PENDING"}) {
        for (const LinkedPilot& p : linked) {
            // Acceptance is tested first, so an accepted link is FRIEND whichever side asked for
            // it.
            const char* own = p.accepted ? "FRIEND" : p.outgoing ? "PENDING" : "REQUEST";
            if (std::string_view(own) != kind) continue;
            const int32_t presence = !p.accepted ? 0 : pilotOnline(store, p.pilotKey, nowMs) ? 2 : 1;
            listing.friends.push_back({own, p.friendCode, p.name, presence});
        }
    }
    for (const StoredMail& m : inboxOf(store, me.id))
        listing.inbox.push_back({std::to_string(m.id), m.sender, m.mapCode});
    listing.inviters = std::move(inviters);
    return writePilotListing(listing);
}

}  // namespace

KnownPilot ensurePilot(Store& store, std::string_view pilotKey, std::string_view address, int64_t nowMs) {
    if (auto known = pilotByKey(store, pilotKey)) return {known, {}};
    // A known key has returned by now, so only new pilots are held to this limit.
    if (auto refused = checkLimit(store, kNewPilotsPerAddress, address, nowMs)) return {std::nullopt, *refused};
    PilotRow pilot;
    pilot.friendCode = newFriendCode(store);
    if (pilot.friendCode.empty()) return {std::nullopt, unavailable()};
    // A name that does not give the friend code away: names are shown on the public boards.
    pilot.name = "Pilot" + freshCode(4, [](const std::string&) { return false; });
    if (!insertPilot(store, pilotKey, pilot)) return {std::nullopt, unavailable()};
    return {pilot, {}};
}

Outcome socialRequest(Store& store, const ServerRequest& r, std::string_view address, int64_t nowMs) {
    if (auto refused = checkLimit(store, kSocialPerAddress, address, nowMs)) return *refused;
    if (auto refused = checkLimit(store, kSocialPerKey, r.pilotKey, nowMs)) return *refused;
    if (r.social == SocialVerb::Invite)
        if (auto refused = checkLimit(store, kInvitesPerAddress, address, nowMs)) return *refused;
    // The limits above come first so that a request they refuse does not leave a new pilot behind.
    KnownPilot known = ensurePilot(store, r.pilotKey, address, nowMs);
    if (!known.pilot) return known.refusal;
    auto& me = known.pilot;

    std::vector<InviterLine> inviters;
    std::optional<PilotRow> other;
    // These three verbs name no other pilot. In the cases of the rest, other is set and used
    // without a further test.
    if (r.social != SocialVerb::List && r.social != SocialVerb::Dismiss && r.social != SocialVerb::Name) {
        other = pilotByCode(store, r.friendCode);
        if (!other) return refuse("unknown_code");
    }
    bool ok = true;
    switch (r.social) {
    case SocialVerb::List:
        break;
    case SocialVerb::Invite:
        inviters.push_back({other->friendCode, other->name});
        break;
    case SocialVerb::Add: {
        if (other->id == me->id) return refuse(kBadRequest);
        const auto link = friendLinkBetween(store, me->id, other->id);
        // Asking a pilot who asked us accepts; any other link is already as wanted.
        const bool accepting = link && !link->accepted && link->from == other->id;
        // If A asked B, B's Add finds from equal to A and accepts; A asking again stops here and
        // simply gets the listing.
        if (link && !accepting) break;
        // Both lists are checked on accepting too, since either may have filled after the request
        // was made.
        if (countFriends(store, me->id) >= kMaxFriends || countFriends(store, other->id) >= kMaxFriends)
            return refuse("list_full");
        ok = accepting ? acceptFriendLink(store, link->id)
                       : insertFriendRequest(store, me->id, other->id) &&
                             trimFriendRequests(store, other->id, kMaxWaitingRequests);
        break;
    }
    case SocialVerb::Remove:
        // No link is no failure: ok stays true and the listing is sent.
        if (const auto link = friendLinkBetween(store, me->id, other->id)) ok = deleteFriendLink(store, link->id);
        break;
    case SocialVerb::Send: {
        if (!parseMapCode(r.mapCode)) return refuse(kBadRequest);
        const auto link = friendLinkBetween(store, me->id, other->id);
        if (!link || !link->accepted) return refuse("friends_only");
        if (countMail(store, other->id) >= kMaxInbox) return refuse("inbox_full");
        ok = insertMail(store, other->id, me->id, r.mapCode);
        break;
    }
    case SocialVerb::Dismiss:
        ok = deleteMail(store, r.mailId, me->id);
        break;
    case SocialVerb::Name:
        ok = renamePilot(store, me->id, r.pilotName);
        // listingOf takes the name from this row, which was read before the rename.
        me->name = r.pilotName;
        break;
    }
    if (!ok) return unavailable();
    return {listingOf(store, *me, std::move(inviters), nowMs), true};
}

}  // namespace vandrel
