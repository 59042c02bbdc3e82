/*
 * Tests presenting a video surface on a window and clearing that window, using a window of the
 * platform layer and a backend that merely logs redraw requests. Each test looks at two results:
 * the pixels, read back through ComposeWindow, and the area or thread of the last logged request.
 * The log is shared between the backend and the fixture and has its own mutex, because presents
 * may also come from a worker thread.
 */
#include "platform/av/VideoPresent.h"

#include "platform/core/Event.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBacking.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::HWND;
using platform::PixelBuffer;
using platform::Rect;

// A backend that only notes which parts of which windows were asked to be shown again.
class RedrawLog : public platform::Backend {
public:
    // The thread is noted so that a test can tell who made the request.
    struct Entry {
        HWND window;
        Rect area;
        std::thread::id thread;
    };
    // The log and its mutex are shared because SetBackend takes ownership of this object, while
    // the fixture goes on reading the entries.
    explicit RedrawLog(std::shared_ptr<std::vector<Entry>> entries, std::shared_ptr<std::mutex> lock)
        : m_entries(std::move(entries)), m_lock(std::move(lock))
    {
    }
    platform::Size ScreenSize() const override { return {1280, 1024}; }
    // Runs on whichever thread asks for the redraw, hence the lock and the recorded thread id.
    void RedrawRequested(HWND topLevel, const Rect& area) override
    {
        std::lock_guard<std::mutex> guard(*m_lock);
        m_entries->push_back({topLevel, area, std::this_thread::get_id()});
    }
    void TopLevelChanged(HWND) override {}
    void TopLevelDestroyed(HWND) override {}
    int ShowMessageBox(const platform::MessageBoxRequest&) override { return 1; }
    bool ChooseFile(const platform::FileChooserRequest&, std::u16string*) override { return false; }

private:
    std::shared_ptr<std::vector<Entry>> m_entries;
    std::shared_ptr<std::mutex> m_lock;
};

class VideoPresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the window is created, so that the window has this backend from the
        // start.
        platform::SetBackend(std::make_unique<RedrawLog>(redraws, redrawLock));
        platform::WindowClass windowClass;
        windowClass.name = u"VideoPresentTestPane";
        windowClass.proc = platform::DefWindowProc;
        platform::RegisterClass(windowClass);
        platform::WindowCreate create;
        create.className = windowClass.name;
        create.style = platform::WS_POPUP | platform::WS_VISIBLE;
        create.rect = {100, 100, 900, 700};  // 800 x 600
        window = platform::CreateWindowEx(create);
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // The window goes while its backend is still installed. The handle is null here when a
        // test has already destroyed the window itself.
        platform::DestroyWindow(window);
        platform::SetBackend(nullptr);
    }

    // The window as it would be shown, filled white first so that every pixel the present or
    // the clear leaves alone is seen.
    PixelBuffer Shown()
    {
        PixelBuffer out;
        EXPECT_TRUE(platform::ComposeWindow(window, &out));
        return out;
    }
    void Whiten()
    {
        auto backing = platform::GetWindowBacking(window);
        // Held during the whole fill, since the pixels belong to the window and not to the test.
        auto lock = backing->Lock();
        std::fill(backing->Pixels().pixels.begin(), backing->Pixels().pixels.end(), 0x00FFFFFFu);
    }
    // Hands out a copy, so the caller can look through it without holding the lock.
    std::vector<RedrawLog::Entry> Redraws()
    {
        std::lock_guard<std::mutex> guard(*redrawLock);
        return *redraws;
    }

    std::shared_ptr<std::vector<RedrawLog::Entry>> redraws = std::make_shared<std::vector<RedrawLog::Entry>>();
    std::shared_ptr<std::mutex> redrawLock = std::make_shared<std::mutex>();
    HWND window = nullptr;
};

