// Conversions between the platform's types and Qt's, for the platform's own
// sources only.
#pragma once

#include "Colors.h"
#include "Control.h"
#include "Font.h"
#include "Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class TBitmap;

QColor toQColor(TColor color);
// Shift, Ctrl and Alt of Qt's modifiers.
TShiftState toShiftState(Qt::KeyboardModifiers modifiers);
QRect toQRect(const TRect& rect);
// The installed font that stands in for `font` (see TFont::FamilyFor), at its
// pixel height.
QFont toQFont(const TFont& font);
// Code page 932 to a QString; invalid bytes become U+FFFD, and a path formed
// from the executable's folder shows that folder's own name (DisplayText).
QString toQString(const std::string& ansi);
std::string fromQString(const QString& text);
// The bitmap as an image of its own size, top row first.
QImage toQImage(const TBitmap& bitmap);
// The bitmap as painting takes it, made at the first call and kept with the
// bitmap as its display form until its pixels change: for an 8-bit bitmap an
// indexed image (on the bitmap's own rows when they lie top first), for the
// others the image toQImage gives. A null image (not kept) when it cannot be
// allocated.
QImage displayImage(const TBitmap& bitmap);
// The part of the bitmap within `part`, as an image of that part's size, so
// that painting converts only what it shows.
QImage toQImage(const TBitmap& bitmap, const QRect& part);
// The pixels at the crossings of `columns` and `rows` (each within the
// bitmap): a sample of a bitmap too large to convert whole.
QImage toQImage(const TBitmap& bitmap, const std::vector<int>& columns,
                const std::vector<int>& rows);
// Each gives a null image for an empty bitmap or part, and when the image
// cannot be allocated.

// Fills `bitmap` with `image`, 24 bits a pixel.
void toBitmap(const QImage& image, TBitmap& bitmap);
