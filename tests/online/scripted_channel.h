// The online channel as a script for tests: requests are recorded and answered by hand.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "online/online_client.h"

namespace vandrel::test {

// A three-planet board at tick 5 whose seats are 0, 1 and 2.
inline const std::string kBoard =
    "5 0 3 Sol~Prime 0 0 1 6 2 B 100 0 2 5 1 Far~Away~Rock 0 -70 0 3 4 2 1 0 1 4 0 15 2 1 2 2 3 20";

// Every request started is recorded and waits for `answer` or `fail`.
struct ScriptedChannel {
    std::vector<std::string> sent;
    std::unique_ptr<std::promise<RequestOutcome>> open;

    OnlineSender sender() {
        return [this](std::string request) {
            sent.push_back(std::move(request));
            open = std::make_unique<std::promise<RequestOutcome>>();
            return PendingRequest(open->get_future());
        };
    }
    void answer(const std::string& text) { finish({false, text}); }
    void fail() { finish({true, "Connection failed"}); }
    void finish(RequestOutcome outcome) {
        ASSERT_TRUE(open) << "nothing in flight";
        open->set_value(std::move(outcome));
        open.reset();
    }
};

}  // namespace vandrel::test
