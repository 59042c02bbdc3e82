/*
 * Checks state that the whole process shares: event callbacks by key, the backup password record,
 * the vendor filter, the host's string table and the trace log. It is not reset between tests, so
 * each test sets or clears what it then reads. Refused calls are checked by reading the earlier
 * record again.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/EventCallbacks.h"
#include "HostStrings.h"
#include "base/LibGlobals.h"
#include "base/LibTrace.h"
#include "platform/core/StringTable.h"
#include "platform/core/Trace.h"

namespace {

int CallbackA(int32_t, void*, uintptr_t user)
{
    return static_cast<int>(user);
}

int CallbackB(int32_t, void*, uintptr_t user)
{
    // The added 1000 shows which callback ran: user 2 gives 1002 here but would give 2 from
    // CallbackA.
    return static_cast<int>(user) + 1000;
}

}  // namespace

TEST(EventCallbacks, SettingAKeyAgainReplacesItsEntry)
{
    EXPECT_EQ(SetEventCallback(41, CallbackA, 1), 0);
    EXPECT_EQ(SetEventCallback(41, CallbackB, 2), 0);
    const auto entry = FindEventCallback(41);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->callback, &CallbackB);
    EXPECT_EQ(entry->callback(41, nullptr, entry->user), 1002);
    EXPECT_FALSE(FindEventCallback(42).has_value());
    SetEventCallback(43, nullptr, 0);  // a null callback counts as no registration
    EXPECT_FALSE(FindEventCallback(43).has_value());
}

TEST(LibGlobals, BackupPasswordIsBoundedAndRefusalsKeepTheRecord)
{
    LibGlobals& globals = LibGlobals::Get();
    // 63 characters are kept whole, while the 64 tried below are refused rather than cut.
    EXPECT_EQ(globals.SetBackupPassword(std::string(63, 'p').c_str(), u"hint"), 0);
    ProtectionRecord record = globals.GetProtection();
    EXPECT_EQ(record.protect, 1);
    EXPECT_EQ(std::string(record.password), std::string(63, 'p'));
    EXPECT_EQ(std::u16string(record.hint), u"hint");

    EXPECT_EQ(globals.SetBackupPassword(std::string(64, 'q').c_str(), nullptr), -1);
    EXPECT_EQ(globals.SetBackupPassword(nullptr, nullptr), -1);
    EXPECT_EQ(std::string(globals.GetProtection().password), std::string(63, 'p'));

    const std::u16string longHint(200, u'h');
    // A long hint is cut where a long password is refused: of 200 characters 127 remain.
    EXPECT_EQ(globals.SetBackupPassword("abc", longHint.c_str()), 0);
    record = globals.GetProtection();
    EXPECT_EQ(std::u16string(record.hint), std::u16string(127, u'h'));
    // A null hint empties the one stored before; it does not mean "leave it as it is".
    EXPECT_EQ(globals.SetBackupPassword("abc", nullptr), 0);
    EXPECT_EQ(globals.GetProtection().hint[0], 0);

    globals.ClearProtectFlag();
    EXPECT_EQ(globals.GetProtection().protect, 0);
}

TEST(LibGlobals, VendorFilterSetsTheHeaderVendorToo)
{
    LibGlobals& globals = LibGlobals::Get();
    globals.SetVendorFilter(0x2000, 1);
    const VendorFilter filter = globals.GetVendorFilter();
    EXPECT_TRUE(filter.set);
    EXPECT_EQ(filter.vendorId, 0x2000);
    EXPECT_EQ(filter.optionWord, 1);
    EXPECT_EQ(globals.HeaderVendorId(), 0x2000);
}

TEST(HostStrings, JapaneseSpeedTestAndCapacityTexts)
{
    // Emptied first, so that the lookup before registration finds nothing even if an earlier test
    // filled the table.
    platform::StringTable::Instance().Clear();
    EXPECT_EQ(LoadHostString(132), u"");  // a host without the table
    RegisterHostStringTables();
    EXPECT_EQ(LoadHostString(132), u"読み取り速度：");
    EXPECT_EQ(LoadHostString(133), u"書き込み速度：");
    EXPECT_EQ(LoadHostString(353), u"ディスクの容量を確認してください。");
    EXPECT_EQ(LoadHostString(9), u"");
}

TEST(LibTrace, LongTextsAreCutAndReachTheLogFile)
{
    ASSERT_TRUE(LibOpenLogFile());
    const std::string longText(2000, 'x');
    LibTrace("LibTraceTest::Long - %s\n", longText.c_str());
    LibTrace("LibTraceTest::Short - %d\n", 42);
    // The log is read back through a second stream, which sees only what has left the writer's
    // buffer.
    std::fflush(nullptr);
    FILE* log = std::fopen(platform::TraceLogPath().c_str(), "r");
    ASSERT_NE(log, nullptr);
    std::string content;
    char chunk[4096];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, log))
        content.append(chunk, n);
    std::fclose(log);
    const size_t longAt = content.find("LibTraceTest::Long - ");
    const size_t shortAt = content.find("LibTraceTest::Short - 42\n");
    ASSERT_NE(longAt, std::string::npos);
    ASSERT_NE(shortAt, std::string::npos);
    // The label takes 21 of those characters, which leaves room for at most 490 of the 2000 x's.
    EXPECT_EQ(shortAt - longAt, 511u);  // the long text was cut to 511 characters
}
