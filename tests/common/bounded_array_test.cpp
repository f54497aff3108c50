/*
 * Checks that BoundedArray indexes positions 1 to N and throws RangeError outside them through
 * both the mutable and the const subscript. It also checks that Fill and CopyFirst write only the
 * positions they cover.
 */
#include "vorplan/common/bounded_array.h"

#include <gtest/gtest.h>

namespace {

TEST(BoundedArray, IndexedFromOneAndChecked)
{
    vor::BoundedArray<int, 3> a;
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a[1], 10);
    // Position 2 was never written, so this shows that a new element reads as zero.
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(a[3], 30);
    for (long bad : {0L, 4L, -1L})
        EXPECT_THROW(a[bad] = 1, vor::RangeError) << bad;
    const auto& c = a;
    EXPECT_THROW((void)c[4], vor::RangeError);
    a.Fill(7);
    EXPECT_EQ(a[2], 7);
}

TEST(BoundedArray, CopyFirstCopiesOnlyTheLeadingPositionsAndChecksTheCount)
{
    vor::BoundedArray<int, 3> from, to;
    from[1] = 1;
    from[2] = 2;
    from[3] = 3;
    to.Fill(9);
    to.CopyFirst(from, 2);
    EXPECT_EQ(to[1], 1);
    EXPECT_EQ(to[2], 2);
    EXPECT_EQ(to[3], 9);
    to.CopyFirst(from, 0);
    EXPECT_EQ(to[1], 1);
    for (long bad : {4L, -1L})
        EXPECT_THROW(to.CopyFirst(from, bad), vor::RangeError) << bad;
    // A rejected count throws before anything is copied, so position 3 keeps the 9 from Fill.
    EXPECT_EQ(to[3], 9);
}

}  // namespace
