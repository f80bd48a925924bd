/*
 * Reduces repeated samples to a median with its range and deviation, formats such figures as table
 * cells, and reads the clocks that timings are taken from. Printing a table takes two passes: the
 * first measures every column, the second pads the cells to those widths.
 */
#include "app/BenchStats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace app {

namespace {
// Needs a sorted, non-empty vector. An even count averages the middle two: {1, 2, 4, 9} gives 3.
double MedianOfSorted(const std::vector<double>& v) {
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}  // namespace

Spread SpreadOf(std::vector<double> samples) {
    Spread s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.runs = static_cast<int>(samples.size());
    s.min = samples.front();
    s.max = samples.back();
    s.median = MedianOfSorted(samples);
    // The samples are overwritten with their distances from the median, so min, max and median
    // have to be taken first. {1, 2, 9} has median 2 and distances {1, 0, 7}, which gives a mad of
    // 1.
    for (double& x : samples) x = std::fabs(x - s.median);
    std::sort(samples.begin(), samples.end());
    s.mad = MedianOfSorted(samples);
    return s;
}

std::string BenchTable::Number(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string BenchTable::Cell(const Spread& s, int digits) {
    return Number(s.median, digits) + " (" + Number(s.min, digits) + "-" + Number(s.max, digits) + ")";
}

void BenchTable::Print(std::ostream& out) const {
    std::vector<size_t> width(header_.size(), 0);
    // The header fixes the number of columns: cells past it are neither measured nor printed.
    auto measure = [&width](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size() && i < width.size(); ++i) width[i] = std::max(width[i], cells[i].size());
    };
    measure(header_);
    for (const auto& r : rows_) measure(r);
    // A column of figures lines up on the right, header included; words on the left.
    auto isFigure = [](const std::string& cell) {
        // The cast matters because isdigit is undefined for a negative char, as in non-ASCII text.
        return !cell.empty() && (std::isdigit(static_cast<unsigned char>(cell[0])) || cell[0] == '-');
    };
    std::vector<bool> rightAligned(width.size(), false);
    for (size_t i = 0; i < width.size(); ++i)
        rightAligned[i] = !rows_.empty() && i < rows_.front().size() && isFigure(rows_.front()[i]);
    auto line = [&](const std::vector<std::string>& cells, bool header) {
        for (size_t i = 0; i < width.size(); ++i) {
            const std::string cell = i < cells.size() ? cells[i] : "";
            // Cannot wrap below zero, because measure has seen this same cell.
            const std::string pad(width[i] - cell.size(), ' ');
            // The header follows the first row's cell, while each body cell goes by its own text.
            const bool right = header ? rightAligned[i] : isFigure(cell);
            out << (i ? "  " : "") << (right ? pad + cell : cell + pad);
        }
        out << '\n';
    };
    line(header_, true);
    size_t total = 0;
    // Widths 5 and 3 add up to 12 with two spaces each; dropping the last gap leaves a rule of 10.
    for (size_t w : width) total += w + 2;
    out << std::string(total > 2 ? total - 2 : 0, '-') << '\n';
    for (const auto& r : rows_) line(r, false);
}

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace app
