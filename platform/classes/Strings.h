// TStrings: a list of text lines (code page 932). TStringList keeps them in
// memory; a text box gives its own lines. Stored in window descriptions as the
// list value "Strings" ("Lines.Strings = ('one' 'two')").
#pragma once

#include "Persistent.h"

#include <string>
#include <vector>

class TStrings : public TPersistent {
public:
    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    virtual int Count() const = 0;
    // No lines; a list that lays its lines out knows this without doing so.
    virtual bool Empty() const { return Count() == 0; }
    virtual std::string Get(int index) const = 0;
    virtual void Clear() = 0;
    // Replaces the lines by those of `text`, broken at CR LF, lone CR and
    // lone LF; a final line break adds no empty line.
    virtual void SetText(const std::string& text) = 0;
    // The lines, each followed by CR LF.
    std::string Text() const;

    // Reads the file (code page 932) as the text; EFOpenError when it cannot
    // be opened. Of a file larger than MaxTextSize() only one byte more is
    // read, and SetText refuses that, so a huge file costs nothing to refuse.
    void LoadFromFile(const std::string& fileName);
    // The largest text SetText takes; SetText refuses a larger one with an
    // error. Unlimited here.
    virtual std::size_t MaxTextSize() const;

    void Assign(const TPersistent& source) override;
    void DefineProperties(TFiler& filer) override;

    // The lines of `text` by the rules of SetText.
    static std::vector<std::string> SplitLines(const std::string& text);
};

class TStringList : public TStrings {
public:
    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    int Count() const override { return static_cast<int>(lines_.size()); }
    std::string Get(int index) const override { return lines_.at(static_cast<std::size_t>(index)); }
    void Clear() override { lines_.clear(); }
    void SetText(const std::string& text) override { lines_ = SplitLines(text); }

private:
    std::vector<std::string> lines_;
};
