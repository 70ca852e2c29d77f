// How the simulator spreads runs over threads: every run once, blocks in order, and a failure in any
// thread reaching the caller exactly once.

#include "tools/blockrunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw::sim {
namespace {

// One row of the parameterised test: a BlockPlan and the name googletest appends to the test's
// name and prints for the row.
struct Spread {
    std::string name;
    BlockPlan plan;
};

void PrintTo(const Spread& s, std::ostream* os)
{
    *os << s.name;
}

class RunInBlocksTest : public testing::TestWithParam<Spread> {};

TEST_P(RunInBlocksTest, ServesEveryRunOnceInChunksWithinBlocksThenReportsBlocksInOrder)
{
    const BlockPlan& plan = GetParam().plan;
    // One counter per run, raised by whichever thread serves it; they are atomics because chunks
    // of a block run at the same time. With zero runs the vector is empty and every loop over runs
    // does nothing.
    std::vector<std::atomic<int>> served(static_cast<size_t>(plan.runs));
    std::atomic<bool> chunkCrossesBlock{false};
    std::atomic<bool> badThread{false};
    std::vector<std::pair<int64_t, int64_t>> blocks;
    RunInBlocks(
        plan,
        [&](int thread, int64_t first, int64_t count) {
            // The flag turns true once any call passes a thread index outside 0 to threads - 1.
            badThread = badThread || thread < 0 || thread >= plan.threads;
            // A chunk is wrong if it is longer than chunkRuns or if its first and last runs fall
            // in different blocks. With blocks of 32, a chunk of 5 from run 30 ends at 34, and 30
            // / 32 = 0 differs from 34 / 32 = 1.
            chunkCrossesBlock = chunkCrossesBlock || count > plan.chunkRuns
                || first / plan.blockRuns != (first + count - 1) / plan.blockRuns;
            for (int64_t run = first; run < first + count; ++run)
                ++served[static_cast<size_t>(run)];
        },
        [&](int64_t first, int64_t count) {
            // Every run of the block is done when the block is reported.
            for (int64_t run = first; run < first + count; ++run)
                EXPECT_EQ(served[static_cast<size_t>(run)], 1) << "run " << run;
            // Reports are appended in the order they arrive, and the comparison below checks that
            // order.
            blocks.emplace_back(first, count);
        });
    // After RunInBlocks returns, a count of 0 would mean a skipped run and 2 a run served twice.
    for (int64_t run = 0; run < plan.runs; ++run)
        EXPECT_EQ(served[static_cast<size_t>(run)], 1) << "run " << run;
    EXPECT_FALSE(chunkCrossesBlock);
    EXPECT_FALSE(badThread);

    std::vector<std::pair<int64_t, int64_t>> expected;
    // Expected blocks come in order and the last one is short. 100 runs in blocks of 32 give
    // (0,32), (32,32), (64,32), (96,4); zero runs give none.
    for (int64_t first = 0; first < plan.runs; first += plan.blockRuns)
        expected.emplace_back(first, std::min(plan.blockRuns, plan.runs - first));
    EXPECT_EQ(blocks, expected);
}

// The rows' names say which entry is which, with the block size third and the chunk size fourth.
// ChunkLargerThanBlock gives chunks of 20 against blocks of 8, and chunks must still stay inside a
// block. MoreThreadsThanChunks leaves threads with nothing to do.
INSTANTIATE_TEST_SUITE_P(
    Spreads, RunInBlocksTest,
    testing::Values(Spread{"NoRuns", {0, 2, 8, 2}}, Spread{"OneRunManyThreads", {1, 4, 8, 2}},
                    Spread{"OneThread", {100, 1, 32, 5}}, Spread{"TwoThreadsPartialLastBlock", {100, 2, 32, 5}},
                    Spread{"ChunkLargerThanBlock", {50, 3, 8, 20}}, Spread{"MoreThreadsThanChunks", {10, 8, 10, 4}}),
    [](const testing::TestParamInfo<Spread>& row) { return row.param.name; });

// Holds every caller until `parties` calls have arrived, so that they run at once on as many threads.
class Meeting {
public:
    explicit Meeting(int parties) : m_parties(parties) {}
    void Arrive()
    {
        // This is the caller's arrival number, and the caller that completes the party wakes the
        // others.
        const int arrived = ++m_arrived;
        if (arrived == m_parties)
            m_arrived.notify_all();
        // Each waiter sleeps until the count moves from the value it last saw, then checks again,
        // so a wake-up before everyone has arrived just waits again. The count never falls, so
        // once it reaches the party size any later Arrive returns at once and a Meeting gathers
        // only once.
        for (int seen = arrived; seen < m_parties; seen = m_arrived.load())
            m_arrived.wait(seen);
    }

private:
    const int m_parties;
    std::atomic<int> m_arrived{0};
};

// The call's std::exception is caught and its what() text returned, with thrown set to 1. An empty
// result with thrown at 0 means nothing was thrown, and exceptions of other types pass through to
// the test.
std::string MessageOf(const std::function<void()>& call, int& thrown)
{
    thrown = 0;
    try {
        call();
    } catch (const std::exception& error) {
        ++thrown;
        return error.what();
    }
    return {};
}

TEST(RunInBlocksFailure, AnExceptionInAHelperThreadReachesTheCallerOnceWithItsMessage)
{
    // Two chunks in the second block, held until both run, so that they run on the two threads;
    // the one on the helper thread fails.
    const BlockPlan plan{40, 2, 20, 10};
    // Both second-block chunks must arrive before either goes on, so one thread cannot take both
    // and each thread holds one; thread 1 is the helper.
    Meeting meeting(2);
    std::vector<int64_t> reported;
    int thrown = 0;
    const std::string message = MessageOf(
        [&] {
            RunInBlocks(
                plan,
                [&](int thread, int64_t first, int64_t) {
                    // First-block chunks return at once, so block 0 completes and is the only
                    // block reported.
                    if (first < 20)
                        return;
                    meeting.Arrive();
                    if (thread == 1)
                        throw std::runtime_error("run " + std::to_string(first) + " failed on a helper thread");
                },
                [&](int64_t first, int64_t) { reported.push_back(first); });
        },
        thrown);
    EXPECT_EQ(thrown, 1);
    // Either second-block chunk may land on thread 1, so the message may name run 20 or run 30.
    EXPECT_TRUE(message == "run 20 failed on a helper thread" || message == "run 30 failed on a helper thread")
        << message;
    EXPECT_EQ(reported, std::vector<int64_t>{0}) << "the failing block is not reported";
}

TEST(RunInBlocksFailure, WhenTwoThreadsFailTheLowerRunsExceptionWinsEvenIfItComesSecond)
{
    Meeting meeting(2);
    std::atomic<bool> laterFailed{false};
    int thrown = 0;
    const std::string message = MessageOf(
        [&] {
            RunInBlocks(
                {1000, 2, 1000, 10},
                [&](int, int64_t first, int64_t) {
                    // Only the chunks starting at runs 40 and 50 take part; the rest of the single
                    // 1000-run block succeeds.
                    if (first != 40 && first != 50)
                        return;
                    meeting.Arrive();
                    // Run 40 waits until run 50 has set the flag, so run 50 throws first in time
                    // and run 40 second. The caller must still receive "run 40".
                    if (first == 40) {
                        laterFailed.wait(false);
                    } else {
                        laterFailed = true;
                        laterFailed.notify_all();
                    }
                    throw std::runtime_error("run " + std::to_string(first));
                },
                {});
        },
        thrown);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(message, "run 40");
}

TEST(RunInBlocksFailure, OneThreadStopsAtItsFirstFailure)
{
    // With one thread and chunks of 10, chunks start at 0, 10, ..., 140, which is fifteen calls.
    // The fifteenth throws, and the test expects no call after it.
    int calls = 0;
    int thrown = 0;
    const std::string message = MessageOf(
        [&] {
            RunInBlocks(
                {1000, 1, 100, 10},
                [&](int, int64_t first, int64_t) {
                    ++calls;
                    if (first >= 140)
                        throw std::runtime_error("run " + std::to_string(first));
                },
                {});
        },
        thrown);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(message, "run 140");
    EXPECT_EQ(calls, 15);
}

} // namespace
} // namespace rw::sim