TEST_F(VideoPresentTest, TurnedLetterboxedPictureFillsRows75To524)
{
    // The present touches only the picture's rows, so the black bands above and below have to come
    // from this clear.
    ASSERT_TRUE(platform::ClearVideoWindow(window));
    // Larger than the picture: only the top-left 1280 x 720 is drawn and presented, so the source
    // rectangle has to be respected.
    platform::VideoSurface surface(1920, 1080);
    // The picture's top half red and bottom half blue: turned, blue comes out on top.
    {
        // The drawing context ends with this block, before the surface is presented.
        auto dc = surface.CreateDC();
        dc->FillSolidRect(Rect{0, 0, 1280, 360}, platform::Rgb(255, 0, 0));
        dc->FillSolidRect(Rect{0, 360, 1280, 720}, platform::Rgb(0, 0, 255));
    }
    ASSERT_TRUE(platform::PresentSurface(surface, Rect{0, 0, 1280, 720}, window, Rect{0, 75, 800, 525}, true));

    const PixelBuffer shown = Shown();
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 600);
    for (int y = 0; y < 600; ++y) {
        // The 450 picture rows start at 75, so the colours change at 75 + 225 = 300.
        const uint32_t expected = y < 75 || y >= 525 ? 0x000000 : y < 300 ? 0x0000FF : 0xFF0000;
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(shown.At(x, y), expected) << x << "," << y;
    }
    const auto entries = Redraws();
    ASSERT_FALSE(entries.empty());
    // Earlier entries may stem from the window's creation or the clear; the last one belongs to
    // the present and covers just the picture.
    EXPECT_EQ(entries.back().window, window);
    EXPECT_EQ(entries.back().area, (Rect{0, 75, 800, 525}));
}

TEST_F(VideoPresentTest, PresentStaysInsideTheClientAreaAndClearBlackensItAll)
{
    Whiten();
    platform::VideoSurface surface(64, 64);
    surface.Fill(0x00123456);
    // The target is 1000 x 200 and sticks out on the left, right and bottom; inside the client
    // area columns 0 to 799 and rows 500 to 599 remain.
    ASSERT_TRUE(platform::PresentSurface(surface, Rect{0, 0, 64, 64}, window, Rect{-100, 500, 900, 700}, false));
    PixelBuffer shown = Shown();
    EXPECT_EQ(shown.At(0, 499), 0x00FFFFFFu);
    EXPECT_EQ(shown.At(0, 500), 0x00123456u);
    EXPECT_EQ(shown.At(799, 599), 0x00123456u);
    EXPECT_EQ(Redraws().back().area, (Rect{0, 500, 800, 600}));

    ASSERT_TRUE(platform::ClearVideoWindow(window));
    shown = Shown();
    EXPECT_EQ(shown.pixels, std::vector<uint32_t>(800 * 600, 0));
    EXPECT_EQ(Redraws().back().area, (Rect{0, 0, 800, 600}));

    // The old handle is kept to show that both calls fail on a destroyed window, while the member
    // is nulled so that TearDown doesn't destroy that window again.
    HWND gone = window;
    platform::DestroyWindow(window);
    window = nullptr;
    EXPECT_FALSE(platform::PresentSurface(surface, Rect{0, 0, 64, 64}, gone, Rect{0, 0, 10, 10}, false));
    EXPECT_FALSE(platform::ClearVideoWindow(gone));
}

TEST_F(VideoPresentTest, WorkerPresentsWhileTheWindowsThreadIsBusy)
{
    // The window's thread (this one) does not look at its messages until the worker has
    // presented and cleared: a present that waited for it would never finish.
    platform::VideoSurface surface(1280, 720);
    surface.Fill(0x00FF8800);
    platform::Event done(true, false);
    bool presented = false, cleared = false;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        presented = platform::PresentSurface(surface, Rect{0, 0, 1280, 720}, window, Rect{0, 75, 800, 525}, true);
        cleared = platform::ClearVideoWindow(window);
        // This second present follows the clear, so the window ends up showing the picture and not
        // black.
        presented =
            presented && platform::PresentSurface(surface, Rect{0, 0, 1280, 720}, window, Rect{0, 75, 800, 525}, false);
        done.Set();
    });
    const uint32_t waited = done.Wait(10000);
    // Joined before any assertion can leave the test: destroying a joinable thread ends the
    // process, and the worker writes to locals captured by reference.
    worker.join();
    ASSERT_EQ(waited, platform::kWaitObject0);
    EXPECT_TRUE(presented);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(Shown().At(400, 300), 0x00FF8800u);
    const auto entries = Redraws();
    // Two presents and one clear make three requests; creating the window may have added others
    // before them.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.back().thread, workerId) << "the worker asks for the redraw itself";
}

}  // namespace
