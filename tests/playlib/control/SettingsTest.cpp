/*
 * Checks that the controller keeps its settings and hands them back, with no window, painting or
 * recording involved. Each test makes its own WZCtrl, so nothing carries over between tests.
 * Numbers and handles go in through the setters and are read back, while source and on-screen
 * texts also show how they are trimmed, cut and copied. The last test reads the text on a second
 * thread while the first keeps changing it.
 */
#include "control/WZCtrl.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ControllerSettings, StartWithTheirInitialValues)
{
    WZCtrl ctrl;
    EXPECT_EQ(ctrl.SpeedLabel(), WZCtrl::kNoSpeedLabel);
    EXPECT_EQ(ctrl.Display(), 1);
    EXPECT_EQ(ctrl.Brightness(), 0);
    EXPECT_EQ(ctrl.Contrast(), 0x10000);
    EXPECT_EQ(ctrl.Saturation(), 0x10000);
    EXPECT_EQ(ctrl.Rotation(), 0);
    EXPECT_EQ(ctrl.Ratio(), 0);
    EXPECT_EQ(ctrl.Channel(), 0);
    EXPECT_EQ(ctrl.BackupOption(), 0);
    EXPECT_FALSE(ctrl.SourceIsCard());
    EXPECT_FALSE(ctrl.SnapShotPending(0));
    EXPECT_FALSE(ctrl.SnapShotPending(1));
    EXPECT_FALSE(ctrl.OsdText().enabled);
    EXPECT_EQ(ctrl.DisplayWnd(0), nullptr);
    EXPECT_EQ(ctrl.DisplayWnd(1), nullptr);
}

TEST(ControllerSettings, RoundTrip)
{
    WZCtrl ctrl;
    // Made-up handles, which the test only compares: they must differ from each other and from
    // null.
    auto* window0 = reinterpret_cast<platform::HWND>(0x10);
    auto* window1 = reinterpret_cast<platform::HWND>(0x20);
    ctrl.SetDisplayWnd(window0, window1);
    ctrl.SetVolume(0, -1800);
    ctrl.SetVolume(1, 0);
    ctrl.SetVolume(2, -500);  // no such channel
    ctrl.SetChannel(2);
    ctrl.SetColor(-20, 30, 40);
    ctrl.SetRotation(1);
    ctrl.SetRatio(1);
    ctrl.SetDisplay(0);
    ctrl.SetSpeedLabel(9);
    ctrl.SetDecodedSize(1280, 720);
    ctrl.SetScaledSize(960, 540);
    ctrl.SetDiskName(u"\\\\.\\E:");

    EXPECT_EQ(ctrl.DisplayWnd(0), window0);
    EXPECT_EQ(ctrl.DisplayWnd(1), window1);
    EXPECT_EQ(ctrl.DisplayWnd(2), nullptr);
    EXPECT_EQ(ctrl.Volume(0), -1800);
    EXPECT_EQ(ctrl.Volume(1), 0);
    // The -500 written to channel 2 was dropped, and reading a channel that does not exist gives
    // 0.
    EXPECT_EQ(ctrl.Volume(2), 0);
    EXPECT_EQ(ctrl.Channel(), 2);
    EXPECT_EQ(ctrl.Brightness(), -20);
    EXPECT_EQ(ctrl.Contrast(), 30);
    EXPECT_EQ(ctrl.Saturation(), 40);
    EXPECT_EQ(ctrl.Rotation(), 1);
    EXPECT_EQ(ctrl.Ratio(), 1);
    EXPECT_EQ(ctrl.Display(), 0);
    EXPECT_EQ(ctrl.SpeedLabel(), 9);
    EXPECT_EQ(ctrl.DecodedWidth(), 1280);
    EXPECT_EQ(ctrl.ScaledHeight(), 540);
    EXPECT_EQ(ctrl.DiskName(), u"\\\\.\\E:");
    // The rectangle is not the scaled 960 x 540: it reaches down all 720 decoded lines, but its
    // right edge is 1275 of 1280.
    const platform::Rect shown = ctrl.GetVideoRect();
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.right, 1275);
    EXPECT_EQ(shown.bottom, 720);
}

