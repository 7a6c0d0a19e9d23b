// Every picture the viewer shows: not a GIF, cut short or undecodable (the
// reader sees nothing), its first image's size against the box it fills,
// animated (only the first image shows), a transparent colour (its table
// colour shows instead).
#pragma once

class TCatalogue;
class TCheckReport;

void CheckPictures(const TCatalogue& catalogue, TCheckReport& report);
