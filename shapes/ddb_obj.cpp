// Bitmap pictures: drawing with the colour key and the fill's opacity, the picture shadow, loading
// from files and pasted bitmaps, glyph rendering, and the archive record (after the extended record:
// the colour key as COLORREF, then N as int32 and N bytes of a picture file).

#include "shapes/ddb_obj.h"

#include "common/image_encoders.h"
#include "platform/base/float_int.h"
#include "platform/win/dc.h"
#include "shapes/picture_shadow.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <climits>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CDdbObj, CExtendObj, 0)
IMPLEMENT_SERIAL(CImageObj, CDdbObj, 0)
IMPLEMENT_SERIAL(CCharObj, CDdbObj, 0)
// Pictures made by their default constructors hold no picture: they draw nothing of their own.
// Clones of image and glyph pictures are plain bitmap pictures.
REGISTER_SHAPE_CLASS(CDdbObj, ShapeClassTraits(TYPE_DDB).NoFill().NoOutline());
REGISTER_SHAPE_CLASS(CImageObj, ShapeClassTraits(TYPE_IMAGE).NoFill().NoOutline().ClonesAs(RUNTIME_CLASS(CDdbObj)));
REGISTER_SHAPE_CLASS(CCharObj, ShapeClassTraits(TYPE_DDB).NoFill().NoOutline().ClonesAs(RUNTIME_CLASS(CDdbObj)));

namespace {

Gdiplus::ARGB KeyFromColorRef(uint32_t c)
{
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

uint32_t ColorRefFromKey(Gdiplus::ARGB k)
{
    return (k >> 16 & 0xFF) | (k & 0xFF00) | (k & 0xFF) << 16;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDdbObj

CDdbObj::CDdbObj()
{
    TypeCode = TYPE_DDB;
    ClassName = "CDdbObj";
    ShadowInfo.FillMode = kNoFill;
    ShadowInfo.ShadowMode = 0;
}

CDdbObj::CDdbObj(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    TypeCode = TYPE_DDB;
    ClassName = "CDdbObj";
    ShadowInfo.FillMode = kNoFill;
    ShadowInfo.ShadowMode = 0;
}

CDdbObj::~CDdbObj() = default;

void CDdbObj::SetPicture(std::unique_ptr<Gdiplus::Bitmap> picture)
{
    Picture = std::move(picture);
    ReadBlock.clear();
}

void CDdbObj::FlipPicture(Gdiplus::RotateFlipType type)
{
    if (!Picture || Picture->RotateFlip(type) != Gdiplus::Ok)
        return;
    ReadBlock.clear();
}

std::vector<uint8_t> CDdbObj::EncodedPicture() const
{
    if (!ReadBlock.empty())
        return ReadBlock;
    std::vector<uint8_t> bytes;
    vistrel::CLSID bmp;
    if (Picture && Picture->GetWidth() > 0 && FindEncoderClsid("image/bmp", &bmp) >= 0)
        if (Picture->Save(bytes, &bmp) != Gdiplus::Ok)
            bytes.clear();
    return bytes;
}

void CDdbObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        // and 2. and 3.
        const std::vector<uint8_t> block = EncodedPicture();
        ar << UINT(ColorRefFromKey(ColorKey)) << int(block.size());
        ar.Write(block.data(), UINT(block.size()));
        return;
    }
    UINT key = 0;
    int n = 0;
    ar >> key >> n;
    ColorKey = KeyFromColorRef(key);
    Picture.reset();
    ReadBlock.clear();
    // The length is checked against the bytes left before anything is made of it.
    if (n < 0)
        throw CArchiveException(CArchiveException::badIndex);
    if (n == 0)
        return;
    ar.CheckCount(UINT(n), 1);
    std::vector<uint8_t> block(static_cast<size_t>(n));
    ar.ReadExact(block.data(), UINT(n));
    // A block that does not decode leaves the shape without a picture but is kept.
    auto picture = std::make_unique<Gdiplus::Bitmap>(block.data(), block.size());
    if (picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0)
        Picture = std::move(picture);
    ReadBlock = std::move(block);
}

void CDdbObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The record holds the bytes read, or else the picture encoded: its size, format, resolution
    // and pixels.
    HashVector(hasher, ReadBlock);
    if (Picture) {
        hasher.Word(uint64_t(Picture->GetPixelFormat()));
        hasher.Pod(Picture->GetHorizontalResolution());
        hasher.Pod(Picture->GetVerticalResolution());
        HashPixels(hasher, &Picture->Pixels());
    } else {
        hasher.Word(0);
    }
    CExtendObj::HashOwnedState(hasher);
}

