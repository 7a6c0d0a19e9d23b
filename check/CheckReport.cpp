/*
 * Collects findings in the order they are added and turns them into counts, an exit code, a text
 * or JSON. Both outputs walk the same list and take their totals from Count, so they cannot
 * disagree. Nothing is sorted or merged, and reading changes nothing, so a report can be printed,
 * extended and printed again.
 */
#include "CheckReport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each severity's name in the JSON output and its word in the report, in
// the order of TSeverity.
struct SeverityNames {
    const char* Json;
    const char* Japanese;
};
constexpr SeverityNames severityNames[] = {
    {"note", "注記"}, {"warning", "警告"}, {"error", "エラー"}};

// The enum's value is the index: Error is 2 and picks the third row. A severity without a row
// would read past the table.
const char* severityName(TSeverity severity) {
    return severityNames[static_cast<int>(severity)].Json;
}

const char* severityWord(TSeverity severity) {
    return severityNames[static_cast<int>(severity)].Japanese;
}

// A JSON string: quotes, backslashes and control characters escaped, the
// rest (UTF-8) as it is.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: bytes of UTF-8 text above 0x7F are negative
            // there and would be taken for control characters. Byte 0x1B becomes a backslash and
            // u001b, six characters and a terminator, which fit in the eight.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Places count from 1, so 0 stands for unknown and becomes null, without quotes.
std::string jsonNumber(int value) {
    return value > 0 ? std::to_string(value) : "null";
}

} // namespace

void TCheckReport::Add(TFinding finding) {
    findings_.push_back(std::move(finding));
}

int TCheckReport::Count(TSeverity severity) const {
    return static_cast<int>(
        std::count_if(findings_.begin(), findings_.end(),
                      [&](const TFinding& f) { return f.Severity == severity; }));
}

int TCheckReport::ExitCode() const {
    if (Count(TSeverity::Error) > 0)
        return 2;
    return Count(TSeverity::Warning) > 0 ? 1 : 0;
}

std::string TCheckReport::Text() const {
    std::string out;
    for (const TFinding& finding : findings_) {
        std::string place = finding.File.empty() ? "(カタログ)" : finding.File;
        if (finding.Line > 0)
            place += ":" + std::to_string(finding.Line);
        if (finding.Line > 0 && finding.Column > 0)
            place += ":" + std::to_string(finding.Column);
        out += place + ": " + severityWord(finding.Severity) + ": " + finding.Message + " [" +
               finding.Kind + "]\n";
    }
    out += "エラー " + std::to_string(Count(TSeverity::Error)) + " 件、警告 " +
           std::to_string(Count(TSeverity::Warning)) + " 件、注記 " +
           std::to_string(Count(TSeverity::Note)) + " 件\n";
    return out;
}

std::string TCheckReport::Json() const {
    std::string out = "{\n  \"findings\": [";
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const TFinding& f = findings_[i];
        // The comma goes before every finding but the first, since JSON allows none after the
        // last.
        out += std::string(i == 0 ? "\n" : ",\n") + "    {\"severity\": \"" +
               severityName(f.Severity) + "\", \"kind\": " + jsonString(f.Kind) +
               ", \"file\": " + jsonString(f.File) + ", \"line\": " + jsonNumber(f.Line) +
               ", \"column\": " + jsonNumber(f.Line > 0 ? f.Column : 0) +
               ", \"message\": " + jsonString(f.Message) + "}";
    }
    // With no findings the bracket closes at once, giving [] on one line.
    out += findings_.empty() ? "],\n" : "\n  ],\n";
    out += "  \"errors\": " + std::to_string(Count(TSeverity::Error)) + ",\n";
    out += "  \"warnings\": " + std::to_string(Count(TSeverity::Warning)) + ",\n";
    out += "  \"notes\": " + std::to_string(Count(TSeverity::Note)) + "\n}\n";
    return out;
}
