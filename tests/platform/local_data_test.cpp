/*
 * These tests check which environment variable decides the per-user data folder, and that the
 * game's own folder is appended to that base. LOCALAPPDATA is tried first, then XDG_DATA_HOME,
 * then HOME with .local/share added; with none usable the result is empty.
 */
#include "platform/local_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "environment.h"

namespace vandrel {
namespace {

using test::ScopedEnvironment;
using Value = std::optional<std::string>;

struct BaseCase {
    Value localAppData, xdgDataHome, home;
    Value expected;
};

TEST(LocalDataBase, FollowsLocalAppDataThenXdgThenHome) {
    // An empty string counts as unset: the third row falls through to XDG_DATA_HOME, and the last
    // row, with a relative XDG path and an empty HOME, yields no folder.
    const BaseCase cases[] = {
        {"/data/local", "/data/xdg", "/home/pilot", "/data/local"},
        {std::nullopt, "/data/xdg", "/home/pilot", "/data/xdg"},
        {"", "/data/xdg", "/home/pilot", "/data/xdg"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {std::nullopt, "relative/xdg", "/home/pilot", "/home/pilot/.local/share"},
        {std::nullopt, std::nullopt, "/home/pilot", "/home/pilot/.local/share"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "relative", "", std::nullopt},
    };
    for (const BaseCase& c : cases) {
        ScopedEnvironment environment;
        // Each row sets all three variables, so the environment of whoever runs the tests cannot
        // decide a case.
        environment.set("LOCALAPPDATA", c.localAppData);
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        auto base = localDataBase();
        SCOPED_TRACE(c.expected.value_or("(none)"));
        ASSERT_EQ(base.has_value(), c.expected.has_value());
        if (base) {
            EXPECT_EQ(base->string(), *c.expected);
        }
    }
}

TEST(LocalDataBase, DataFolderIsVandrelInsideTheBase) {
    ScopedEnvironment environment;
    environment.set("LOCALAPPDATA", "/data/local");
    EXPECT_EQ(dataFolderPath()->string(), "/data/local/Vandrel");
    environment.set("LOCALAPPDATA", std::nullopt);
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("HOME", std::nullopt);
    EXPECT_FALSE(dataFolderPath().has_value());
}

}  // namespace
}  // namespace vandrel
