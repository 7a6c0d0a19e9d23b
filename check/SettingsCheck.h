// The settings file of a catalogue: missing, not Shift-JIS, hidden by a byte
// order mark, unknown sections and keys, values that fall back to their
// default, a comic count out of range, thumbnails off the screen or on top of
// each other, quotes the read removes, keys the viewer never uses.
#pragma once

class TCatalogue;
class TCheckReport;

void CheckSettings(const TCatalogue& catalogue, TCheckReport& report);
