// Test clients' reading of the server's replies: line 1 as words, lines 2 and 3 whole, the rest
// as words. The boards are read with the game's own snapshot reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vandrel::test {

struct ReplyView {
    std::vector<std::string> first;  // words of line 1
    std::string line2, line3;
    std::vector<std::string> rest;   // words after line 3
    bool ok() const { return !first.empty() && first[0] == "OK"; }
    std::string error() const { return first.size() >= 2 && first[0] == "ERR" ? first[1] : std::string(); }
    std::string code() const { return first.size() > 1 ? first[1] : ""; }
    int32_t number(size_t word) const { return word < first.size() ? std::stoi(first[word]) : -1; }
    int32_t seat() const { return number(2); }
    int32_t match() const { return number(3); }
    int32_t turn() const { return number(4); }
    std::string status() const { return first.size() > 5 ? first[5] : ""; }
    int32_t ownFlag() const { return number(6); }
    int32_t others() const { return number(7); }
    // ROOM's five numbers (players, capacity, left, ready, active); empty without a roster.
    std::vector<int32_t> roster() const;
};

ReplyView viewReply(const std::string& text);

std::string hexId(int n);  // a distinct valid ticket, run id or pilot key per n

}  // namespace vandrel::test
