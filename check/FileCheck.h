// Every file the viewer looks for: missing, found only under another case, a
// folder or unreadable, or named by the settings outside the catalogue folder.
#pragma once

class TCatalogue;
class TCheckReport;

void CheckFiles(const TCatalogue& catalogue, TCheckReport& report);
