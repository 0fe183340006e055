#include "app/startup_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/error_dialog.h"
#include "platform/local_data.h"
#include "platform/system_name.h"

namespace vandrel {

namespace {

struct StartupLog {
    std::filesystem::path path;
    std::ofstream file;
    std::string firstProblem;
};

StartupLog& startupLog() {
    static StartupLog log;
    return log;
}

}  // namespace

void openStartupLog(std::string_view version) {
    StartupLog& log = startupLog();
    if (auto folder = dataFolderPath()) {
        log.path = *folder / "startup.log";
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (!error) log.file.open(log.path, std::ios::out | std::ios::trunc | std::ios::binary);
    }
    logLine("Vandrel " + std::string(version));
    logLine(systemName());
}

void logLine(std::string_view text) {
    StartupLog& log = startupLog();
    if (log.file.is_open()) {
        log.file << text << '\n';
        log.file.flush();
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void logFirstFrameShown() {
    logLine("First game frame displayed.");
    startupLog().file.close();
}

void noteGraphicsProblem(std::string_view text) {
    StartupLog& log = startupLog();
    if (log.firstProblem.empty()) log.firstProblem = text;
}

std::string fatalErrorText(std::string_view message) {
    logLine(message);
    StartupLog& log = startupLog();
    std::string text(message);
    if (!log.firstProblem.empty()) text += "\n\n" + log.firstProblem;
    if (log.file.is_open()) {
        text += "\n\nStartup details were saved to\n" + log.path.string();
        log.file.close();
    }
    return text;
}

int fatalError(std::string_view message) {
    showErrorDialog("Vandrel", fatalErrorText(message));
    return 1;
}

}  // namespace vandrel
