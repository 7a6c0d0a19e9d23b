/*
 * Judges each distinct picture the viewer looks for by the facts InspectGif draws from its leading
 * bytes. CheckPictures walks the catalogue's list, reads each path once and hands the bytes, with
 * the box the picture fills, to checkPicture, which adds its findings to the shared report. A
 * picture whose first image cannot be decoded gets one error and no more; one that decodes can
 * gather several milder findings.
 */
#include "PictureCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "FileSystem.h"
#include "GifLoader.h"

#include <set>
#include <string>

namespace {

std::string number(int value) {
    return std::to_string(value);
}

std::string size(int width, int height) {
    return number(width) + " × " + number(height);
}

void checkPicture(const std::string& name, const std::string& bytes, const TRect& box,
                  TCheckReport& report) {
    const auto add = [&](TSeverity severity, const char* kind, const std::string& message) {
        report.Add({severity, kind, name, 0, 0, message});
    };
    const GifFacts gif = InspectGif(bytes);
    if (!gif.FirstImageDecodes) {
        // A GIF cut short, even within its header, is told as such.
        if (gif.CutShort)
            add(TSeverity::Error, "picture.cut-short",
                "最初の画像が終わる前にファイルが終わっています。読者には何も表示されません");
        else if (!gif.IsGif)
            add(TSeverity::Error, "picture.not-gif",
                "GIF ではありません。読者には何も表示されません");
        else
            add(TSeverity::Error, "picture.undecodable",
                "最初の画像（" + size(gif.Width, gif.Height) +
                    "）を読み出せません。読者には何も表示されません");
        return;
    }
    // A box of no size (a thumbnail's, from the settings) is told of with its key.
    if (box.Width() > 0 && box.Height() > 0) {
        // One excess side is enough for "larger", and it rules out "smaller": a 320 × 150 picture
        // in a 300 × 200 box is told of only as larger.
        if (gif.Width > box.Width() || gif.Height > box.Height())
            add(TSeverity::Warning, "picture.larger",
                "画像（" + size(gif.Width, gif.Height) + "）が枠（" +
                    size(box.Width(), box.Height()) + "）より大きく、はみ出した部分は切れます");
        else if (gif.Width < box.Width() || gif.Height < box.Height())
            add(TSeverity::Warning, "picture.smaller",
                "画像（" + size(gif.Width, gif.Height) + "）が枠（" +
                    size(box.Width(), box.Height()) + "）より小さく、残りには背景の黒が見えます");
    }
    if (gif.ImageCount > 1)
        add(TSeverity::Warning, "picture.animated",
            "アニメーション GIF です（" + number(gif.ImageCount) +
                " 枚）。最初の画像だけが表示されます");
    // Tests that an index is present, not its value, so colour 0 counts too.
    if (gif.TransparentIndex)
        add(TSeverity::Note, "picture.transparent",
            "透明色（番号 " + number(*gif.TransparentIndex) +
                "）が指定されていますが、透過されずにその色が表示されます");
}

} // namespace

void CheckPictures(const TCatalogue& catalogue, TCheckReport& report) {
    std::set<std::string> checked;
    for (const TLookedFor& file : catalogue.LookedFor()) {
        // The kind is tested first, so a text's path never enters the set.
        if (file.What != TLookedFor::Picture || !checked.insert(file.Path).second)
            continue;
        // Only as much as the viewer's loader reads.
        const FileContents contents = ReadFileHead(file.Path, GifReadLimit);
        // Files that cannot be read are passed over here, since CheckFiles reports them.
        if (contents.Status == FileStatus::Read)
            checkPicture(catalogue.Name(file.Path), contents.Bytes, file.Box, report);
    }
}
