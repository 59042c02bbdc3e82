/*
 * Replaces three card tools in a copy of the library's export table with functions that record
 * their calls and return results the test has chosen. Each tool goes through a gate before it
 * reports progress, so a test can call Hold, start a tool, wait until it is inside, look at the
 * dialog and then call Release. One mutex guards the shared state, and one condition variable
 * serves both directions of waiting.
 */
#include "FakeCardTools.h"

#include "dialogs/toolbox/CardToolWorkers.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "platform/core/CardRootFile.h"

#include <chrono>

namespace cardtools {

namespace {

// The user value is the progress bar's address, or 0 for none, which is recorded as -1. The
// callback runs before the lock is taken, so it never runs with the lock held.
void Report(ProgressCallback callback, uintptr_t user, int percent)
{
    const int before = user ? reinterpret_cast<CTextProgressCtrl*>(user)->GetPos() : -1;
    callback(user, percent);
    FakeCardTools& fake = FakeCardTools::Instance();
    std::lock_guard<std::mutex> guard(fake.lock);
    fake.previousPositions.push_back(before);
}

bool Format(WZCtrl*, const char16_t* drive, const uint8_t* image, uint32_t length, ProgressCallback callback,
            uintptr_t user, int32_t* error)
{
    FakeCardTools& fake = FakeCardTools::Instance();
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        ++fake.formats;
        fake.drive = drive;
        fake.image.assign(image, image + length);
    }
    // Called with the lock already given up: Pass takes the same mutex, which is not recursive.
    fake.Pass();
    for (int percent : {5, 40, 100})
        Report(callback, user, percent);
    // Written after the last report, in place of any settings file the card had.
    const std::string other = "formatted";
    platform::WriteCardRootFile(static_cast<char>(drive[0]), cardtool::kCardSettingsFile,
                                reinterpret_cast<const uint8_t*>(other.data()), other.size());
    std::lock_guard<std::mutex> guard(fake.lock);
    *error = fake.formatError;
    return fake.formatSucceeds;
}

bool RemoveFormat(WZCtrl*, const char16_t*, ProgressCallback callback, uintptr_t user)
{
    FakeCardTools::Instance().Pass();
    Report(callback, user, 100);
    return true;
}

int32_t SpeedTest(WZCtrl*, const char16_t*, ProgressCallback callback, uintptr_t user)
{
    FakeCardTools& fake = FakeCardTools::Instance();
    {
        std::lock_guard<std::mutex> guard(fake.lock);
        ++fake.speedTests;
    }
    fake.Pass();
    for (int percent : {1, 50, 100})
        Report(callback, user, percent);
    std::lock_guard<std::mutex> guard(fake.lock);
    return fake.speedTestResult;
}

}  // namespace

FakeCardTools& FakeCardTools::Instance()
{
    static FakeCardTools fake;
    return fake;
}

// Needed between tests, because the one instance keeps its state for the whole process.
void FakeCardTools::Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    held = false;
    inside = false;
    formats = 0;
    speedTests = 0;
    drive.clear();
    image.clear();
    previousPositions.clear();
    formatSucceeds = true;
    formatError = 0;
    speedTestResult = 0;
}

LibraryExportTable FakeCardTools::Table(const LibraryExportTable& library)
{
    LibraryExportTable table = library;
    table.WZ_DoFormat_IF = Format;
    table.WZ_DoRmvFormat_IF = RemoveFormat;
    table.WZ_SDCardSpeedTest_IF = SpeedTest;
    return table;
}

void FakeCardTools::Hold()
{
    std::lock_guard<std::mutex> guard(lock);
    held = true;
}

// The flag stays set until Reset, so after a first tool call this returns at once.
bool FakeCardTools::WaitInside()
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(10), [this] { return inside; });
}

void FakeCardTools::Release()
{
    std::lock_guard<std::mutex> guard(lock);
    held = false;
    changed.notify_all();
}

// The wait gives up the lock while it sleeps, which lets Release take it. When nothing is held it
// returns immediately.
void FakeCardTools::Pass()
{
    std::unique_lock<std::mutex> guard(lock);
    inside = true;
    changed.notify_all();
    changed.wait(guard, [this] { return !held; });
}

}  // namespace cardtools