TEST(ControllerSettings, SourceTextsNameTheCardAndKeepTheirDetail)
{
    struct Case {
        std::u16string text;
        int32_t card;
        std::u16string kept;
        std::string detail;
    };
    const Case cases[] = {
        {u"car2://3", 1, u"car2://3", "3"},
        {u"  CAR2://12 \t", 1, u"CAR2://12", "12"},
        {u"file://C:/clips", 0, u"file://C:/clips", "C:/clips"},
        {u"E:/DCIM", 0, u"E:/DCIM", "/DCIM"},  // no scheme: the text from its third character
        {u"car2://", 1, u"car2://", ""},
        {u"x", 0, u"x", ""},
        {u"", 0, u"", ""},
    };
    for (const Case& c : cases) {
        WZCtrl ctrl;
        EXPECT_EQ(ctrl.SetSource(c.text), c.card);
        EXPECT_EQ(ctrl.SourceIsCard(), c.card == 1);
        EXPECT_EQ(ctrl.Source(), c.kept);
        EXPECT_EQ(ctrl.SourceDetail(), c.detail);
    }
}

TEST(ControllerSettings, ALongSourceDetailIsBounded)
{
    WZCtrl ctrl;
    EXPECT_EQ(ctrl.SetSource(u"car2://" + std::u16string(1000, u'7')), 1);
    // Only the detail is cut; the source stays whole, 7 characters of scheme and 1000 digits.
    EXPECT_EQ(ctrl.SourceDetail(), std::string(WZCtrl::kSourceDetailMax, '7'));
    EXPECT_EQ(ctrl.Source().size(), 1007u);
}

TEST(ControllerSettings, TheOnScreenTextIsACopyOfTheCallersText)
{
    WZCtrl ctrl;
    std::u16string callers = u"Speed 88 km/h";
    ctrl.SetOsdText(10, 20, callers.c_str(), 5, 0x0000FF, 2, true);
    // Overwrites the caller's buffer at the same length, so a kept pointer would now read "#####".
    callers.assign(callers.size(), u'#');
    OsdTextEntry entry = ctrl.OsdText();
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(entry.x, 10);
    EXPECT_EQ(entry.y, 20);
    EXPECT_EQ(entry.text, u"Speed");
    EXPECT_EQ(entry.colour, 0x0000FFu);
    EXPECT_EQ(entry.outline, 2);

    // A length beyond the text stops at its end; a null text or a length of 0 keeps none.
    const char16_t shortText[] = u"ab";
    ctrl.SetOsdText(0, 0, shortText, 400, 0, 1, true);
    EXPECT_EQ(ctrl.OsdText().text, u"ab");
    ctrl.SetOsdText(0, 0, nullptr, 10, 0, 1, true);
    EXPECT_EQ(ctrl.OsdText().text, u"");
    ctrl.SetOsdText(0, 0, shortText, -1, 0, 1, false);
    EXPECT_EQ(ctrl.OsdText().text, u"");
    EXPECT_FALSE(ctrl.OsdText().enabled);
}

TEST(ControllerSettings, ReadersOnOtherThreadsSeeWholeTexts)
{
    WZCtrl ctrl;
    std::atomic<bool> stop{false};
    std::thread painter([&] {
        while (!stop) {
            // Empty is allowed because the painter may read before the first text is set.
            const std::u16string text = ctrl.OsdText().text;
            ASSERT_TRUE(text.empty() || text == u"aaaaaaaaaaaaaaaa" || text == u"bb");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The texts share no letter and differ in length, so a mixed one matches neither. The
        // length 16 lies past the end of "bb", which stops at its terminator.
        ctrl.SetOsdText(0, 0, i % 2 ? u"aaaaaaaaaaaaaaaa" : u"bb", 16, 0, 1, true);
        ctrl.SetSpeedLabel(2 + i % 8);
    }
    // The painter loops until it sees the flag, so this must come before the join.
    stop = true;
    painter.join();
}
