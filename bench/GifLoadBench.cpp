// Loading a GIF through TTechPanel::SetGifFileName (the file read, the first
// image decoded, the panel's picture set) beside giflib's own decode of the
// same file (DGifSlurp) in the same run: a 296 × 420 page, a 600 × 420 screen,
// both 256 colours, and a 100-frame animation of 296 × 420 frames, of which
// the panel decodes only the first.
#include "Application.h"
#include "ComponentClasses.h"
#include "GifWriter.h"
#include "TechPnl.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gif_lib.h>
#include <string>
#include <vector>

namespace {

// A picture with the texture of a drawn page: soft shading, lines and
// flat areas, in 256 colours; `frame` shifts it for animations.
std::string pageGif(int width, int height, int frames) {
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < 256; ++i)
        picture.globalColors.push_back({static_cast<std::uint8_t>(i),
                                        static_cast<std::uint8_t>((i * 3) % 256),
                                        static_cast<std::uint8_t>(255 - i)});
    for (int frame = 0; frame < frames; ++frame) {
        GifFrame& image = picture.frames.emplace_back();
        image.width = width;
        image.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool line = (x + frame) % 37 == 0 || (y + 2 * frame) % 53 == 0;
                const int shade =
                    static_cast<int>(96 + 60 * std::sin((x + frame) * 0.05) * std::cos(y * 0.04));
                image.pixels.push_back(static_cast<std::uint8_t>(
                    line ? 0 : (shade / 8) * 8 + ((x / 40 + y / 60) % 2)));
            }
    }
    return writeGif(picture);
}

struct Files {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "koma-gif-bench";
    std::vector<std::string> paths;
    Files() {
        std::filesystem::create_directories(folder);
        const struct {
            const char* name;
            int width, height, frames;
        } samples[] = {
            {"page.gif", 296, 420, 1}, {"screen.gif", 600, 420, 1}, {"anim.gif", 296, 420, 100}};
        for (const auto& sample : samples) {
            const auto path = folder / sample.name;
            const std::string bytes = pageGif(sample.width, sample.height, sample.frames);
            FILE* file = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            paths.push_back(path.string());
        }
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

const Files& files() {
    static const Files made;
    return made;
}

TApplication& application() {
    static TApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* created = new TApplication();
        created->Initialize();
        RegisterComponentClasses();
        return created;
    }();
    return *app;
}

// Argument: 0 the page, 1 the screen, 2 the animation.
void BM_PanelGifFileName(benchmark::State& state) {
    TTechPanel panel(&application());
    panel.SetAutoSize(true);
    const std::string& path = files().paths[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        panel.SetGifFileName(path);
        benchmark::DoNotOptimize(panel.Picture().Graphic());
    }
    state.counters["width"] = panel.Width();
}

void BM_DGifSlurp(benchmark::State& state) {
    const std::string& path = files().paths[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages);
        DGifCloseFile(gif, &error);
    }
}

BENCHMARK(BM_PanelGifFileName)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DGifSlurp)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
