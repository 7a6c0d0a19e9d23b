/*
 * Reduces lists of timing or memory samples to four figures and writes them as fixed-width text
 * rows to a stream the caller supplies. The printing functions pass their sample lists through
 * summarize, then format the results with snprintf, so column widths in the format strings must
 * agree with the literal header lines. No state is kept between calls, and each list must hold at
 * least one sample.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Takes the samples by value, so sorting leaves the caller's list in its order. An even count
// averages the two middle samples: 1, 2, 4, 9 give 3.
Summary summarize(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t count = samples.size();
    const double median =
        count % 2 ? samples[count / 2] : (samples[count / 2 - 1] + samples[count / 2]) / 2;
    // The rank counts from 1, hence the subtraction when indexing: 30 samples give 28.5, rounded
    // up to 29, so index 28, the second largest.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(count)));
    return {median, samples[std::max<std::size_t>(rank, 1) - 1], samples.front(), samples.back()};
}

namespace {

// `format` must take one string and then four doubles, as the compiler cannot check it here. A row
// longer than 159 characters is cut short.
void printRow(std::ostream& out, const char* name, double a, double b, double c, double d,
              const char* format) {
    char line[160];
    std::snprintf(line, sizeof line, format, name, a, b, c, d);
    out << line << '\n';
}

} // namespace

namespace {

// The formats of a row of figures, and of a row of differences, with
// `decimals` digits after the point (1 or 2).
const char* figuresFormat(int decimals) {
    return decimals > 1 ? "  %-10s %9.2f %9.2f %9.2f %9.2f" : "  %-10s %9.1f %9.1f %9.1f %9.1f";
}
const char* differencesFormat(int decimals) {
    return decimals > 1 ? "  %-10s %+9.2f %+9.2f %+9.2f %+9.2f"
                        : "  %-10s %+9.1f %+9.1f %+9.1f %+9.1f";
}

} // namespace

void printComparison(std::ostream& out, const std::string& title, const std::vector<double>& koma,
                     const std::vector<double>& bare, int decimals) {
    const Summary k = summarize(koma);
    const Summary b = summarize(bare);
    out << title << " (" << koma.size() << " koma, " << bare.size() << " bare)\n";
    out << "               median       p95       min       max\n";
    printRow(out, "koma", k.median, k.p95, k.min, k.max, figuresFormat(decimals));
    printRow(out, "bare", b.median, b.p95, b.min, b.max, figuresFormat(decimals));
    // Ratios divide the summaries, not paired samples, and keep two decimals whatever `decimals`
    // is: medians 120 and 80 give 1.50.
    printRow(out, "koma/bare", k.median / b.median, k.p95 / b.p95, k.min / b.min, k.max / b.max,
             "  %-10s %9.2f %9.2f %9.2f %9.2f");
    printRow(out, "koma-bare", k.median - b.median, k.p95 - b.p95, k.min - b.min, k.max - b.max,
             differencesFormat(decimals));
}

void printAlternatives(std::ostream& out, const std::string& title,
                       const std::vector<std::pair<std::string, std::vector<double>>>& rows,
                       const std::vector<double>& bare) {
    const Summary b = summarize(bare);
    out << title << '\n';
    out << "                      median       p95       min       max   median-bare  p95-bare\n";
    for (const auto& [name, samples] : rows) {
        const Summary s = summarize(samples);
        char line[200];
        std::snprintf(line, sizeof line, "  %-16s %9.2f %9.2f %9.2f %9.2f %+13.2f %+9.2f",
                      name.c_str(), s.median, s.p95, s.min, s.max, s.median - b.median,
                      s.p95 - b.p95);
        out << line << '\n';
    }
}

void printShare(std::ostream& out, const std::string& name, const std::vector<double>& share,
                const std::vector<double>& koma, const std::vector<double>& bare) {
    const Summary s = summarize(share);
    printRow(out, name.c_str(), s.median, s.p95, s.min, s.max, "  %-10s %9.1f %9.1f %9.1f %9.1f");
    char line[160];
    // With medians of 30 for the share, 120 for koma and 60 for bare, this prints 25 % and 50 %.
    std::snprintf(line, sizeof line, "  %s's median is %.0f %% of koma's and %.0f %% of bare's",
                  name.c_str(), 100 * s.median / summarize(koma).median,
                  100 * s.median / summarize(bare).median);
    out << line << '\n';
}
