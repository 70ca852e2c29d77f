#pragma once

// The three output forms of randomwalk-sim: the readable table, one JSON object, and one CSV
// row per trial.

#include "tools/simulator.h"
#include "stats/walkstats.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace rw::sim {

struct Summary {
    Mode mode = Mode::Planar;
    uint64_t seed = 0;
    // The trials' staggers and field, shown only when they are not the window's.
    int staggers = kStaggersPerTrial;
    Field field = Field::Edged;
    Totals totals;
    stats::Expectation perTrial; // exact, for one trial of those staggers on that field

    double MeanDistance() const;
    // Expected count of dosu(k) over all the trials.
    double ExpectedCount(size_t k) const;
    // The counters and the uncounted trials against their exact probabilities.
    stats::ChiSquare Test() const;
};

void WritePlain(std::FILE* out, const Summary& summary);
void WriteJson(std::FILE* out, const Summary& summary);

// The output could not be written (a full disk, a closed pipe): names the reason, from errno.
class WriteError : public std::runtime_error {
public:
    WriteError();
};

// One row per recorded trial, "run,trial,x,y,distance" with the run numbered from 1, the
// trial by its table column, and x, y and distance exactly as the cells show them. Rows are
// written a megabyte at a time; Flush writes the rest, and must end the output.
class CsvWriter {
public:
    explicit CsvWriter(std::FILE* out);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Both throw WriteError when the rows cannot be written.
    void WriteRun(int64_t run, const RunResult& result);
    void Flush();

private:
    std::FILE* m_out;
    std::string m_buffer;
};

} // namespace rw::sim