CBaseObj* CDdbObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CDdbObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CDdbObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CDdbObj*>(dest);
    auto* s = dynamic_cast<CDdbObj*>(src);
    if (!d || !s)
        return;
    d->ColorKey = s->ColorKey;
    d->Picture.reset(s->Picture ? s->Picture->Clone(0, 0, int(s->Picture->GetWidth()), int(s->Picture->GetHeight()),
                                                    s->Picture->GetPixelFormat())
                                : nullptr);
    d->ReadBlock = s->ReadBlock;
}

void CDdbObj::DrawPicture(CDC* ctx, float dx, float dy, bool withOpacity) const
{
    if (!Picture)
        return;
    // A graphics on the context.
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    // The picture's corners, moved.
    const PointF d(dx, dy);
    const PointF corners[3] = {HandlePos(HANDLE_TOP_LEFT) + d, HandlePos(HANDLE_TOP_RIGHT) + d,
                               HandlePos(HANDLE_BOTTOM_LEFT) + d};
    // Transparency from the fill record when asked.
    Gdiplus::ImageAttributes attributes;
    if (withOpacity) {
        Gdiplus::ColorMatrix m{};
        for (int i = 0; i < 5; ++i)
            m.m[i][i] = 1.0f;
        m.m[3][3] = float(FillInfo.Alpha) / 255.0f;
        attributes.SetColorMatrix(&m, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    }
    attributes.SetColorKey(Gdiplus::Color(ColorKey), Gdiplus::Color(ColorKey), Gdiplus::ColorAdjustTypeBitmap);
    // and 5.
    g->DrawImage(Picture.get(), corners, 3, 0, 0, float(Picture->GetWidth()), float(Picture->GetHeight()),
                 Gdiplus::UnitPixel, &attributes);
    g->Flush();
}

void CDdbObj::DrawBody(CDC* ctx)
{
    DrawPicture(ctx, 0, 0, true);
    // The empty outline draws nothing; the labels with text follow.
    CExtendObj::DrawBody(ctx);
}

void CDdbObj::DrawShadow(CDC* ctx)
{
    DrawPictureShadow(*this, ctx);
}

void CDdbObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    DrawPicture(ctx, dx, dy, false);
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}

void CDdbObj::RefreshBounds()
{
    UpdateBounds();
    UpdateShadowAnchor();
}

// ---------------------------------------------------------------------------------------------
// CImageObj

CImageObj::CImageObj()
{
    TypeCode = TYPE_IMAGE;
    ClassName = "CImageObj";
}

CImageObj::CImageObj(CPoint p1, CPoint p2) : CDdbObj(p1, p2)
{
    TypeCode = TYPE_IMAGE;
    ClassName = "CImageObj";
}

BOOL CImageObj::LoadFromFile(const CString& path)
{
    // The picture from the file.
    auto picture = std::make_unique<Gdiplus::Bitmap>(std::string(path.GetString()), true);
    const bool read = picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0;
    if (!read)
        picture.reset();
    // Its size, or none when unreadable.
    float w = picture ? float(picture->GetWidth()) : 0.0f;
    float h = picture ? float(picture->GetHeight()) : 0.0f;
    if (w > 300 || h > 300) {
        const float zoom = Document ? Document->GetZoom() : 1.0f;
        w *= zoom;
        h *= zoom;
    }
    SetPicture(std::move(picture));
    // Centred on the constructor's first point.
    SetPosition(PointF(float(TrackPoint.x), float(TrackPoint.y)), w, h, 0);
    return read ? TRUE : FALSE;
}

