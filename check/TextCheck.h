// Every text the viewer shows: over the text box's limit, not Shift-JIS
// (where), written in UTF-8, characters that only Windows' Shift-JIS has, and
// a story longer than its box shows.
#pragma once

class TCatalogue;
class TCheckReport;

void CheckTexts(const TCatalogue& catalogue, TCheckReport& report);
