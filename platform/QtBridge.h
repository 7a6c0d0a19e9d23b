// Conversions between the platform's types and Qt's, for the platform's own
// sources only.
#pragma once

#include "Colors.h"
#include "Types.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>

class TBitmap;

QColor toQColor(TColor color);
QRect toQRect(const TRect& rect);
// Code page 932 to a QString; invalid bytes become U+FFFD, and a path formed
// from the executable's folder shows that folder's own name (DisplayText).
QString toQString(const std::string& ansi);
std::string fromQString(const QString& text);
// The bitmap as an image of its own size, top row first.
QImage toQImage(const TBitmap& bitmap);
