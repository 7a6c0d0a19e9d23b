// The figures the benchmark prints: median, 95th percentile, minimum and
// maximum of each program's samples, their ratio and their difference.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct Summary {
    double median = 0;
    double p95 = 0; // nearest rank: the smallest sample with 95 % at or below it
    double min = 0;
    double max = 0;
};

// Needs at least one sample.
Summary summarize(std::vector<double> samples);

// A table of koma's figures beside the bare program's, then koma/bare and
// koma - bare for each column, under `title`, with `decimals` digits after
// the point (1 or 2).
void printComparison(std::ostream& out, const std::string& title, const std::vector<double>& koma,
                     const std::vector<double>& bare, int decimals = 1);

// Under `title`, one row for each of the bare program's alternatives: its
// name, its figures, and how far its median and 95th percentile are from the
// bare program's.
void printAlternatives(std::ostream& out, const std::string& title,
                       const std::vector<std::pair<std::string, std::vector<double>>>& rows,
                       const std::vector<double>& bare);

// One more row under a comparison: `name`'s figures, then what its median is
// of koma's and of the bare program's, in per cent.
void printShare(std::ostream& out, const std::string& name, const std::vector<double>& share,
                const std::vector<double>& koma, const std::vector<double>& bare);
