// Prints whether the machine counts as offline, then the status of a friends request to a
// loopback port with nothing behind it: "<offline 0|1> <status>".
#include <cstdio>
#include <string>

#include "net/pending_request.h"
#include "platform/http_post.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using namespace vandrel;
    const ServerTarget target{HttpEndpoint{"127.0.0.1", std::stoi(argv[1]), false, false, "/vandrel/v1"}, {}};
    auto pending = startFriendsRequest("SOCIAL k LIST", target);
    std::optional<FriendsChannelReply> reply;
    for (int i = 0; i < 20000 && !(reply = pending.poll()); ++i) {
        struct timespec pause {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    std::printf("%d %d\n", isNetworkOffline() ? 1 : 0, reply ? reply->status : -1);
    return reply ? 0 : 1;
}
