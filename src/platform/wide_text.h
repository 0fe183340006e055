// Windows only: the UTF-8 text the program works in, and the UTF-16 the system calls take.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vandrel {

// Invalid sequences become U+FFFD; an empty text gives an empty text.
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

// A path's wide form as the system calls take it, and a path made from wide system text.
inline const wchar_t* widePath(const std::filesystem::path& path) { return path.c_str(); }
inline std::filesystem::path pathOfWide(const std::wstring& wide) { return std::filesystem::path(wide); }

}  // namespace vandrel
