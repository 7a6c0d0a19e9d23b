// A program run as a child process by the tests that start the real programs
// (the viewer's runner, the checker), on Linux or, through Wine, the Windows
// build's.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// What one run of a child gave.
struct ChildRun {
    std::string out, err;
    bool hung = false;      // killed at the deadline
    int status = 0;         // wait status
    long peakKilobytes = 0; // the child's peak resident memory
};

// Runs `arguments` (the program, found on the PATH, and its arguments) on
// Qt's offscreen platform, collecting its standard output and error until it
// ends or `deadline` passes; then it is killed and the run counts as hung.
// Throws std::runtime_error when it cannot be started.
ChildRun RunChild(std::vector<std::string> arguments, std::chrono::seconds deadline);

// The Windows program that the environment variable `variable` names, when it
// names one: the tests then run it under Wine in place of the Linux one.
const char* WindowsProgram(const char* variable);

// `path` of this file system as a Windows program under Wine is given it and
// names it: on drive Z:, with "\" separators.
std::string WindowsPath(std::string path);

// `text`'s lines, each without its line break, LF or CR LF (a Windows
// program's).
std::vector<std::string> Lines(const std::string& text);
