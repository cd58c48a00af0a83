// The enhanced-metafile player: GDI's device context state (mapping, world transform, objects,
// current position, path, saved states) kept for the records played, drawing through Graphics.
// Every record's fields, counts and offsets are checked against the record before use; a record
// that fails, or one not played, is skipped by its size.

#include "platform/gfx/emf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/base/text_encoding.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec_formats.h"
#include "platform/gfx/emf_internal.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/graphics_path.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/pen.h"

namespace vistrel::Gdiplus {

namespace {

using detail::F32;
using detail::I16;
using detail::I32;
using detail::U32;

// Saved states held at most; a deeper SaveDC is ignored, as is a RestoreDC past the saves.
constexpr size_t kMaxSaveDepth = 64;
// Coordinates beyond this are refused (GDI's own range is 2^27).
constexpr double kMaxCoordinate = double(1 << 27);

enum MapMode {
    MM_TEXT = 1,
    MM_LOMETRIC,
    MM_HIMETRIC,
    MM_LOENGLISH,
    MM_HIENGLISH,
    MM_TWIPS,
    MM_ISOTROPIC,
    MM_ANISOTROPIC
};

struct PenObject {
    uint32_t style = 0; // PS_*; 5 is PS_NULL
    int width = 0;
    uint32_t color = 0; // COLORREF
};

struct BrushObject {
    uint32_t style = 0; // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
    uint32_t color = 0;
    uint32_t hatch = 0;
};

struct FontObject {
    int height = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    std::string face;
};

struct Object {
    enum Kind { None, Pen, Brush, Font } kind = None;
    PenObject pen;
    BrushObject brush;
    FontObject font;
};

struct DcState {
    int mapMode = MM_TEXT;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    Matrix world;
    Object pen, brush, font;
    uint32_t textColor = 0;
    bool winding = false;
    PointF position;
};

Color FromColorRef(uint32_t c)
{
    return Color(uint8_t(255), uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF));
}

Object StockObject(uint32_t index)
{
    Object o;
    switch (index) {
    case 0: // WHITE_BRUSH
    case 1:
    case 2:
    case 3:
    case 4: {
        static const uint32_t grey[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        o.kind = Object::Brush;
        o.brush.color = grey[index];
        return o;
    }
    case 5: // NULL_BRUSH
        o.kind = Object::Brush;
        o.brush.style = 1;
        return o;
    case 6: // WHITE_PEN
    case 7: // BLACK_PEN
        o.kind = Object::Pen;
        o.pen.color = index == 6 ? 0xFFFFFF : 0;
        return o;
    case 8: // NULL_PEN
        o.kind = Object::Pen;
        o.pen.style = 5;
        return o;
    default:
        if (index >= 10 && index <= 17) {
            o.kind = Object::Font;
            o.font.height = 12;
            return o;
        }
        return o;
    }
}

class Player {
public:
    Player(const EnhMetafile& emf, Graphics& g, const Matrix& frameToDest)
        : emf_(emf), g_(g), base_(frameToDest), objects_(emf.GetHeader().handles)
    {
        state_.pen = StockObject(7);
        state_.brush = StockObject(0);
        state_.font = StockObject(13);
    }

    void Run()
    {
        emf_.EnumerateRecords([this](uint32_t type, const uint8_t* r, size_t n) {
            PlayRecord(type, r, n);
            return true;
        });
    }

private:
    // Logical to reference-device pixels: the world transform, then the page mapping.
    Matrix PageMatrix() const
    {
        double sx = 1, sy = 1;
        const auto& h = emf_.GetHeader();
        const double pxPerMmX = double(h.devicePixelsX) / h.deviceMillimetersX;
        const double pxPerMmY = double(h.devicePixelsY) / h.deviceMillimetersY;
        switch (state_.mapMode) {
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            sx = state_.winExtX != 0 ? state_.vpExtX / state_.winExtX : 1;
            sy = state_.winExtY != 0 ? state_.vpExtY / state_.winExtY : 1;
            break;
        case MM_LOMETRIC:
            sx = pxPerMmX * 0.1, sy = -pxPerMmY * 0.1;
            break;
        case MM_HIMETRIC:
            sx = pxPerMmX * 0.01, sy = -pxPerMmY * 0.01;
            break;
        case MM_LOENGLISH:
            sx = pxPerMmX * 0.254, sy = -pxPerMmY * 0.254;
            break;
        case MM_HIENGLISH:
            sx = pxPerMmX * 0.0254, sy = -pxPerMmY * 0.0254;
            break;
        case MM_TWIPS:
            sx = pxPerMmX * 25.4 / 1440, sy = -pxPerMmY * 25.4 / 1440;
            break;
        default:
            break;
        }
        Matrix m(REAL(sx), 0, 0, REAL(sy), REAL(state_.vpOrgX - state_.winOrgX * sx),
                 REAL(state_.vpOrgY - state_.winOrgY * sy));
        m.Multiply(&state_.world, MatrixOrderPrepend);
        return m;
    }

    // Sets the graphics' transform to logical -> destination for a drawing record.
    void Map()
    {
        Matrix m = PageMatrix();
        m.Multiply(&base_, MatrixOrderAppend);
        g_.SetTransform(&m);
    }

    std::unique_ptr<Pen> MakePen() const
    {
        if (state_.pen.kind != Object::Pen || (state_.pen.pen.style & 0xF) == 5)
            return nullptr;
        const int w = std::max(state_.pen.pen.width, 1);
        auto pen = std::make_unique<Pen>(FromColorRef(state_.pen.pen.color), REAL(w));
        switch (state_.pen.pen.style & 0xF) {
        case 1:
            pen->SetDashStyle(DashStyleDash);
            break;
        case 2:
            pen->SetDashStyle(DashStyleDot);
            break;
        case 3:
            pen->SetDashStyle(DashStyleDashDot);
            break;
        case 4:
            pen->SetDashStyle(DashStyleDashDotDot);
            break;
        default:
            break;
        }
        return pen;
    }

    std::unique_ptr<Brush> MakeBrush() const
    {
        if (state_.brush.kind != Object::Brush || state_.brush.brush.style == 1)
            return nullptr;
        return std::make_unique<SolidBrush>(FromColorRef(state_.brush.brush.color));
    }

    void FillAndStroke(const GraphicsPath& p, bool fill)
    {
        Map();
        if (fill)
            if (auto b = MakeBrush())
                g_.FillPath(b.get(), &p);
        if (auto pen = MakePen())
            g_.DrawPath(pen.get(), &p);
    }

    // The shape goes into the open path instead of being drawn while a path is being recorded.
    void Emit(GraphicsPath& p, bool fill)
    {
        if (inPath_) {
            path_.AddPath(&p, false);
            return;
        }
        FillAndStroke(p, fill);
    }

    static bool Coordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

    // count points of 8 (32-bit) or 4 (16-bit) bytes at offset at of the record, all within it.
    static bool Points(const uint8_t* r, size_t n, size_t at, uint32_t count, bool small, std::vector<PointF>& out)
    {
        const size_t each = small ? 4 : 8;
        if (at > n || count > (n - at) / each)
            return false;
        out.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t o = at + i * each;
            out[i] =
                small ? PointF(REAL(I16(r, o)), REAL(I16(r, o + 2))) : PointF(REAL(I32(r, o)), REAL(I32(r, o + 4)));
        }
        return true;
    }

    void Poly(uint32_t type, const uint8_t* r, size_t n, bool small)
    {
        if (n < 28)
            return;
        std::vector<PointF> pts;
        if (!Points(r, n, 28, U32(r, 24), small, pts) || pts.empty())
            return;
        GraphicsPath p(state_.winding ? FillModeWinding : FillModeAlternate);
        const uint32_t base = small ? type - (EmfRecordPolyBezier16 - EmfRecordPolyBezier) : type;
        switch (base) {
        case EmfRecordPolygon:
            p.AddPolygon(pts.data(), int(pts.size()));
            Emit(p, true);
            return;
        case EmfRecordPolyline:
            p.AddLines(pts.data(), int(pts.size()));
            Emit(p, false);
            return;
        case EmfRecordPolyBezier:
            if (pts.size() >= 4 && (pts.size() - 1) % 3 == 0) {
                p.AddBeziers(pts.data(), int(pts.size()));
                Emit(p, false);
            }
            return;
        case EmfRecordPolylineTo:
        case EmfRecordPolyBezierTo: {
            std::vector<PointF> all{state_.position};
            all.insert(all.end(), pts.begin(), pts.end());
            if (base == EmfRecordPolylineTo)
                p.AddLines(all.data(), int(all.size()));
            else if (pts.size() % 3 == 0)
                p.AddBeziers(all.data(), int(all.size()));
            else
                return;
            state_.position = pts.back();
            Emit(p, false);
            return;
        }
        default:
            return;
        }
    }

    void PolyPoly(uint32_t type, const uint8_t* r, size_t n, bool small)
    {
        if (n < 32)
            return;
        const uint32_t polys = U32(r, 24), total = U32(r, 28);
        if (polys > (n - 32) / 4)
            return;
        std::vector<PointF> pts;
        if (!Points(r, n, 32 + size_t(polys) * 4, total, small, pts))
            return;
        GraphicsPath p(state_.winding ? FillModeWinding : FillModeAlternate);
        const bool polygon = type == EmfRecordPolyPolygon || type == EmfRecordPolyPolygon16;
        size_t at = 0;
        for (uint32_t i = 0; i < polys; ++i) {
            const uint32_t c = U32(r, 32 + size_t(i) * 4);
            if (c > pts.size() - at)
                return;
            if (c >= 2) {
                p.StartFigure();
                if (polygon)
                    p.AddPolygon(pts.data() + at, int(c));
                else
                    p.AddLines(pts.data() + at, int(c));
            }
            at += c;
        }
        Emit(p, polygon);
    }

    bool Rect(const uint8_t* r, size_t n, RectF& out)
    {
        if (n < 24)
            return false;
        const double l = I32(r, 8), t = I32(r, 12), rr = I32(r, 16), b = I32(r, 20);
        out = RectF(REAL(std::min(l, rr)), REAL(std::min(t, b)), REAL(std::fabs(rr - l)), REAL(std::fabs(b - t)));
        return true;
    }

    Object* ObjectAt(uint32_t index)
    {
        // Index 0 is the metafile itself; indices up to the header's count less one name objects.
        return index >= 1 && index < objects_.size() ? &objects_[index] : nullptr;
    }

    void Select(uint32_t index)
    {
        Object o;
        if (index & 0x80000000u) {
            o = StockObject(index & 0x7FFFFFFFu);
        } else if (Object* found = ObjectAt(index)) {
            o = *found;
        }
        switch (o.kind) {
        case Object::Pen:
            state_.pen = o;
            break;
        case Object::Brush:
            state_.brush = o;
            break;
        case Object::Font:
            state_.font = o;
            break;
        default:
            break;
        }
    }

    void Text(const uint8_t* r, size_t n)
    {
        if (n < 76)
            return;
        const double x = I32(r, 36), y = I32(r, 40);
        const uint32_t chars = U32(r, 44), off = U32(r, 48);
        if (chars == 0 || off > n || chars > (n - off) / 2)
            return;
        std::vector<uint16_t> units(chars);
        for (uint32_t i = 0; i < chars; ++i)
            units[i] = uint16_t(r[off + 2 * i] | r[off + 2 * i + 1] << 8);
        const std::string utf8 = Utf16ToUtf8(units.data(), units.size());
        const FontObject& f = state_.font.font;
        const REAL size = REAL(std::max(std::abs(f.height), 1));
        int style = (f.weight >= 600 ? FontStyleBold : 0) | (f.italic ? FontStyleItalic : 0) |
                    (f.underline ? FontStyleUnderline : 0) | (f.strikeOut ? FontStyleStrikeout : 0);
        Font font(f.face.empty() ? std::string("Arial") : f.face, size, style, UnitPixel);
        SolidBrush brush(FromColorRef(state_.textColor));
        Map();
        g_.DrawString(utf8.c_str(), int(utf8.size()), &font, PointF(REAL(x), REAL(y)), &brush);
    }

    void StretchDib(const uint8_t* r, size_t n)
    {
        if (n < 80)
            return;
        const int32_t xDest = I32(r, 24), yDest = I32(r, 28), cxDest = I32(r, 72), cyDest = I32(r, 76);
        const uint32_t offBmi = U32(r, 48), cbBmi = U32(r, 52), offBits = U32(r, 56), cbBits = U32(r, 60);
        if (offBmi > n || cbBmi > n - offBmi || offBits > n || cbBits > n - offBits || cbBmi < 40)
            return;
        // A BMP file of the header and the bits, for the BMP decoder (which checks both).
        std::vector<uint8_t> file(14);
        const uint32_t fileSize = 14 + cbBmi + cbBits, offset = 14 + cbBmi;
        file[0] = 'B', file[1] = 'M';
        for (int i = 0; i < 4; ++i) {
            file[2 + i] = uint8_t(fileSize >> (8 * i));
            file[10 + i] = uint8_t(offset >> (8 * i));
        }
        file.insert(file.end(), r + offBmi, r + offBmi + cbBmi);
        file.insert(file.end(), r + offBits, r + offBits + cbBits);
        DecodedImage image;
        if (!codec::DecodeBmp(file.data(), file.size(), image))
            return;
        Bitmap bitmap(std::move(image.pixels));
        Map();
        g_.DrawImage(&bitmap, RectF(REAL(xDest), REAL(yDest), REAL(cxDest), REAL(cyDest)));
    }

    void PlayRecord(uint32_t type, const uint8_t* r, size_t n)
    {
        switch (type) {
        case EmfRecordSetWindowExtEx:
        case EmfRecordSetWindowOrgEx:
        case EmfRecordSetViewportExtEx:
        case EmfRecordSetViewportOrgEx: {
            if (n < 16)
                return;
            const double a = I32(r, 8), b = I32(r, 12);
            if (type == EmfRecordSetWindowExtEx) {
                if (a == 0 || b == 0)
                    return;
                state_.winExtX = a, state_.winExtY = b;
            } else if (type == EmfRecordSetWindowOrgEx) {
                state_.winOrgX = a, state_.winOrgY = b;
            } else if (type == EmfRecordSetViewportExtEx) {
                if (a == 0 || b == 0)
                    return;
                state_.vpExtX = a, state_.vpExtY = b;
            } else {
                state_.vpOrgX = a, state_.vpOrgY = b;
            }
            return;
        }
        case EmfRecordSetMapMode:
            if (n >= 12 && U32(r, 8) >= MM_TEXT && U32(r, 8) <= MM_ANISOTROPIC)
                state_.mapMode = int(U32(r, 8));
            return;
        case EmfRecordSetPolyFillMode:
            if (n >= 12)
                state_.winding = U32(r, 8) == 2;
            return;
        case EmfRecordSetTextColor:
            if (n >= 12)
                state_.textColor = U32(r, 8) & 0xFFFFFF;
            return;
        case EmfRecordSaveDC:
            if (saved_.size() < kMaxSaveDepth)
                saved_.push_back(state_);
            return;
        case EmfRecordRestoreDC: {
            if (n < 12)
                return;
            const int32_t rel = I32(r, 8);
            // Negative: that many saves back; positive: that saved state counted from the first.
            size_t keep;
            if (rel < 0 && size_t(-int64_t(rel)) <= saved_.size())
                keep = saved_.size() - size_t(-int64_t(rel));
            else if (rel > 0 && size_t(rel) <= saved_.size())
                keep = size_t(rel) - 1;
            else
                return;
            state_ = saved_[keep];
            saved_.resize(keep);
            return;
        }
        case EmfRecordSetWorldTransform:
        case EmfRecordModifyWorldTransform: {
            if (n < (type == EmfRecordSetWorldTransform ? 32u : 36u))
                return;
            REAL e[6];
            for (int i = 0; i < 6; ++i) {
                e[i] = F32(r, 8 + 4 * i);
                if (!Coordinate(e[i]))
                    return;
            }
            Matrix x(e[0], e[1], e[2], e[3], e[4], e[5]);
            const uint32_t mode = type == EmfRecordSetWorldTransform ? 4 : U32(r, 32);
            if (mode == 1)
                state_.world.Reset();
            else if (mode == 2)
                state_.world.Multiply(&x, MatrixOrderPrepend);
            else if (mode == 3)
                state_.world.Multiply(&x, MatrixOrderAppend);
            else if (mode == 4)
                state_.world = x;
            return;
        }
        case EmfRecordCreatePen: {
            if (n < 28)
                return;
            if (Object* o = ObjectAt(U32(r, 8))) {
                o->kind = Object::Pen;
                o->pen.style = U32(r, 12);
                o->pen.width = std::clamp(I32(r, 16), 0, 1 << 16);
                o->pen.color = U32(r, 24) & 0xFFFFFF;
            }
            return;
        }
        case EmfRecordExtCreatePen: {
            if (n < 52)
                return;
            if (Object* o = ObjectAt(U32(r, 8))) {
                o->kind = Object::Pen;
                o->pen.style = U32(r, 28);
                o->pen.width = int(std::min<uint32_t>(U32(r, 32), 1 << 16));
                o->pen.color = U32(r, 40) & 0xFFFFFF;
            }
            return;
        }
        case EmfRecordCreateBrushIndirect: {
            if (n < 24)
                return;
            if (Object* o = ObjectAt(U32(r, 8))) {
                o->kind = Object::Brush;
                o->brush.style = U32(r, 12);
                o->brush.color = U32(r, 16) & 0xFFFFFF;
                o->brush.hatch = U32(r, 20);
            }
            return;
        }
        case EmfRecordExtCreateFontIndirectW: {
            if (n < 104)
                return;
            if (Object* o = ObjectAt(U32(r, 8))) {
                o->kind = Object::Font;
                o->font.height = std::clamp(I32(r, 12), -4096, 4096);
                o->font.weight = I32(r, 28);
                o->font.italic = r[32] != 0, o->font.underline = r[33] != 0, o->font.strikeOut = r[34] != 0;
                o->font.face.clear();
                for (size_t i = 0; i < 32; ++i) {
                    const uint16_t c = uint16_t(r[40 + 2 * i] | r[41 + 2 * i] << 8);
                    if (c == 0)
                        break;
                    o->font.face += c < 0x80 ? char(c) : '?';
                }
            }
            return;
        }
        case EmfRecordSelectObject:
            if (n >= 12)
                Select(U32(r, 8));
            return;
        case EmfRecordDeleteObject:
            if (n >= 12)
                if (Object* o = ObjectAt(U32(r, 8)))
                    *o = Object();
            return;
        case EmfRecordMoveToEx:
        case EmfRecordLineTo: {
            if (n < 16)
                return;
            const PointF p(REAL(I32(r, 8)), REAL(I32(r, 12)));
            if (type == EmfRecordLineTo) {
                GraphicsPath line;
                line.AddLine(state_.position, p);
                Emit(line, false);
            } else if (inPath_) {
                path_.StartFigure();
            }
            state_.position = p;
            return;
        }
        case EmfRecordRectangle:
        case EmfRecordEllipse: {
            RectF box;
            if (!Rect(r, n, box))
                return;
            GraphicsPath p;
            if (type == EmfRecordRectangle)
                p.AddRectangle(box);
            else
                p.AddEllipse(box);
            Emit(p, true);
            return;
        }
        case EmfRecordPolyBezier:
        case EmfRecordPolygon:
        case EmfRecordPolyline:
        case EmfRecordPolyBezierTo:
        case EmfRecordPolylineTo:
            Poly(type, r, n, false);
            return;
        case EmfRecordPolyBezier16:
        case EmfRecordPolygon16:
        case EmfRecordPolyline16:
        case EmfRecordPolyBezierTo16:
        case EmfRecordPolylineTo16:
            Poly(type, r, n, true);
            return;
        case EmfRecordPolyPolyline:
        case EmfRecordPolyPolygon:
            PolyPoly(type, r, n, false);
            return;
        case EmfRecordPolyPolyline16:
        case EmfRecordPolyPolygon16:
            PolyPoly(type, r, n, true);
            return;
        case EmfRecordBeginPath:
            path_.Reset();
            inPath_ = true;
            return;
        case EmfRecordEndPath:
            inPath_ = false;
            return;
        case EmfRecordCloseFigure:
            if (inPath_)
                path_.CloseFigure();
            return;
        case EmfRecordFillPath:
        case EmfRecordStrokeAndFillPath:
        case EmfRecordStrokePath: {
            if (inPath_)
                return;
            path_.SetFillMode(state_.winding ? FillModeWinding : FillModeAlternate);
            Map();
            if (type != EmfRecordStrokePath)
                if (auto b = MakeBrush())
                    g_.FillPath(b.get(), &path_);
            if (type != EmfRecordFillPath)
                if (auto pen = MakePen())
                    g_.DrawPath(pen.get(), &path_);
            path_.Reset();
            return;
        }
        case EmfRecordExtTextOutW:
            Text(r, n);
            return;
        case EmfRecordStretchDIBits:
            StretchDib(r, n);
            return;
        default:
            // The header, comments (EMF+ among them), EOF and every record not played.
            return;
        }
    }

    const EnhMetafile& emf_;
    Graphics& g_;
    Matrix base_;
    std::vector<Object> objects_;
    DcState state_;
    std::vector<DcState> saved_;
    GraphicsPath path_;
    bool inPath_ = false;
};

Status PlayWith(const EnhMetafile& emf, Graphics& g, const Matrix& frameToDest)
{
    const GraphicsState saved = g.Save();
    Player(emf, g, frameToDest).Run();
    g.Restore(saved);
    return Ok;
}

} // namespace

Status EnhMetafile::Play(Graphics& g, const RectF& dest) const
{
    const RectF f = FrameInDevicePixels();
    if (!(f.Width > 0 && f.Height > 0))
        return InvalidParameter;
    const PointF corners[3] = {PointF(dest.X, dest.Y), PointF(dest.GetRight(), dest.Y),
                               PointF(dest.X, dest.GetBottom())};
    return Play(g, corners, 3);
}

Status EnhMetafile::Play(Graphics& g, const PointF* destPoints, int count) const
{
    if (!destPoints || count != 3)
        return InvalidParameter;
    const RectF f = FrameInDevicePixels();
    if (!(f.Width > 0 && f.Height > 0))
        return InvalidParameter;
    Matrix frameToDest(f, destPoints);
    Matrix world;
    g.GetTransform(&world);
    frameToDest.Multiply(&world, MatrixOrderAppend);
    return PlayWith(*this, g, frameToDest);
}

} // namespace vistrel::Gdiplus
