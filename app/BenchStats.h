#pragma once
// What the named benchmarks print: a figure is the median of repeated runs with its spread
// (smallest, largest and the median absolute deviation), laid out in a plain text table.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct Spread {
    double median = 0, min = 0, max = 0, mad = 0;
    int runs = 0;
};
// The spread of `samples` (all zero when empty).
Spread SpreadOf(std::vector<double> samples);

// A table with a header row; cells are right-aligned except the first column.
class BenchTable {
public:
    explicit BenchTable(std::vector<std::string> header) : header_(std::move(header)) {}
    void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    void Print(std::ostream& out) const;

    // "1.23 (1.20-1.31)": median and range, with `digits` after the point.
    static std::string Cell(const Spread& s, int digits = 3);
    static std::string Number(double value, int digits = 3);

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

// Wall-clock seconds on the monotonic clock (shared between processes on the same machine).
double MonotonicSeconds();

// CPU seconds used by the calling thread: what a busy shared machine steals from it is not counted.
double ThreadCpuSeconds();

// A stopwatch in milliseconds, of wall-clock time and of the calling thread's CPU time.
class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()), cpuStart_(ThreadCpuSeconds()) {}
    double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    double CpuMilliseconds() const { return (ThreadCpuSeconds() - cpuStart_) * 1000.0; }

private:
    std::chrono::steady_clock::time_point start_;
    double cpuStart_;
};

}  // namespace app
