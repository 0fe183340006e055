// The online client's per-frame cost: a frame while a request is in flight, and a frame that
// reads a real-time board of a 30-planet map with fleets in flight.
#include <benchmark/benchmark.h>

#include <future>
#include <memory>

#include "mapgen/map_spec.h"
#include "online/online_client.h"
#include "protocol/reply_writer.h"
#include "sim/snapshot.h"

namespace vandrel {
namespace {

// Stands in for the network: the newest request's promise is held here, so the benchmark decides
// when, or whether, a reply arrives.
struct Channel {
    std::unique_ptr<std::promise<RequestOutcome>> open;
    OnlineSender sender() {
        // The lambda keeps a pointer to this Channel, so the Channel must stay in place and
        // outlive the client using it.
        return [this](std::string) {
            open = std::make_unique<std::promise<RequestOutcome>>();
            return PendingRequest(open->get_future());
        };
    }
};

std::string liveReply(int32_t ack) {
    MapSettings settings = defaultMapSettings();
    settings.planetCount = 30;
    settings.seed = 7;
    settings.mode = MatchMode::RealTime;
    GameState state(MatchMode::RealTime, Difficulty::Medium, MapSpec::fromSettings(settings).materializePlanets(), {});
    // Each owned planet sends one ship to the next index; the last planet has no next one, so it
    // launches nothing.
    for (size_t i = 0; i + 1 < state.planets.size(); ++i)
        if (state.planets[i].owner != 0) state.launch(state.planets[i].owner, i, i + 1, 1);
    RoomReplyFields fields;
    fields.roomCode = "123456";
    fields.status = "playing";
    fields.live = true;
    fields.matchNumber = 1;
    fields.ackSequence = ack;
    fields.board = writeSnapshot(state);
    fields.line3 = "0";
    return writeRoomReply(fields);
}

void BM_FrameWithRequestInFlight(benchmark::State& state) {
    Channel channel;
    OnlineClient client(channel.sender());
    client.begin("QUICK", "live", "");
    client.update(0);
    int64_t now = 0;
    // The promise is never fulfilled, so the request stays pending while the clock advances by 1
    // per frame.
    for (auto _ : state) benchmark::DoNotOptimize(client.update(++now));
}
BENCHMARK(BM_FrameWithRequestInFlight);

void BM_FrameReadingALiveBoard(benchmark::State& state) {
    Channel channel;
    OnlineClient client(channel.sender());
    client.begin("QUICK", "live", "");
    client.update(0);
    const std::string reply = liveReply(0);
    int64_t now = 0;
    for (auto _ : state) {
        // A promise takes one value and a second set_value throws, so each pass relies on the
        // previous pass's last update having sent a new request.
        channel.open->set_value({false, reply});
        benchmark::DoNotOptimize(client.update(++now));  // reads the board
        // With the increment above, each pass advances 251: updates run at 1 and 251, then 252 and
        // 502.
        now += 250;
        client.update(now);  // and polls again
    }
    if (client.status != RoomStatus::Playing || client.message != "") state.SkipWithError("the board was not read");
}
BENCHMARK(BM_FrameReadingALiveBoard);

}  // namespace
}  // namespace vandrel
