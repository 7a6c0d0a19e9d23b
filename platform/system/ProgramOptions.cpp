/*
 * Answers --version and --help by exact match; puts adds a newline, fputs writes the help
 * unchanged.
 */
#include "ProgramOptions.h"

#include <cstdio>

bool AnswerVersionOrHelp(std::string_view argument, const char* nameAndVersion, const char* help) {
    if (argument == "--version")
        std::puts(nameAndVersion);
    else if (argument == "--help")
        std::fputs(help, stdout);
    else
        return false;
    return true;
}
