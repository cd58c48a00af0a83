#pragma once
// Bitmap pictures: a raster picture drawn onto the frame's parallelogram, so that it follows sizing
// and turning, with a transparent colour key and the fill's alpha as its opacity. CImageObj loads
// its picture from a file or a pasted bitmap; CCharObj renders one character of a symbol font.
// The picture's block is archived as it was read: a block that does not decode draws nothing but is
// kept and written back unchanged.

#include "platform/gfx/bitmap.h"
#include "shapes/extend_obj.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDdbObj : public CExtendObj {
    DECLARE_SERIAL(CDdbObj)

public:
    CDdbObj();
    CDdbObj(CPoint p1, CPoint p2);
    ~CDdbObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void DrawBody(CDC* ctx) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void RefreshBounds() override;

    // The picture; null when the shape has none. Replacing it drops the block kept from an archive.
    Gdiplus::Bitmap* GetBitmap() const { return Picture.get(); }
    void SetPicture(std::unique_ptr<Gdiplus::Bitmap> picture);
    // Mirrors the picture in place (its size stays); the block kept from an archive goes with the
    // old pixels, so archives and undo steps hold the mirrored picture.
    void FlipPicture(Gdiplus::RotateFlipType type);
    // The block written for the picture: the one read, else the picture encoded as a BMP file.
    std::vector<uint8_t> EncodedPicture() const;

    // Pixels of exactly this colour are not drawn.
    Gdiplus::ARGB ColorKey = 0xFFFFFEFD;

protected:
    // Draws the picture onto handles 0, 2 and 6 moved by (dx, dy); opacity from the fill's alpha.
    void DrawPicture(CDC* ctx, float dx, float dy, bool withOpacity) const;

    std::unique_ptr<Gdiplus::Bitmap> Picture;
    // The picture's block as read from an archive, kept until the picture is replaced.
    std::vector<uint8_t> ReadBlock;
};

class CImageObj : public CDdbObj {
    DECLARE_SERIAL(CImageObj)

public:
    CImageObj();
    CImageObj(CPoint p1, CPoint p2);

    // Loads a picture file and centres it on the shape's mouse point: at its pixel size up to
    // 300 x 300, else at the zoom. FALSE, with the shape 0 x 0, when the file holds no picture.
    BOOL LoadFromFile(const CString& path);
    // Takes a pasted bitmap, centred at (400, 800) at its pixel size. FALSE for a handle that is no
    // live bitmap (nothing changes then).
    BOOL SetBitmap(HBITMAP bitmap);
};

class CCharObj : public CDdbObj {
    DECLARE_SERIAL(CCharObj)

public:
    CCharObj();

    void UpdateBounds() override;
    void DrawShadow(CDC* ctx) override;
    void GetFillInfo(REGIONINFO* out) override;
    void SetFillInfo(const REGIONINFO* record) override;
    void SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text) override;

    // Renders one character of a symbol font, 100 pixels high, in the colour on white, as the
    // picture (in memory).
    void RenderGlyph(const CString& face, UINT character, COLORREF color);

    COLORREF GlyphColor = 0;
    UINT Character = 0;
    CString FaceName;
};
