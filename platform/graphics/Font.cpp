/*
 * Describes a font as a set of stored properties and reports changes to its owner. The setters
 * here ignore a value already held and otherwise store it and call changed, which passes the font
 * to OnChange. StaticClass ties the same getters and setters to property names, so values set
 * through it take the same path.
 */
#include "Font.h"

#include "ClassBuilder.h"

const TClass& TFont::StaticClass() {
    // The style names must stay in the order of TFontStyle.
    static const TClass fontClass =
        TClassBuilder<TFont>("TFont", TPersistent::StaticClass())
            .Integer("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET)
            .NamedInteger("Color", &TFont::Color, &TFont::SetColor, ColorNames(), clWindowText)
            .Integer("Height", &TFont::Height, &TFont::SetHeight)
            .String("Name", &TFont::Name, &TFont::SetName)
            .Set("Style", &TFont::Style, &TFont::SetStyle,
                 {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, TFontStyles{})
            .Build();
    return fontClass;
}

void TFont::SetName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    changed();
}

void TFont::SetHeight(int height) {
    if (height == height_)
        return;
    height_ = height;
    changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_)
        return;
    style_ = style;
    changed();
}

void TFont::Assign(const TPersistent& source) {
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    name_ = font->name_;
    height_ = font->height_;
    color_ = font->color_;
    style_ = font->style_;
    charset_ = font->charset_;
    // Notifies once, after all the fields are copied, so a handler never sees a half-copied font;
    // it does so even when nothing differs.
    changed();
}

std::string TFont::FamilyFor(const std::string& name) {
    // Compared in code page 932, the form in which names are held; a name with no substitute is
    // converted to UTF-8.
    if (name == "ＭＳ ゴシック"_sjis)
        return "IPAGothic";
    if (name == "ＭＳ Ｐゴシック"_sjis)
        return "IPAPGothic";
    if (name == "Arial")
        return "sans-serif";
    return toUtf8(name);
}

void TFont::changed() {
    // A font without a handler changes silently.
    if (OnChange)
        OnChange(this);
}
