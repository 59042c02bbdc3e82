/*
 * Exercises the table that maps a recording's name to its password: PWDInfo_Set adds or replaces,
 * PWDInfo_Find answers with an optional, and PWDInfo_Passwords copies out the passwords in table
 * order. Entries outlive a test, so sizes are compared with a count taken shortly before, and
 * positions are searched for instead of assumed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "card/PWDInfo.h"

// The table is the library's one table and keeps its entries, so every test uses names of its own.

TEST(PWDInfo, SetFindAndReplaceByExactName)
{
    EXPECT_EQ(PWDInfo_Find(u"/rec/set/a.avi"), std::nullopt);
    PWDInfo_Set(u"/rec/set/a.avi", "first");
    PWDInfo_Set(u"/rec/set/b.avi", "other");
    EXPECT_EQ(PWDInfo_Find(u"/rec/set/a.avi"), "first");

    const size_t count = PWDInfo_Passwords().size();
    PWDInfo_Set(u"/rec/set/a.avi", "second");
    EXPECT_EQ(PWDInfo_Find(u"/rec/set/a.avi"), "second");
    EXPECT_EQ(PWDInfo_Passwords().size(), count) << "a known name keeps one entry";

    EXPECT_EQ(PWDInfo_Find(u"/rec/set/A.avi"), std::nullopt) << "names compare case-sensitively";
    EXPECT_EQ(PWDInfo_Find(u"/rec/set/a.av"), std::nullopt);
    EXPECT_EQ(PWDInfo_Find(nullptr), std::nullopt);

    // A null name or a null password makes the call a no-op: the count stays and c.avi remains
    // unknown.
    PWDInfo_Set(nullptr, "x");
    PWDInfo_Set(u"/rec/set/c.avi", nullptr);
    EXPECT_EQ(PWDInfo_Passwords().size(), count);
    EXPECT_EQ(PWDInfo_Find(u"/rec/set/c.avi"), std::nullopt);
}

TEST(PWDInfo, PasswordsComeInTableOrder)
{
    PWDInfo_Set(u"/rec/order/1.avi", "order-one");
    PWDInfo_Set(u"/rec/order/2.avi", "order-two");
    // Replacing a password keeps the entry's place, so the first name still comes before the
    // second.
    PWDInfo_Set(u"/rec/order/1.avi", "order-one-again");
    const std::vector<std::string> passwords = PWDInfo_Passwords();
    const auto one = std::find(passwords.begin(), passwords.end(), "order-one-again");
    const auto two = std::find(passwords.begin(), passwords.end(), "order-two");
    // Both must be found before the comparison: a missing "order-two" would be end(), which still
    // lies after a valid first position.
    ASSERT_NE(one, passwords.end());
    ASSERT_NE(two, passwords.end());
    EXPECT_LT(one, two);
    EXPECT_EQ(std::find(passwords.begin(), passwords.end(), "order-one"), passwords.end());
}

// Readers on several threads remember and look up passwords at once; run under the sanitizers,
// an unguarded table fails here.
TEST(PWDInfo, ConcurrentReadersAndWritersKeepEveryEntry)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    auto name = [](int thread, int i) {
        const std::string text = "/rec/threads/" + std::to_string(thread) + "/" + std::to_string(i) + ".avi";
        return std::u16string(text.begin(), text.end());
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable changes while the threads run, so t is copied; name outlives the joins
        // and can be taken by reference.
        threads.emplace_back([t, &name] {
            for (int i = 0; i < kNames; ++i) {
                const std::u16string path = name(t, i);
                PWDInfo_Set(path.c_str(), "old");
                PWDInfo_Set(path.c_str(), ("pw" + std::to_string(t) + "-" + std::to_string(i)).c_str());
                // Looks up the next thread's name, thread 7 wrapping to thread 0. The result is
                // not checked, because that entry may be absent, "old" or final at this moment.
                PWDInfo_Find(name((t + 1) % kThreads, i).c_str());
                PWDInfo_Passwords();
            }
        });
    }
    // Joining comes before the check, when each of the 8 * 200 names must hold its second
    // password.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kNames; ++i)
            ASSERT_EQ(PWDInfo_Find(name(t, i).c_str()), "pw" + std::to_string(t) + "-" + std::to_string(i));
    }
}
