#include "support/faultcard/UnreadableCardRepair.h"

#include "support/faultcard/FaultCardMount.h"

namespace testsupport {

namespace {

constexpr char kCardSize[] = "4G";

}  // namespace

void UnreadableCardRepair::SetUp()
{
    const std::string unavailable = FuseUnavailable();
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
}

void UnreadableCardRepair::LayCard(int count, int seconds)
{
    m_card = m_dir.File("laid.img");
    ToolRun run = RunTimedTool("ondra-card", "make " + m_card + " " + kCardSize);
    ASSERT_EQ(run.status, 0) << run.output;
    run = RunTimedTool("ondra-card", "record " + m_card + " --count " + std::to_string(count) + " --seconds " +
                                         std::to_string(seconds));
    ASSERT_EQ(run.status, 0) << run.output;
}

UnreadableRepair UnreadableCardRepair::Repair(size_t index, const std::vector<cardtest::ByteRange>& unreadable)
{
    UnreadableRepair repair;
    repair.card = m_dir.File("repair" + std::to_string(++m_repairs) + ".img");
    if (!cardtest::CopyImage(m_card, repair.card)) {
        repair.mountFailure = "the laid card could not be copied";
        return repair;
    }
    FaultCardMount mount(repair.card, unreadable);
    if (!mount.Mounted()) {
        repair.mountFailure = mount.Failure();
        return repair;
    }
    repair.run = RunTimedTool("ondra-card", "repair '" + mount.Card() + "' " + std::to_string(index));
    if (!mount.Unmount())
        repair.mountFailure = "the card could not be unmounted";
    repair.failingReads = mount.FailingReads();
    return repair;
}

}  // namespace testsupport
