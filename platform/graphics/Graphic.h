// TGraphic: a picture of some kind (a bitmap, an icon) that saves itself to a
// stream and loads itself from one, and tells whoever holds it when it
// changes.
#pragma once

#include "Event.h"
#include "Exception.h"
#include "Persistent.h"

class TStream;

// Bytes that are no picture of the kind asked for.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class TGraphic : public TPersistent {
public:
    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Writes the graphic's file (nothing for an empty graphic).
    virtual void SaveToStream(TStream& stream) const = 0;
    // Reads a file from the stream's position to its end. No bytes at all give
    // an empty graphic; bytes that are no such file raise EInvalidGraphic and
    // leave the graphic as it was.
    virtual void LoadFromStream(TStream& stream) = 0;

    // Tells OnChange that the graphic changed; whoever alters the content (a
    // painter writing pixels) calls it too.
    void Changed() {
        if (OnChange)
            OnChange(this);
    }

    TNotifyEvent OnChange;
};
