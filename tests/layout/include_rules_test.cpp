// Every #include of a header in another folder of src/ must be allowed by the link list of the
// including folder's libraries, and no folder may include a folder that includes it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders with libraries, and what each folder's libraries link, directly or through the
// libraries they link.
struct Layout {
    std::map<std::string, std::string> folderOf;  // library -> folder
    std::map<std::string, std::vector<std::string>> links;

    // Several libraries may share a folder; the set keeps each folder once.
    std::set<std::string> folders() const {
        std::set<std::string> all;
        for (const auto& [target, folder] : folderOf) all.insert(folder);
        return all;
    }
    // Starts from the folder's own libraries and follows links until none are left. If a library
    // in a links one in b, and that links one in c, the result for a is {a, b, c}.
    std::set<std::string> allowed(const std::string& folder) const {
        std::set<std::string> seen;
        std::vector<std::string> open;
        for (const auto& [target, home] : folderOf)
            if (home == folder) open.push_back(target);
        std::set<std::string> reached;
        while (!open.empty()) {
            const std::string target = open.back();
            open.pop_back();
            // A library reached by two ways is handled once, which also ends the walk when links
            // form a loop.
            if (!seen.insert(target).second) continue;
            // A target without a folder adds nothing to the result, but its own links are still
            // followed.
            if (auto home = folderOf.find(target); home != folderOf.end()) reached.insert(home->second);
            if (auto out = links.find(target); out != links.end())
                for (const std::string& next : out->second) open.push_back(next);
        }
        return reached;
    }
};

Layout readLayout() {
    Layout layout;
    std::ifstream in(VANDREL_SOURCE_LAYOUT, std::ios::binary);
    std::string kind, target, value;
    // Reads three words at a time, so no name may contain a blank. A file that cannot be opened
    // gives an empty layout, which the first test below catches by its folder count.
    while (in >> kind >> target >> value) {
        if (kind == "target") layout.folderOf[target] = value;
        if (kind == "link") layout.links[target].push_back(value);
    }
    return layout;
}

// The folder that holds `path` (relative to src/): the longest folder that is a prefix of it.
std::string folderHolding(const std::set<std::string>& folders, const std::string& path) {
    // The added slash keeps a folder "map" from claiming "mapgen/x.h", and the longest match lets
    // a nested folder win over its parent. The result stays empty when no folder fits.
    std::string best;
    for (const std::string& folder : folders)
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

struct Include {
    std::string file;  // relative to src/
    std::string from;  // its folder
    std::string to;    // the included header's folder
};

std::vector<Include> crossFolderIncludes(const std::set<std::string>& folders) {
    const fs::path src = fs::path(VANDREL_SOURCE_DIR) / "src";
    // Matches the quoted form alone, so includes in angle brackets are left out. The first group
    // is the path between the quotes.
    const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        // The generic form has forward slashes on each platform, as folderHolding expects.
        const std::string file = entry.path().lexically_relative(src).generic_string();
        const std::string from = folderHolding(folders, file);
        if (from.empty()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, quoted)) continue;
            // The quoted path is taken as relative to src/. A header named without its folder
            // finds no match and is skipped, as are those of the same folder.
            const std::string to = folderHolding(folders, match[1].str());
            if (!to.empty() && to != from) found.push_back({file, from, to});
        }
    }
    return found;
}

// A folder cycle as "a -> b -> a", or empty.
std::string findCycle(const std::map<std::string, std::set<std::string>>& graph) {
    std::map<std::string, int> mark;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    // A depth-first walk that returns true once a cycle is written. The lambda is handed itself as
    // self because it cannot call itself by name.
    auto visit = [&](auto&& self, const std::string& folder) -> bool {
        mark[folder] = 1;
        path.push_back(folder);
        if (auto out = graph.find(folder); out != graph.end()) {
            for (const std::string& next : out->second) {
                // Reading mark[next] enters 0 for a folder not met so far. A folder still on the
                // path closes a cycle.
                if (mark[next] == 1) {
                    // Cuts off the folders that merely led to the cycle. For the path x, a, b with
                    // next a, the text is "a -> b -> a".
                    auto start = std::find(path.begin(), path.end(), next);
                    for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                    cycle += next;
                    return true;
                }
                if (mark[next] == 0 && self(self, next)) return true;
            }
        }
        // Reached only when no way onward led to a cycle, so the folder can be marked done and
        // need not be walked again.
        path.pop_back();
        mark[folder] = 2;
        return false;
    };
    for (const auto& [folder, out] : graph)
        if (mark[folder] == 0 && visit(visit, folder)) return cycle;
    return {};
}

TEST(IncludeRules, EveryIncludeAcrossFoldersIsInTheLinkList) {
    const Layout layout = readLayout();
    const std::set<std::string> folders = layout.folders();
    // An empty layout would let the loops below pass without checking anything.
    ASSERT_GT(folders.size(), 5u) << "no layout read from " << VANDREL_SOURCE_LAYOUT;
    std::map<std::string, std::set<std::string>> allowed;
    for (const std::string& folder : folders) allowed[folder] = layout.allowed(folder);
    for (const Include& include : crossFolderIncludes(folders))
        EXPECT_TRUE(allowed[include.from].count(include.to))
            << include.file << " includes " << include.to << "/, which no library of " << include.from
            << "/ links";
}

TEST(IncludeRules, NoFolderIncludesAFolderThatIncludesItBack) {
    const std::set<std::string> folders = readLayout().folders();
    std::map<std::string, std::set<std::string>> graph;
    // The graph is built from the includes found in the sources, not from the link lists, and
    // repeated includes fall together in the set.
    for (const Include& include : crossFolderIncludes(folders)) graph[include.from].insert(include.to);
    EXPECT_EQ(findCycle(graph), "");
}

TEST(IncludeRules, TheCycleFinderSeesACycle) {
    EXPECT_EQ(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
    // Here c is reached from both b and a. By the second time it is marked done and no longer on
    // the path, so a shared folder does not count as a cycle.
    EXPECT_EQ(findCycle({{"a", {"b", "c"}}, {"b", {"c"}}}), "");
}

}  // namespace
