/*
 * Checks which recordings the filter lets through, first through the bare verdict function and
 * then through a folder load. The table tests build a header for each case, ask for a verdict and
 * gather the names of the cases that disagree, so an empty string means success. The vendor filter
 * is process-wide and stays set, so tests that need one set it inside a child process and report
 * back through its exit code. The last two tests write real files and count what a record list
 * keeps, one with a callback deciding and one with the vendor filter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/EventCallbacks.h"
#include "base/LibGlobals.h"
#include "recording/MediaRecordList.h"
#include "recording/RecordingFilter.h"
#include "ListFixtures.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

// One row of a table: the inputs the filter judges by, and the verdict expected for them. The name
// is used only to report a disagreement.
struct FilterCase {
    const char* name;
    uint32_t container;
    // Exactly four characters are copied from here into the header, so every row needs at least
    // that many.
    const char* version;
    uint32_t vendorId;
    uint32_t flags;
    int32_t mode;
    bool accepted;
};

std::vector<uint8_t> HeaderCopy(const FilterCase& c)
{
    // Zero filled, so whatever a case does not set reads as zero and cannot sway the verdict by
    // chance.
    std::vector<uint8_t> copy(kWZAviHeaderSize, 0);
    std::memcpy(copy.data(), c.version, 4);
    std::memcpy(copy.data() + offsetof(WZAviHeader, vendorId), &c.vendorId, 4);
    std::memcpy(copy.data() + offsetof(WZAviHeader, flags), &c.flags, 4);
    return copy;
}

// The cases that disagree with the filter, one line each; empty when all agree.
std::string Disagreements(const std::vector<FilterCase>& cases)
{
    std::string failures;
    for (const FilterCase& c : cases) {
        const std::vector<uint8_t> copy = HeaderCopy(c);
        if (IsRecordingAccepted(copy.data(), c.container, c.mode) != c.accepted)
            failures += std::string(c.name) + "\n";
    }
    return failures;
}

// Neither of the two container codes used elsewhere in the tables. Rows with it are expected to
// pass even where a RIFF recording with the same header fields would be refused.
constexpr uint32_t kOther = MakeFourCC('A', 'B', 'C', 'D');

// Once set, the vendor filter stays set for the life of the process: the cases with a filter
// run in a child process each.
void ExpectInChildWithFilter(int32_t vendorId, int32_t option, const std::vector<FilterCase>& cases)
{
    // In this style the child starts the test program afresh and runs the current test again up to
    // the exit check, instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern matches any error output, so the exit code alone decides. The names
    // printed to standard error are there for the failure message.
    EXPECT_EXIT(
        {
            LibGlobals::Get().SetVendorFilter(vendorId, option);
            const std::string failures = Disagreements(cases);
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class RecordingFilterTest : public ::testing::Test {
protected:
    // The callback is registered outside the fixture and would outlive the test, so it is cleared
    // here even for tests that never set one.
    void TearDown() override { SetEventCallback(kEventKeyRecordFilter, nullptr, 0); }
};

TEST_F(RecordingFilterTest, WithoutVendorFilterOnlyVendorRecordingsAreRefused)
{
    // With no filter, the vendor-only flag refuses a RIFF recording among host files but not on
    // the card, while the vendor-only container is refused from both sources. A vendor number
    // without the flag changes nothing.
    EXPECT_EQ(Disagreements({
                  {"current header", kFccRIFF, "0500", 0, 0, kSourceHostFiles, true},
                  {"current header of a vendor", kFccRIFF, "0500", 7, 0, kSourceHostFiles, true},
                  {"vendor-only header", kFccRIFF, "0500", 7, kHeaderFlagVendorOnly, kSourceHostFiles, false},
                  {"newer version, vendor-only", kFccRIFF, "0600", 7, kHeaderFlagVendorOnly, kSourceHostFiles, false},
                  {"old header", kFccRIFF, "0400", 0, 0, kSourceHostFiles, true},
                  {"vendor-only container", kFccQIFF, "0500", 7, 0, kSourceHostFiles, false},
                  {"vendor-only container on the card", kFccQIFF, "0500", 7, 0, kSourceCard, false},
                  {"card recording", kFccRIFF, "0500", 7, kHeaderFlagVendorOnly, kSourceCard, true},
                  {"other container", kOther, "0500", 7, kHeaderFlagVendorOnly, kSourceHostFiles, true},
              }),
              "");
}

TEST_F(RecordingFilterTest, VendorFilterWithoutOptionBit)
{
    // Vendor 7 with option 0. Version 0400 and card recordings are refused here even when they
    // carry number 7, whereas a current host file of vendor 0 without the flag still passes.
    ExpectInChildWithFilter(
        7, 0,
        {
            {"current header of no vendor", kFccRIFF, "0500", 0, 0, kSourceHostFiles, true},
            {"vendor-only header of the vendor", kFccRIFF, "0500", 7, kHeaderFlagVendorOnly, kSourceHostFiles, true},
            {"vendor-only header of another", kFccRIFF, "0500", 8, kHeaderFlagVendorOnly, kSourceHostFiles, false},
            {"vendor-only container of the vendor", kFccQIFF, "0500", 7, 0, kSourceCard, true},
            {"vendor-only container of another", kFccQIFF, "0500", 8, 0, kSourceCard, false},
            {"old header", kFccRIFF, "0400", 0, 0, kSourceHostFiles, false},
            {"old header of the vendor", kFccRIFF, "0400", 7, 0, kSourceHostFiles, false},
            {"card recording of the vendor", kFccRIFF, "0500", 7, 0, kSourceCard, false},
            {"other container", kOther, "0400", 8, 0, kSourceCard, true},
        });
}

TEST_F(RecordingFilterTest, VendorFilterWithOptionBit)
{
    // The same vendor with option 1. Old headers and card recordings now pass when their number is
    // 7, and those of vendor 0 or 8 stay refused.
    ExpectInChildWithFilter(
        7, 1,
        {
            {"old header of the vendor", kFccRIFF, "0400", 7, 0, kSourceHostFiles, true},
            {"old header of no vendor", kFccRIFF, "0400", 0, 0, kSourceHostFiles, false},
            {"card recording of the vendor", kFccRIFF, "0500", 7, 0, kSourceCard, true},
            {"card recording of another", kFccRIFF, "0500", 8, 0, kSourceCard, false},
            {"vendor-only header of another", kFccRIFF, "0500", 8, kHeaderFlagVendorOnly, kSourceHostFiles, false},
        });
}

TEST_F(RecordingFilterTest, KeyOneCallbackDecidesOnTheHeaderCopy)
{
    struct Seen {
        std::vector<std::vector<uint8_t>> copies;
        uintptr_t user = 0;
    };
    // Static, because a lambda that converts to a plain function pointer cannot capture; it can
    // still name a static local. The reset on the next line clears what an earlier run in the same
    // process left.
    static Seen seen;
    seen = {};
    SetEventCallback(
        kEventKeyRecordFilter,
        [](int32_t key, void* data, uintptr_t user) {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            // The bytes are copied out so that they can be examined once the load has finished.
            seen.copies.emplace_back(bytes, bytes + kWZAviHeaderSize);
            seen.user = user;
            uint32_t vendorId = 0;
            std::memcpy(&vendorId, bytes + offsetof(WZAviHeader, vendorId), 4);
            // The conditional binds last, so both comparisons must hold to return 1, which
            // accepts. Number 0x51 is therefore listed and 0x52 gets 0 and is left out.
            return key == kEventKeyRecordFilter && vendorId == 0x51 ? 1 : 0;
        },
        0xC0FFEE);

    testsupport::TempDir dir;
    WZAviHeader ours = listtest::MakeHeader({12, 1, 1, 10, 0, 0});
    ours.vendorId = 0x51;
    WZAviHeader theirs = listtest::MakeHeader({12, 1, 1, 9, 0, 0});
    theirs.vendorId = 0x52;
    listtest::WriteRecording(dir.File("ours.avi"), ours);
    listtest::WriteRecording(dir.File("theirs.avi"), theirs);

    listtest::FakeEngine engine;
    MediaRecordList list(engine);
    ASSERT_EQ(list.LoadFileList(platform::ToUtf16(dir.Path()).c_str()), 1);
    EXPECT_EQ(platform::ToUtf8(list.GetFirstRecord(nullptr)->path), dir.File("ours.avi"));
    EXPECT_EQ(seen.user, 0xC0FFEEu);
    // Two calls for one listed record: the callback was also asked about the recording it refused.
    ASSERT_EQ(seen.copies.size(), 2u);
    for (const std::vector<uint8_t>& copy : seen.copies) {
        WZAviHeader header;
        std::memcpy(&header, copy.data(), sizeof(header));
        EXPECT_EQ(std::memcmp(header.version, "0500", 4), 0);
        EXPECT_EQ(+header.sizeMiB, 0) << "the filter sees the record's size, not the header's";
        EXPECT_EQ(+header.zero26, 0) << "and the record's attribute flags";
        EXPECT_EQ(+header.recorderByte, 0);
        EXPECT_EQ(+header.totalFrames, 15u);
        EXPECT_EQ(header.unknown44[0], 0x44) << "bytes 36..71 come from the header";
    }
}

TEST_F(RecordingFilterTest, VendorFilterRefusesRecordingsWhileAFolderLoads)
{
    testsupport::TempDir dir;
    WZAviHeader ours = listtest::MakeHeader({12, 1, 1, 10, 0, 0});
    ours.vendorId = 7;
    // Both vendor files carry the flag and differ only in their number, 7 against 8, so the number
    // alone explains a different outcome.
    ours.flags = kHeaderFlagVendorOnly;
    WZAviHeader theirs = ours;
    theirs.vendorId = 8;
    WZAviHeader open = listtest::MakeHeader({12, 1, 1, 11, 0, 0});
    listtest::WriteRecording(dir.File("ours.avi"), ours);
    listtest::WriteRecording(dir.File("theirs.avi"), theirs);
    listtest::WriteRecording(dir.File("open.avi"), open);

    listtest::FakeEngine engine;
    MediaRecordList list(engine);
    const std::u16string folder = platform::ToUtf16(dir.Path());
    EXPECT_EQ(list.LoadFileList(folder.c_str()), 1) << "without a filter only the open recording is listed";

    // The child repeats this test from the top, so it works on a folder and list of its own. It
    // then sets the filter and loads again: ours.avi and open.avi pass, theirs.avi does not, which
    // gives the count of 2. The parent process never gets a filter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LibGlobals::Get().SetVendorFilter(7, 0);
            const int count = list.LoadFileList(folder.c_str());
            const std::string first = platform::ToUtf8(list.GetFirstRecord(nullptr)->path);
            std::fprintf(stderr, "%d records, first %s\n", count, first.c_str());
            std::_Exit(count == 2 && first == dir.File("ours.avi") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
