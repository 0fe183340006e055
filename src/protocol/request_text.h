// Building a request line: the verb, then each field after exactly one space. Fields never hold
// blanks; integers are plain decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vandrel {

class RequestText {
public:
    explicit RequestText(std::string_view verb) : text_(verb) {}

    RequestText& field(std::string_view value) {
        text_ += ' ';
        text_ += value;
        return *this;
    }
    RequestText& field(int64_t value) { return field(std::string_view(std::to_string(value))); }
    // An optional trailing field: left out, with its space, when empty.
    RequestText& optionalField(std::string_view value) { return value.empty() ? *this : field(value); }

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace vandrel
