/*
 * Checks what ProgressLine writes by pointing it at an in-memory stream and giving it a lambda
 * clock that the test sets before each update, then comparing the bytes written with an exact
 * string.
 */
#include "tools/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace rw::sim {
namespace {

// The updates a job sends, each at a time in seconds, and the lines that reach the terminal.
TEST(ProgressLine, ShowsTheFirstUpdateThenAtMostOneEveryQuarterSecondAndWipesItselfAtTheEnd)
{
    struct Update {
        double at;
        int64_t done;
    };
    // Only 0 at 10.0, 250 at 10.25, 500 at 10.5 and 1000 at 12.0 are printed, each at least 0.25 s
    // after the last printed one; 1000 at 12.1 comes only 0.1 s after 12.0 and is dropped.
    const std::vector<Update> updates = {{10.0, 0},   {10.1, 100}, {10.2, 200},  {10.25, 250}, {10.3, 300},
                                         {10.49, 490}, {10.5, 500}, {12.0, 1000}, {12.1, 1000}};
    double now = 0.0;
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    {
        // The inner scope ends the line before fclose, so the closing wipe is in the buffer.
        ProgressLine line(out, 1000, [&now] { return now; });
        for (const Update& u : updates) {
            now = u.at;
            line.Update(u.done);
        }
    }
    // open_memstream sets text and size when the stream is flushed or closed, so they are read
    // only after fclose.
    std::fclose(out);
    const std::string shown(text, size);
    std::free(text);
    EXPECT_EQ(shown, "\rrandomwalk-sim: 0% (0 of 1000 runs)\033[K"
                     "\rrandomwalk-sim: 25% (250 of 1000 runs)\033[K"
                     "\rrandomwalk-sim: 50% (500 of 1000 runs)\033[K"
                     "\rrandomwalk-sim: 100% (1000 of 1000 runs)\033[K"
                     "\r\033[K");
}

TEST(ProgressLine, NeverShownLeavesNothing)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    {
        ProgressLine line(out, 1000, [] { return 0.0; });
        // Finish with nothing ever shown writes no wipe either.
        line.Finish();
    }
    std::fclose(out);
    EXPECT_EQ(size, 0u);
    std::free(text);
}

} // namespace
} // namespace rw::sim
