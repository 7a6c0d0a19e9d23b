// What every program of Koma does with its command line and its output: the
// two options it answers before anything else starts, with no window system
// and no settings read (--version and --help), and its text written out.
#pragma once

#include <cstdio>
#include <string_view>

// Writes the UTF-8 `text` to `stream` (the standard output or error) as it
// is, bytes for a file or a pipe. A Windows console is given its characters
// instead: it would read the bytes in its own code page (932 or 437), not as
// UTF-8.
void PrintText(std::FILE* stream, std::string_view text);

// When `argument` is --version, prints `nameAndVersion` ("koma 0.1") on a
// line of its own; when it is --help, prints `help`; both on the standard
// output, by PrintText. Says whether it answered, after which the program
// ends with success.
bool AnswerVersionOrHelp(std::string_view argument, const char* nameAndVersion, const char* help);
