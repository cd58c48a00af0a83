#pragma once
// Fonts through fontconfig and pango: a FontFamily names a face (resolved the way fontconfig
// resolves it, so "Arial" draws with its metric twin), a Font adds an em size in a unit and the
// style bits (bold 1, italic 2, underline 4, strikeout 8). InstalledFontCollection lists the
// families fontconfig knows.

#include <string>
#include <vector>

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Graphics;

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

class FontCollection;

class FontFamily {
public:
    FontFamily() : status_(FontFamilyNotFound) {}
    // The family of that name. A name that fontconfig resolves only to its generic fallback face
    // gives a family whose status is FontFamilyNotFound (it still draws with the fallback).
    explicit FontFamily(const std::string& name, const FontCollection* collection = nullptr);

    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();

    FontFamily* Clone() const { return new FontFamily(*this); }
    Status GetFamilyName(std::string* name) const;
    const std::string& Name() const { return name_; }
    bool IsAvailable() const { return status_ == Ok; }
    bool IsStyleAvailable(int style) const;
    Status GetLastStatus() const { return status_; }

    // Design metrics on an em of 2048 units, from the face's ascent and descent.
    uint16_t GetEmHeight(int style) const;
    uint16_t GetCellAscent(int style) const;
    uint16_t GetCellDescent(int style) const;
    uint16_t GetLineSpacing(int style) const;

private:
    friend class FontCollection;
    std::string name_;
    Status status_ = Ok;
};

class FontCollection {
public:
    virtual ~FontCollection() = default;
    int GetFamilyCount() const;
    // Copies up to numSought families into families; numFound receives how many.
    Status GetFamilies(int numSought, FontFamily* families, int* numFound) const;
    // The family names, sorted, without duplicates.
    const std::vector<std::string>& Names() const;
    Status GetLastStatus() const { return Ok; }

protected:
    FontCollection() = default;
};

class InstalledFontCollection : public FontCollection {
public:
    InstalledFontCollection() = default;
};

class Font {
public:
    Font(const FontFamily* family, REAL emSize, int style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const std::string& familyName, REAL emSize, int style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* collection = nullptr);

    Font* Clone() const { return new Font(*this); }
    Status GetFamily(FontFamily* family) const;
    const FontFamily& Family() const { return family_; }
    REAL GetSize() const { return size_; }
    int GetStyle() const { return style_; }
    Unit GetUnit() const { return unit_; }
    bool IsAvailable() const { return status_ == Ok; }
    Status GetLastStatus() const { return status_; }
    // The line spacing in the unit of g's page, or in pixels at dpi.
    REAL GetHeight(const Graphics* g) const;
    REAL GetHeight(REAL dpi) const;

    // The em size in pixels at the given resolution (world units for UnitWorld and UnitPixel).
    double EmPixels(double dpi) const;

private:
    FontFamily family_;
    REAL size_ = 0;
    int style_ = FontStyleRegular;
    Unit unit_ = UnitPoint;
    Status status_ = Ok;
};

} // namespace vistrel::Gdiplus
