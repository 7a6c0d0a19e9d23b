// koma-make, the whole program, on the sample's source folder: as it is (its
// pictures GIFs already of their boxes' sizes), with every picture a PNG at
// twice its box's size (each one scaled and reduced to 256 colours), and with
// its opening a photograph of 8000 × 8000 as PNG (plain and interlaced),
// JPEG, WebP (lossy and lossless), BMP and GIF. Each run is a
// child process; its wall time is the iteration's time and its peak memory
// (ru_maxrss) the counter peak_MiB. And the manifest's reader on one table of
// many keys, whose time should grow with the keys' number, no faster.
//
//   make_bench [benchmark options]
#include "CubeGif.h"
#include "InterlacedPng.h"
#include "Toml.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path work = fs::temp_directory_path() / ("koma-make-bench-" + std::to_string(getpid()));

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of the sample's source with its pictures as PNGs at `scale` times
// their size.
fs::path pngSource(int scale) {
    const fs::path folder = work / ("png" + std::to_string(scale));
    fs::copy(KOMA_SAMPLE_SOURCE_DIR, folder, fs::copy_options::recursive);
    std::string toml = readFile(folder / "catalogue.toml");
    for (const auto& entry : fs::directory_iterator(folder / "pictures")) {
        const QImage image(QString::fromStdString(entry.path().string()));
        fs::path png = entry.path();
        png.replace_extension(".png");
        image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(QString::fromStdString(png.string()));
        fs::remove(entry.path());
    }
    for (std::size_t at; (at = toml.find(".gif\"")) != std::string::npos;)
        toml.replace(at, 4, ".png");
    writeFile(folder / "catalogue.toml", toml);
    return folder;
}

using TWriter = std::function<bool(const QImage&, const fs::path&)>;

// A writer by Qt's encoder for `format` (a WebP of quality 100 lossless).
TWriter qtWriter(const char* format, int quality = 90) {
    return [format, quality](const QImage& image, const fs::path& path) {
        return image.save(QString::fromStdString(path.string()), format, quality);
    };
}

bool writeInterlacedPng(const QImage& image, const fs::path& path) {
    writeFile(path, InterlacedPng(image));
    return fs::exists(path);
}

bool writeCubeGif(const QImage& image, const fs::path& path) {
    writeFile(path, CubeGif(image, false));
    return fs::exists(path);
}

// The sample's source with an opening of 8000 × 8000 named `name`.
fs::path hugeOpening(const std::string& name, const TWriter& write) {
    const fs::path folder = work / ("huge-" + name);
    fs::copy(KOMA_SAMPLE_SOURCE_DIR, folder, fs::copy_options::recursive);
    QImage photo(8000, 8000, QImage::Format_RGB888);
    std::mt19937 random(1);
    for (unsigned y = 0; y < 8000; ++y) {
        uchar* row = photo.scanLine(static_cast<int>(y));
        for (unsigned x = 0; x < 8000; ++x) {
            row[x * 3] = static_cast<uchar>(x / 32 + random() % 8);
            row[x * 3 + 1] = static_cast<uchar>(y / 32 + random() % 8);
            row[x * 3 + 2] = static_cast<uchar>((x + y) / 64);
        }
    }
    if (!write(photo, folder / name))
        throw std::runtime_error("cannot write the photograph");
    std::string toml = readFile(folder / "catalogue.toml");
    toml.replace(toml.find("pictures/Shl00.gif"), 18, name);
    writeFile(folder / "catalogue.toml", toml);
    return folder;
}

void runMake(benchmark::State& state, const fs::path& source) {
    const fs::path out = work / "out";
    long peakKiB = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
                _exit(127);
            execl(KOMA_MAKE, KOMA_MAKE, source.c_str(), out.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            state.SkipWithError("koma-make failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}

// A table of `state.range(0)` keys, each its own.
void readManyKeys(benchmark::State& state) {
    std::string toml = "[t]\n";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        toml += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseToml(toml));
    state.SetComplexityN(state.range(0));
}

} // namespace

int main(int argc, char** argv) {
    fs::create_directories(work);
    const fs::path sample = KOMA_SAMPLE_SOURCE_DIR;
    const fs::path png = work / "png2";
    // The 8000 × 8000 openings, by their benchmarks' names.
    const std::vector<std::tuple<std::string, std::string, TWriter>> openings = {
        {"OpeningPng8000x8000", "opening.png", qtWriter("png")},
        {"OpeningInterlacedPng8000x8000", "opening-interlaced.png", writeInterlacedPng},
        {"OpeningJpeg8000x8000", "opening.jpg", qtWriter("jpg")},
        {"OpeningWebp8000x8000", "opening.webp", qtWriter("webp")},
        {"OpeningLosslessWebp8000x8000", "opening-lossless.webp", qtWriter("webp", 100)},
        {"OpeningBmp8000x8000", "opening.bmp", qtWriter("bmp")},
        {"OpeningGif8000x8000", "opening-big.gif", writeCubeGif},
    };
    // The pictures are drawn in a child of their own: a child of this process
    // starts with its memory, which would count in the peak of koma-make.
    const pid_t painter = fork();
    if (painter == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        int qtArgc = 1;
        QGuiApplication application(qtArgc, argv);
        pngSource(2);
        for (const auto& [benchmark, name, write] : openings)
            hugeOpening(name, write);
        _exit(0);
    }
    int painted = 0;
    waitpid(painter, &painted, 0);
    if (!WIFEXITED(painted) || WEXITSTATUS(painted) != 0)
        throw std::runtime_error("cannot draw the benchmark's pictures");
    benchmark::RegisterBenchmark("Toml/KeysInOneTable", readManyKeys)
        ->RangeMultiplier(10)
        ->Range(1000, 100000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity();
    benchmark::RegisterBenchmark("KomaMake/SampleAsItIs",
                                 [&](benchmark::State& state) { runMake(state, sample); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KomaMake/SampleAsPngsAtTwiceTheSize",
                                 [&](benchmark::State& state) { runMake(state, png); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const auto& opening : openings) {
        const fs::path folder = work / ("huge-" + std::get<1>(opening));
        benchmark::RegisterBenchmark(("KomaMake/" + std::get<0>(opening)).c_str(),
                                     [folder](benchmark::State& state) { runMake(state, folder); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(work);
    return 0;
}
