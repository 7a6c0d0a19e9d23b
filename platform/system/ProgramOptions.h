// The two options every program of Koma answers before anything else starts,
// with no window system and no settings read: --version and --help.
#pragma once

#include <string_view>

// When `argument` is --version, prints `nameAndVersion` ("koma 0.1") on a
// line of its own; when it is --help, prints `help`; both on the standard
// output. Says whether it answered, after which the program ends with success.
bool AnswerVersionOrHelp(std::string_view argument, const char* nameAndVersion, const char* help);
