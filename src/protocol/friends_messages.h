// The friends exchange: SOCIAL requests and the friends reply (the PILOT listing or an error).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapgen/map_spec.h"

namespace vandrel {

// The friends requests carried inside SOCIAL: their verb and fields.
std::string friendsListRequest();
std::string friendsInviteRequest(std::string_view friendCode);
std::string friendsAddRequest(std::string_view friendCode);
std::string friendsRemoveRequest(std::string_view friendCode);
std::string friendsSendRequest(std::string_view friendCode, std::string_view mapCode);
std::string friendsDismissRequest(std::string_view mailId);
std::string friendsNameRequest(std::string_view pilotName);
// "SOCIAL", the pilot key, then one of the requests above.
std::string socialRequest(std::string_view pilotKey, std::string_view friendsRequest);

struct FriendLine {
    std::string kind;  // "FRIEND", "REQUEST" or "PENDING", in server order
    std::string friendCode;
    std::string pilotName;
    int32_t presence = 0;  // 0 not reported, 1 offline, 2 online
    bool operator==(const FriendLine&) const = default;
};

struct MapLine {
    std::string mailId;
    std::string sender;
    MapSpec map;
    bool operator==(const MapLine&) const = default;
};

struct InviterLine {
    std::string friendCode;
    std::string pilotName;
    bool operator==(const InviterLine&) const = default;
};

struct FriendsReply {
    std::string errorCode;  // set for "ERR"; the listing below is then empty
    std::string friendCode;
    std::string pilotName;
    std::vector<FriendLine> friends;
    std::vector<MapLine> inbox;
    std::vector<InviterLine> inviters;
    bool operator==(const FriendsReply&) const = default;
};
// None when the reply is in no friends layout (an unexpected reply).
std::optional<FriendsReply> readFriendsReply(std::string_view text);

}  // namespace vandrel
