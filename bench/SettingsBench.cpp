// Start-up reads every setting through TIniGT. The profile read keeps the text
// of a settled file between reads and reads a file that has just changed
// afresh each time. These benchmarks show what both cost for a full catalogue
// of six comics, and how the parse scales with the file's size.
#include "IniGT.h"
#include "Profile.h"
#include "SysUtils.h"
#include "SystemPaths.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string catalogueText() {
    std::string text =
        "[Application]\r\nTitle=サンプル漫画カタログ\r\nMaxComicNum=6\r\n[FileName]\r\n";
    for (int n = 1; n <= 6; ++n)
        text += Format("Data%d=Data%.02d.txt\r\nStory%d=Story%.02d.txt\r\nBuy%d=Buy%.02d.txt\r\n",
                       n, n, n, n, n, n);
    text += "[Size]\r\nWidth=96\r\nHeight=134\r\n[Position]\r\n";
    for (int n = 1; n <= 6; ++n)
        text += Format("Comic%d_X=%d\r\nComic%d_Y=%d\r\n", n, 45 + 100 * (n - 1), n, 45);
    return text;
}

// Every read that start-up makes: title, comic count, three file names per
// comic, thumbnail size and two coordinates per comic. Argument 1: the file
// counts as settled (its text is kept, as for a publisher's Koma.ini);
// 0: it has just been written (each read opens it).
void BM_StartUpReads(benchmark::State& state) {
    // A clock far after the file's change, or at 1970, long before it.
    const std::int64_t now = state.range(0) ? std::int64_t{1} << 62 : 0;
    const ScopedProfileClock clock([now] { return now; });
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "koma-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Koma.ini", std::ios::binary) << catalogueText();
    const ScopedExeName exe((folder / "koma").string());
    TIniGT ini(nullptr);
    ini.BeginLoading();
    ini.Loaded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.ReadString("Application", "Title", "タイトル"));
        int count = ini.ReadInteger("Application", "MaxComicNum", 6);
        for (int n = 1; n <= count; ++n) {
            benchmark::DoNotOptimize(ini.ReadString("FileName", Format("Data%d", n), "Data1.txt"));
            benchmark::DoNotOptimize(
                ini.ReadString("FileName", Format("Story%d", n), "Story1.txt"));
            benchmark::DoNotOptimize(ini.ReadString("FileName", Format("Buy%d", n), "Story1.txt"));
            benchmark::DoNotOptimize(ini.ReadInteger("Position", Format("Comic%d_X", n), 45));
            benchmark::DoNotOptimize(ini.ReadInteger("Position", Format("Comic%d_Y", n), 45));
        }
        benchmark::DoNotOptimize(ini.ReadInteger("Size", "Width", 96));
        benchmark::DoNotOptimize(ini.ReadInteger("Size", "Height", 134));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartUpReads)->Arg(0)->Arg(1);

// The parse alone, for a key in the last of many sections.
void BM_FindInLargeText(benchmark::State& state) {
    std::string text;
    for (int section = 0; section < state.range(0); ++section) {
        text += Format("[Section%d]\r\n", section);
        for (int key = 0; key < 10; ++key)
            text += Format("Key%d=value of some length %d\r\n", key, key);
    }
    const std::string last = Format("Section%d", static_cast<int>(state.range(0) - 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindProfileString(text, last, "Key9"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindInLargeText)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
