// What a test expects to go wrong with one request: the transport's error message.
#pragma once

#include <string>

#include "net/server_client.h"

namespace vandrel::test {

// The ServerError of one ServerClient::post, "(no failure)" when the request was answered.
inline std::string failureOf(const std::string& request, const ServerTarget& target) {
    try {
        ServerClient::post(request, target);
    } catch (const ServerError& error) {
        return error.what();
    }
    return "(no failure)";
}

}  // namespace vandrel::test
