/*
 * Writes the error to standard error, then tries to show it in a desktop dialog. Without a display
 * or a known tool it stops after the text. zenity is preferred over kdialog, and the chosen tool
 * runs as a child process that is waited for, so the caller resumes after the dialog closes.
 */
#include "platform/error_dialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

extern char** environ;

namespace vandrel {

namespace {

std::optional<std::string> findOnPath(std::string_view tool) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        // Empty and relative PATH entries are skipped, so a tool is never picked up from the
        // current directory.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + std::string(tool);
            // A directory can pass the X_OK test too, hence the check for a regular file.
            if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Runs the program with exactly these arguments (no shell) and waits for it.
void runAndWait(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow from arguments, which outlives the spawn and the wait.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] must be the full path that findOnPath returned.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    // A signal can interrupt the wait while the dialog is still open; only EINTR repeats it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void showErrorDialog(const std::string& title, const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (!displayAvailable()) return;
    if (auto zenity = findOnPath("zenity")) {
        // Without --no-markup, characters such as < and & in the text would be read as markup.
        runAndWait({*zenity, "--error", "--no-markup", "--title=" + title, "--text=" + text});
    } else if (auto kdialog = findOnPath("kdialog")) {
        runAndWait({*kdialog, "--title", title, "--error", text});
    }
}

}  // namespace vandrel
