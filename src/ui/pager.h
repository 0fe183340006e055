// A list shown a page of `perPage` rows at a time, pages counted from 0: what every paged list
// (levels, leaderboard, lobby roster, friends, My Maps, arrivals, Path Focus) asks of its page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vandrel {

struct Pager {
    int32_t rows = 0;  // in the whole list
    int32_t perPage = 1;

    // 0 for an empty list.
    int32_t pageCount() const { return (rows + perPage - 1) / perPage; }
    int32_t lastPage() const { return rows <= 0 ? 0 : (rows - 1) / perPage; }
    int32_t clamp(int32_t page) const { return std::clamp(page, 0, lastPage()); }
    int32_t firstRow(int32_t page) const { return page * perPage; }
    // The rows of the page: first, and one past the last.
    int32_t endRow(int32_t page) const { return std::min(rows, firstRow(page) + perPage); }
    bool paged() const { return rows > perPage; }
    bool hasPrevious(int32_t page) const { return page > 0; }
    bool hasNext(int32_t page) const { return perPage * (page + 1) < rows; }
    // "2 / 5": the page, from 1, of the pages.
    std::string text(int32_t page) const {
        char line[32];
        std::snprintf(line, sizeof line, "%d / %d", page + 1, pageCount());
        return line;
    }
};

}  // namespace vandrel
