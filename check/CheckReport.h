// What koma-check found in a catalogue: each finding with its file and place
// where it has one, how bad it is, and a sentence in Japanese; the report as
// text for a person or JSON for a tool, and the exit code a release gate
// takes.
#pragma once

#include <string>
#include <vector>

enum class TSeverity {
    Note,    // worth knowing
    Warning, // it works, but is probably not meant
    Error,   // the reader will miss something
};

struct TFinding {
    TSeverity Severity = TSeverity::Note;
    std::string Kind;    // a stable name for tools, such as "settings.unknown-key"
    std::string File;    // relative to the catalogue folder, "/" between names; "" for none
    int Line = 0;        // 1-based; 0 when the finding has none
    int Column = 0;      // 1-based, in characters; 0 when the finding has none
    std::string Message; // UTF-8

    bool operator==(const TFinding&) const = default;
};

class TCheckReport {
public:
    void Add(TFinding finding);
    const std::vector<TFinding>& Findings() const { return findings_; }
    int Count(TSeverity severity) const;

    // 0 when clean (notes at most), 1 with warnings only, 2 with errors.
    int ExitCode() const;
    // One line a finding, "file:line:column: severity: message [kind]", the
    // place as far as it is known, then a line of totals.
    std::string Text() const;
    // {"findings": [{"severity", "kind", "file", "line", "column",
    // "message"}...], "errors": n, "warnings": n, "notes": n}; line and column
    // are null when unknown, the severity "error", "warning" or "note".
    std::string Json() const;

private:
    std::vector<TFinding> findings_;
};
