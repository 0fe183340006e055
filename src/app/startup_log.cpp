/*
 * Writes start-up lines to a log file and to standard output, and builds the fatal error text from
 * them. One shared record holds the file and the first graphics problem; the file is closed by the
 * first shown frame or by a fatal error, after which lines go to standard output only.
 */
#include "app/startup_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/error_dialog.h"
#include "platform/local_data.h"
#include "platform/regular_file.h"
#include "platform/system_name.h"

namespace vandrel {

namespace {

struct StartupLog {
    std::filesystem::path path;
    std::FILE* file = nullptr;
    std::string firstProblem;
};

// Built on first use, so lines and graphics problems can be noted even before openStartupLog runs.
StartupLog& startupLog() {
    static StartupLog log;
    return log;
}

void closeLogFile(StartupLog& log) {
    if (log.file != nullptr) std::fclose(log.file);
    log.file = nullptr;
}

}  // namespace

void openStartupLog(std::string_view version) {
    StartupLog& log = startupLog();
    if (auto folder = dataFolderPath()) {
        log.path = *folder / "startup.log";
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        // Never through a link, and a FIFO in its place is no log rather than a hang.
        if (!error) log.file = openRegularFile(log.path, FileUse::Rewriting);
    }
    logLine("Vandrel " + std::string(version));
    logLine(systemName());
}

void logLine(std::string_view text) {
    StartupLog& log = startupLog();
    if (log.file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), log.file);
        std::fputc('\n', log.file);
        // Flushed line by line, so the last line before a crash is not lost in a buffer.
        std::fflush(log.file);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void logFirstFrameShown() {
    logLine("First game frame displayed.");
    closeLogFile(startupLog());
}

void noteGraphicsProblem(std::string_view text) {
    StartupLog& log = startupLog();
    // Later problems are dropped, as they are often consequences of the first.
    if (log.firstProblem.empty()) log.firstProblem = text;
}

std::string fatalErrorText(std::string_view message) {
    // Logged first, while the file may still be open, so the message is in the log the text points
    // to.
    logLine(message);
    StartupLog& log = startupLog();
    std::string text(message);
    if (!log.firstProblem.empty()) text += "\n\n" + log.firstProblem;
    if (log.file != nullptr) {
        text += "\n\nStartup details were saved to\n" + log.path.string();
        closeLogFile(log);
    }
    return text;
}

int fatalError(std::string_view message) {
    showErrorDialog("Vandrel", fatalErrorText(message));
    return 1;
}

}  // namespace vandrel