BOOL CImageObj::SetBitmap(HBITMAP bitmap)
{
    std::unique_ptr<Gdiplus::Bitmap> picture{Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr)};
    if (!picture || picture->GetWidth() == 0)
        return FALSE;
    const float w = float(picture->GetWidth()), h = float(picture->GetHeight());
    SetPicture(std::move(picture));
    SetPosition(PointF(400, 800), w, h, 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CCharObj

CCharObj::CCharObj()
{
    ClassName = "CCharObj";
}

void CCharObj::UpdateBounds()
{
    PointF c[4];
    GetFramePolygon(c);
    float l = c[0].X, t = c[0].Y, r = c[0].X, b = c[0].Y;
    auto unite = [&](PointF p) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    };
    for (const PointF& p : c)
        unite(p);
    unite(FrameHandles[HANDLE_PIVOT].GetPos());
    unite(FrameHandles[HANDLE_ROTATE].GetPos());
    CRect rect{TruncToCoord(l), TruncToCoord(t), TruncToCoord(r), TruncToCoord(b)};
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (CCtrlPt* pt = ConnectCpt.GetNext(pos)) {
            const int x = TruncToCoord(pt->XCenter), y = TruncToCoord(pt->YCenter);
            rect.UnionRect(CRect(rect), CRect(x - 5, y - 5, x + 5, y + 5));
        }
    RepaintRect = rect;
}

void CCharObj::DrawShadow(CDC*) {}

void CCharObj::GetFillInfo(REGIONINFO* out)
{
    FillInfo.BackColor = 0xFF000000u | (GlyphColor & 0xFF) << 16 | (GlyphColor & 0xFF00) | (GlyphColor >> 16 & 0xFF);
    CDdbObj::GetFillInfo(out);
}

void CCharObj::SetFillInfo(const REGIONINFO* record)
{
    if (!record)
        return;
    CDdbObj::SetFillInfo(record);
    ColorLock = 0;
    // A glyph picture without a character (one read from an archive) keeps its picture.
    if (Character != 0)
        RenderGlyph(FaceName, Character, COLORREF(ColorRefFromKey(FillInfo.BackColor)));
}

void CCharObj::SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD)
{
    // The text colour is not passed to labels.
    if (ColorLock != 1)
        MixColors(line, fillFore, fillBack, shadowFore, shadowBack);
}

void CCharObj::RenderGlyph(const CString& face, UINT character, COLORREF color)
{
    // The face, character and colour kept.
    FaceName = face;
    Character = character;
    GlyphColor = color;
    // A memory context with the screen's metrics and a 100 x 100 bitmap.
    CDC screen, mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, 100, 100))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    // SYMBOL_CHARSET, modern pitch and family.
    CFont font;
    font.CreateFont(100, 0, 0, 0, 400, 0, 0, 0, 2, 0, 0, 0, 0x30, face.Left(31).GetString());
    CFont* oldFont = mem.SelectObject(&font);
    // The character drawn on white.
    CRect all(0, 0, 100, 100);
    mem.FillSolidRect(&all, RGB(255, 255, 255));
    mem.SetTextColor(color);
    mem.SetBkMode(TRANSPARENT);
    const char text[2] = {char(character & 0xFF), 0};
    mem.DrawText(text, 1, &all, DT_CENTER | DT_SINGLELINE);
    mem.SelectObject(oldFont);
    mem.SelectObject(oldBitmap);
    // and 6. The picture taken straight from the bitmap, in memory.
    std::unique_ptr<Gdiplus::Bitmap> picture{Gdiplus::Bitmap::FromHBITMAP(HBITMAP(bitmap), nullptr)};
    if (picture && picture->GetWidth() > 0)
        SetPicture(std::move(picture));
}
