// The program's arguments as UTF-8 text, whatever form the system hands them in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// The arguments, the program's own name first. On Windows they are read from the wide command
// line (GetCommandLineW, CommandLineToArgvW) rather than from argv, which holds them in the
// ANSI code page; elsewhere argv is already the bytes the program was given.
std::vector<std::string> commandLineArguments(int argc, const char* const* argv);

// A path named by UTF-8 text (a command-line argument), in the system's own form.
inline std::filesystem::path pathOfUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace vandrel
