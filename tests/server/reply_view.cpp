/*
 * Splits a reply into the parts that tests look at and makes ids for the requests. A reply is
 * consumed from the top, so the order of the reads decides which part each line lands in; lines
 * that are absent leave their part empty.
 */
#include "reply_view.h"

#include <cstdio>
#include <sstream>

namespace vandrel::test {

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::vector<int32_t> ReplyView::roster() const {
    std::vector<int32_t> numbers;
    // The word ROOM and five numbers make six words.
    if (rest.size() < 6 || rest[0] != "ROOM") return numbers;
    for (size_t i = 1; i <= 5; ++i) numbers.push_back(std::stoi(rest[i]));
    return numbers;
}

ReplyView viewReply(const std::string& text) {
    ReplyView view;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    view.first = wordsOf(line);
    std::getline(in, view.line2);
    std::getline(in, view.line3);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    view.rest = wordsOf(rest);
    return view;
}

// Multiplying by an odd number modulo 2 to the 32nd keeps different n apart. The result is padded
// to 32 lowercase hex digits: 1 gives 24 zeros and 9e3779b1.
std::string hexId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", unsigned(n) * 2654435761u);
    return text;
}

}  // namespace vandrel::test
