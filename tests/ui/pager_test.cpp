/*
 * Checks the arithmetic that cuts a list into pages: the page count rounded up, page numbers
 * clamped to the list, and half-open row ranges, with pages counted from 0 inside but from 1 in
 * the shown text.
 */
#include "ui/pager.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

TEST(Pager, PagesOfAListAndTheirEnds) {
    struct Case {
        int32_t rows, perPage, pages, last;
        bool paged;
    };
    const Case cases[] = {
        {0, 3, 0, 0, false}, {1, 3, 1, 0, false}, {3, 3, 1, 0, false},
        {4, 3, 2, 1, true},  {6, 3, 2, 1, true},  {7, 3, 3, 2, true},
    };
    for (const Case& c : cases) {
        const Pager pager{c.rows, c.perPage};
        EXPECT_EQ(pager.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(pager.lastPage(), c.last) << c.rows;
        EXPECT_EQ(pager.paged(), c.paged) << c.rows;
        EXPECT_FALSE(pager.hasNext(pager.lastPage())) << c.rows;
        EXPECT_FALSE(pager.hasPrevious(0)) << c.rows;
        EXPECT_EQ(pager.clamp(99), c.last) << c.rows;
        EXPECT_EQ(pager.clamp(-1), 0) << c.rows;
    }
    const Pager seven{7, 3};
    EXPECT_TRUE(seven.hasNext(1));
    EXPECT_TRUE(seven.hasPrevious(1));
    EXPECT_EQ(seven.firstRow(2), 6);
    // Page 2 would run from row 6 to 9, but its end is cut to the 7 rows there are.
    EXPECT_EQ(seven.endRow(2), 7);
    EXPECT_EQ(seven.endRow(1), 6);
    EXPECT_EQ(seven.text(1), "2 / 3");
}

}  // namespace
}  // namespace vandrel
