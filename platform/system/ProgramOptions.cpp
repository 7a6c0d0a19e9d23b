/*
 * Matches one argument against two options and sends the answer through PrintText to
 * writeNativeText.
 */
#include "ProgramOptions.h"

#include "NativeSystem.h"

#include <string>

void PrintText(std::FILE* stream, std::string_view text) {
    writeNativeText(stream, text);
}

// The match is exact and case-sensitive: "--Version" prints nothing and gives false.
bool AnswerVersionOrHelp(std::string_view argument, const char* nameAndVersion, const char* help) {
    if (argument == "--version")
        PrintText(stdout, std::string(nameAndVersion) + "\n");
    else if (argument == "--help")
        PrintText(stdout, help);
    else
        return false;
    return true;
}
