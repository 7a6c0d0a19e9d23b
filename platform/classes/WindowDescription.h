// Window descriptions: a window's components and their properties, kept as
// text beside the window's class (Main.form) and read when the window is
// created.
#pragma once

#include <string>
#include <string_view>

class TComponent;

// Reads the text form of a window description into `root`, the window, by
// way of the binary component stream. A fault in the text or in what it
// names (an unknown class, property, value name or method, a missing field)
// raises EParserError or EReadError whose message begins with
// "<sourceName> line N".
void ReadWindowDescription(TComponent& root, std::string_view text, std::string_view sourceName);

// The text form of `root` as it stores itself now.
std::string WriteWindowDescription(TComponent& root);

// Makes `text`, the description of the window class `className`, known by
// `sourceName` (such as "Main.form"); the executable registers its embedded
// descriptions before it creates windows.
void RegisterWindowDescription(const std::string& className, std::string_view text,
                               const std::string& sourceName);
// Reads the description registered for the class of `root` into it; raises
// EReadError when none is.
void ReadRegisteredDescription(TComponent& root);
