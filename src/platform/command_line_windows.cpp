/*
 * Splits the wide command line and converts each argument to UTF-8, or falls back to argv when the
 * split fails.
 */
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/wide_text.h"

namespace vandrel {

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8Text(wide[i]));
    // The pointer array and its strings are one allocation, so a single free after the conversions
    // releases everything.
    LocalFree(wide);
    return arguments;
}

}  // namespace vandrel
