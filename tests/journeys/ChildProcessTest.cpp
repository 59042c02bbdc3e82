#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr double kSomeCpu = 0.05;  // seconds
constexpr double kTick = 0.02;     // the kernel counts processor time in ticks
constexpr useconds_t kLook = 20000;

TEST(ChildProcessTest, WaitsForAPrintedLineAndKeepsTheEnvironmentAndExitStatus)
{
    ChildProcess child("/bin/sh", {"-c", "echo \"starting $ONDRA_DRIVE_NAME\"; sleep 0.2; echo ready >&2; exit 3"},
                       {"ONDRA_DRIVE_NAME=viewer"});
    ASSERT_GT(child.Pid(), 0);
    EXPECT_TRUE(child.WaitForLine("ready", 5s));
    EXPECT_EQ(child.WaitForExit(5s), 3);
    EXPECT_EQ(child.Output(), "starting viewer\nready\n");
    EXPECT_FALSE(child.Running());
}

TEST(ChildProcessTest, ALineThatNeverComesEndsTheWaitWhenTheProgramEnds)
{
    ChildProcess child("/bin/sh", {"-c", "echo almost; exit 0"});
    EXPECT_FALSE(child.WaitForLine("ready", 10s));
    EXPECT_EQ(child.WaitForExit(1s), 0);
}

TEST(ChildProcessTest, AMissingProgramEndsWithTheShellsNotFoundStatus)
{
    ChildProcess child("ondra-no-such-program", {});
    EXPECT_EQ(child.WaitForExit(5s), 127);
}

TEST(ChildProcessTest, StopEndsAProgramThatIgnoresTheFriendlySignal)
{
    ChildProcess child("/bin/sh", {"-c", "trap '' TERM; echo trapped; while :; do sleep 0.05; done"});
    ASSERT_TRUE(child.WaitForLine("trapped", 5s));
    child.Stop();
    EXPECT_FALSE(child.Running());
}

TEST(ChildProcessTest, CpuSecondsGrowWhileTheProgramComputesAndStayKnownOnceItHasEnded)
{
    ChildProcess child("/bin/sh", {"-c", "echo go; while :; do :; done"});
    ASSERT_TRUE(child.WaitForLine("go", 5s));
    const double start = ProcessCpuSeconds(child.Pid());
    const auto began = std::chrono::steady_clock::now();
    // However loaded the machine, the loop gets the processor now and then: its time grows.
    double used = 0;
    while (used <= kSomeCpu && std::chrono::steady_clock::now() < began + 30s) {
        usleep(kLook);
        used = ProcessCpuSeconds(child.Pid()) - start;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
    EXPECT_GT(used, kSomeCpu);
    // One thread computes no faster than the clock runs (give or take a clock tick).
    EXPECT_LT(used, wall.count() + kTick);
    const pid_t pid = child.Pid();
    EXPECT_LT(child.CpuSecondsAtExit(), 0);
    child.Stop();
    EXPECT_LT(ProcessCpuSeconds(pid), 0);
    EXPECT_GT(child.CpuSecondsAtExit(), start + used - kTick);  // ticks against microseconds
}

}  // namespace
}  // namespace gtktest
