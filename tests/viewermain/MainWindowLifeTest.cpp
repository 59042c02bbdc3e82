/*
 * Creates the main window and checks the state it has before anything is opened or played: the
 * source slot and media handle exist, while list row, last record, play position and GPS time all
 * stand at -1.
 */
#include "MainWindowFixture.h"

namespace viewermain {
namespace {

class MainWindowLifeTest : public MainWindowTest {};

TEST_F(MainWindowLifeTest, StartsWithTheLibraryHandlesAndTheInitialState)
{
    CWZPLAYDlg& window = CreateMainWindow();
    EXPECT_NE(window.m_pSourceSlot.At(0), nullptr);
    EXPECT_NE(window.m_pMedia, nullptr);
    EXPECT_EQ(window.m_cSourceKind, CWZPLAYDlg::kKindCard);
    EXPECT_EQ(window.m_nViewMode, 2);
    EXPECT_EQ(window.m_nSpeed, 4);
    EXPECT_EQ(window.m_nCurFile, 0);
    EXPECT_EQ(window.m_nCurListRow, -1);
    EXPECT_EQ(window.m_nLastRecord, -1);
    EXPECT_EQ(window.m_nPlayPos, -1);
    EXPECT_EQ(window.m_bPaused, 0);
    EXPECT_EQ(window.m_bKeepAspect, 1);
    EXPECT_EQ(window.m_bFullScreen, 0);
    EXPECT_EQ(window.m_gpsCur.time, -1);
    Shot("start-empty");
}

}  // namespace
}  // namespace viewermain
