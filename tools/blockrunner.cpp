/*
 * Runs plan.runs runs in consecutive blocks, each spread over threads that claim chunks from a
 * shared atomic counter, with the calling thread serving as thread 0. Once every thread of a block
 * has returned, the first failure by run number is rethrown; otherwise blockDone reports that
 * block before the next starts.
 */
#include "tools/blockrunner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <thread>
#include <vector>

namespace rw::sim {

void RunInBlocks(const BlockPlan& plan, const std::function<void(int thread, int64_t first, int64_t count)>& work,
                 const std::function<void(int64_t first, int64_t count)>& blockDone)
{
    assert(plan.runs >= 0 && plan.threads >= 1 && plan.blockRuns >= 1 && plan.chunkRuns >= 1);

    struct Failure {
        // INT64_MAX keeps slots of threads that never failed out of the min_element pick.
        int64_t first = INT64_MAX; // the failing chunk's first run
        std::exception_ptr error;
    };
    std::vector<Failure> failures(static_cast<size_t>(plan.threads));

    for (int64_t blockStart = 0; blockStart < plan.runs; blockStart += plan.blockRuns) {
        const int64_t blockEnd = std::min(plan.runs, blockStart + plan.blockRuns);
        std::atomic<int64_t> next{blockStart};
        std::atomic<bool> failed{false};
        const auto serve = [&](int thread) {
            while (!failed.load(std::memory_order_relaxed)) {
                // The counter may overshoot blockEnd; it is fresh for each block.
                const int64_t first = next.fetch_add(plan.chunkRuns, std::memory_order_relaxed);
                if (first >= blockEnd)
                    return;
                try {
                    // The last chunk is cut short: first 8, chunk 4, end 10 gives count 2.
                    work(thread, first, std::min(plan.chunkRuns, blockEnd - first));
                } catch (...) {
                    failures[static_cast<size_t>(thread)] = {first, std::current_exception()};
                    failed.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        };
        {
            std::vector<std::jthread> helpers;
            // Only threads with a chunk to take start: blockRuns 10, chunkRuns 4 starts threads 1
            // and 2 only.
            for (int thread = 1; thread < plan.threads && blockStart + thread * plan.chunkRuns < blockEnd; ++thread)
                helpers.emplace_back(serve, thread);
            // Leaving this scope joins every jthread, so failures is read only after all have
            // stopped.
            serve(0);
        }
        if (failed.load()) {
            const auto first = std::min_element(failures.begin(), failures.end(),
                                                [](const Failure& a, const Failure& b) { return a.first < b.first; });
            std::rethrow_exception(first->error);
        }
        if (blockDone)
            blockDone(blockStart, blockEnd - blockStart);
    }
}

} // namespace rw::sim
