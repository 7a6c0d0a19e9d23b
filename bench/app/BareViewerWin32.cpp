// The yardstick for koma.exe's start-up, page flip and memory: the least a
// Win32 program does to show GIF pictures the way koma's windows show them,
// as bare_viewer does with Qt on Linux. One window with a caption whose
// client area is 600 x 420, centred on the screen with its frame as koma
// centres its windows (or with its client area's top-left corner at X,Y),
// black, with the first GIF drawn at its own size at (LEFT, 0), LEFT being
// the last --left before it (0 when none). Every release of a mouse button
// decodes the next GIF of the list afresh with giflib (nothing is kept
// decoded, as koma reloads a page at each flip) into an 8-bit DIB, and
// repaints the old picture's place and the new one's with StretchDIBits.
//
//   bare_viewer.exe [--at X,Y] [[--left LEFT] GIF...]...
//
// Ends with status 2 on a wrong command line and 1 when a picture cannot be
// decoded, saying so on the standard error.
#include "Win32Window.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <gif_lib.h>
#include <io.h>
#include <optional>
#include <shellapi.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// A decoded GIF: its first image on the logical screen, as 8-bit rows
// bottom-up, padded to 4 bytes, with its colour table.
struct Dib {
    struct Header {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    std::vector<BYTE> bits;

    int width() const { return info.header.biWidth; }
    int height() const { return info.header.biHeight; }
};

[[noreturn]] void fail(const std::wstring& path) {
    std::fprintf(stderr, "bare_viewer: %ls: no picture\n", path.c_str());
    std::exit(1);
}

Dib decode(const std::wstring& path) {
    const int file = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
    if (file < 0)
        fail(path);
    int error = 0;
    GifFileType* gif = DGifOpenFileHandle(file, &error); // closes the file when it fails
    if (!gif)
        fail(path);
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1 || gif->SWidth < 1 || gif->SHeight < 1) {
        DGifCloseFile(gif, &error);
        fail(path);
    }
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* colors =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!colors) {
        DGifCloseFile(gif, &error);
        fail(path);
    }

    Dib dib;
    dib.info.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.info.header.biWidth = gif->SWidth;
    dib.info.header.biHeight = gif->SHeight;
    dib.info.header.biPlanes = 1;
    dib.info.header.biBitCount = 8;
    dib.info.header.biCompression = BI_RGB;
    dib.info.header.biClrUsed = static_cast<DWORD>(colors->ColorCount);
    for (int i = 0; i < colors->ColorCount; ++i)
        dib.info.colors[i] = {colors->Colors[i].Blue, colors->Colors[i].Green,
                              colors->Colors[i].Red, 0};
    const auto stride = static_cast<std::size_t>((gif->SWidth + 3) & ~3);
    const auto background = static_cast<BYTE>(gif->SBackGroundColor);
    dib.bits.assign(stride * static_cast<std::size_t>(gif->SHeight), background);
    const GifImageDesc& frame = image.ImageDesc;
    for (int y = 0; y < frame.Height; ++y) {
        const int row = frame.Top + y;
        if (row < 0 || row >= gif->SHeight)
            continue;
        BYTE* target = dib.bits.data() + stride * static_cast<std::size_t>(gif->SHeight - 1 - row);
        for (int x = 0; x < frame.Width; ++x) {
            const int column = frame.Left + x;
            if (column >= 0 && column < gif->SWidth)
                target[column] = image.RasterBits[y * frame.Width + x];
        }
    }
    DGifCloseFile(gif, &error);
    return dib;
}

// A GIF and the column its left edge is drawn at.
struct Shown {
    std::wstring path;
    int left = 0;
};

struct Viewer {
    std::vector<Shown> pictures;
    std::size_t shown = 0;
    Dib dib;

    RECT pictureArea() const {
        const int left = pictures[shown].left;
        return {left, 0, left + dib.width(), dib.height()};
    }
};

Viewer* viewer = nullptr;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        const Dib& dib = viewer->dib;
        StretchDIBits(dc, viewer->pictures[viewer->shown].left, 0, dib.width(), dib.height(), 0, 0,
                      dib.width(), dib.height(), dib.bits.data(),
                      reinterpret_cast<const BITMAPINFO*>(&dib.info), DIB_RGB_COLORS, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        RECT area = viewer->pictureArea();
        viewer->shown = (viewer->shown + 1) % viewer->pictures.size();
        viewer->dib = decode(viewer->pictures[viewer->shown].path);
        const RECT after = viewer->pictureArea();
        UnionRect(&area, &area, &after);
        InvalidateRect(window, &area, TRUE);
        UpdateWindow(window);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int left = 0;
    std::optional<POINT> at;
    std::vector<Shown> pictures;
    for (int i = 1; argv && i < argc; ++i) {
        const std::wstring argument = argv[i];
        int x = 0;
        int y = 0;
        if (argument == L"--left" && i + 1 < argc)
            left = _wtoi(argv[++i]);
        else if (argument == L"--at" && i + 1 < argc &&
                 std::swscanf(argv[++i], L"%d,%d", &x, &y) == 2)
            at = POINT{x, y};
        else
            pictures.push_back({argument, left});
    }
    LocalFree(argv);
    if (pictures.empty()) {
        std::fprintf(stderr, "usage: bare_viewer [--at X,Y] [[--left LEFT] GIF...]...\n");
        return 2;
    }
    Viewer state{std::move(pictures), 0, {}};
    state.dib = decode(state.pictures.front().path);
    viewer = &state;
    return runWindow(instance, L"bare_viewer", windowProcedure,
                     static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), at, show);
}
