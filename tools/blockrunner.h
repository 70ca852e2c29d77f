#pragma once

#include <cstdint>
#include <functional>

namespace rw::sim {

// How RunInBlocks spreads a number of runs over threads.
struct BlockPlan {
    int64_t runs = 0;       // runs numbered 0 .. runs - 1
    int threads = 1;        // threads at work, the calling thread included
    int64_t blockRuns = 1;  // runs between two calls of blockDone
    int64_t chunkRuns = 1;  // runs a thread takes at a time
};

// Calls work(thread, first, count) for consecutive chunks of runs, thread from 0 to
// plan.threads - 1, and after each block of plan.blockRuns runs blockDone(first, count) on the
// calling thread, blocks in order. Chunks are handed out as threads become free rather than in
// fixed shares, so that a thread slowed down by other work on its core keeps no other waiting.
//
// When work throws, no thread takes another chunk, and once every thread has stopped, the
// exception of the lowest-numbered failing chunk reaches the caller, and it alone: the same
// exception whatever the number of threads. blockDone is not called for the failing block.
void RunInBlocks(const BlockPlan& plan, const std::function<void(int thread, int64_t first, int64_t count)>& work,
                 const std::function<void(int64_t first, int64_t count)>& blockDone);

} // namespace rw::sim
