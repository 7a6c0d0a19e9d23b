/*
 * Starts the viewer on the folder once and hands that one catalogue and one report to the four
 * checks in turn, so findings stand in call order, after any start-up messages.
 */
#include "CatalogueCheck.h"

#include "Catalogue.h"
#include "FileCheck.h"
#include "PictureCheck.h"
#include "SettingsCheck.h"
#include "TextCheck.h"

TCheckReport CheckCatalogue(const std::string& folder, const std::string& exeName) {
    TCheckReport report;
    const TCatalogue catalogue(folder, exeName);
    for (const std::string& box : catalogue.StartupBoxes())
        report.Add({TSeverity::Error, "startup.box", "", 0, 0,
                    "起動時にメッセージが表示されます: " + box});
    CheckSettings(catalogue, report);
    CheckFiles(catalogue, report);
    CheckPictures(catalogue, report);
    CheckTexts(catalogue, report);
    return report;
}
