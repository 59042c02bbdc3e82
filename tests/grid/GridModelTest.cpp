/*
 * Checks that a grid built with three rows reports three.
 */
#include "GridCtrl/GridCtrl.h"

#include <gtest/gtest.h>

TEST(GridModelTest, Placeholder) { CGridCtrl grid(3, 3, 1, 0); EXPECT_EQ(grid.GetRowCount(), 3); }
