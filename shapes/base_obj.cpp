/*
 * Carries the state and default behaviour that shape kinds build on: geometry, styles, owned
 * points, labels and attributes, the archive record, the state hash and the mouse drag. A size
 * change writes Width, Height and perhaps the centre, then calls UpdateCtrlPts and BuildPath,
 * empty hooks here that a shape kind fills in. A move instead shifts the finished path, control
 * points and labels by one delta. Frame is derived from the path and ShadowAnchor from Frame, so
 * GetBounds with store set has to run before UpdateShadowAnchor. Offset and EndTrack invalidate
 * both before and after the change, so that the old and the new area are repainted.
 */
#include "shapes/base_obj.h"

#include "platform/afx/file_float_numbers.h"
#include "platform/base/float_int.h"
#include "platform/win/doc_view.h"
#include "shapes/ctrl_pt.h"
#include "shapes/frame_math.h"
#include "shapes/label_follow.h"
#include "shapes/pack_obj.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/pen_factory.h"
#include "shapes/readable_range.h"
#include "shapes/text_obj.h"
#include "shapes/undo_steps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CBaseObj, CObject, 0)

namespace {

// Deletes every object of an owned list and empties it.
void DeleteAll(CObList& list)
{
    // GetNext steps pos on before the object is deleted, so the walk does not depend on the
    // deleted object.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    // The nodes hold dangling pointers by now, so the list must be emptied before anything walks
    // it again.
    list.RemoveAll();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CBaseObj::CBaseObj()
{
    InitFields();
}

// The size is the signed difference of the two points: (10, 20) and (110, 70) give 100 by 50, and
// the same points swapped give -100 by -50. The centre is not set here.
CBaseObj::CBaseObj(CPoint p1, CPoint p2)
{
    // Has to come first, because it zeroes the TrackPoint that is set next.
    InitFields();
    TrackPoint = p1;
    Width = float(p2.x - p1.x);
    Height = float(p2.y - p1.y);
}

void CBaseObj::InitFields()
{
    DragDelta = PointF(0, 0);
    Tracking = 0;
    TrackPoint = CPoint(0, 0);
    HitCode = HIT_NONE;
    TrackRect = RectF(0, 0, 0, 0);
    // Each construction draws an id, even for an object about to be loaded; Serialize then hands
    // this one to AdoptLoadedId together with the id it read.
    ObjectId = NextObjectId();
    TypeCode = TYPE_BASE;
    ClassName = "CBaseObj";
    Path.Flags |= PATH_FILLED;
}

// The three lists own their objects, so an item put into one of them must not be deleted or listed
// as owned elsewhere. Document is only borrowed and is left alone.
CBaseObj::~CBaseObj()
{
    DeleteAll(CptAlter);
    DeleteAll(Labels);
    DeleteAll(Attributes);
}

// Null when the shape has no document, so callers test the result before they use it.
IKanvoView* CBaseObj::GetView() const
{
    return Document ? Document->GetView() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// State hash

uint64_t CBaseObj::GetStateHash() const
{
    // The image runs from the start of the most-derived object (a class with a second base has
    // this shape part at an offset) for the size its class records, less the gaps its classes give;
    // the gaps are found by their members' places, constants of the layout.
    const auto* image = static_cast<const unsigned char*>(dynamic_cast<const void*>(this));
    // The size comes from the runtime class of the most-derived type. A derived class that adds
    // members without its own runtime class record would report its parent's size, and the added
    // members would stay out of the image.
    const unsigned char* const end = image + GetRuntimeClass()->m_nObjectSize;
    ImageGaps gaps;
    AddImageGaps(gaps);
    vistrel::StateHasher hasher;
    const unsigned char* at = image;
    // Hashes the stretches between the gaps. With an image of 400 bytes and gaps 40..64 and
    // 200..232, the bytes 0..40, 64..200 and 232..400 go in.
    for (int i = 0; i < gaps.count; ++i) {
        const unsigned char* const from = gaps.at[i][0];
        const unsigned char* const to = gaps.at[i][1];
        // A gap that starts before the end of the previous one, runs backwards or passes the end
        // of the image is skipped, and its bytes are hashed after all. Gaps therefore have to be
        // added in ascending address order.
        if (from < at || to < from || to > end)
            continue;
        hasher.Bytes(at, size_t(from - at));
        at = to;
    }
    hasher.Bytes(at, size_t(end - at));
    // The image holds only the pointers to strings, lists and pixels, so an edit made in place
    // behind an unchanged pointer would not show without this call.
    HashOwnedState(hasher);
    const uint64_t value = hasher.Value();
    // 0 stands for "not known" to those who keep the hashes.
    return value == 0 ? 1 : value;
}

// Depends on the order in which members are declared: a field placed between DragDelta and
// TrackRect drops out of the hash. Lasting state must be declared outside that block.
void CBaseObj::AddImageGaps(ImageGaps& gaps) const
{
    // The mouse-tracking block, which a press sets and only a mouse operation in progress reads.
    gaps.Add(&DragDelta, &TrackRect);
    // The path's bounds cache, which reading the bounds fills and which only ever gives what the
    // path's points give.
    gaps.AddRange(Path.BoundsCacheBegin(), Path.BoundsCacheEnd());
}

// Feeds the contents of what the object holds outside its own bytes, in a fixed order. A new
// member that owns heap data needs a line here, or changes to its contents go unnoticed.
void CBaseObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashPath(hasher, Path.Path);
    HashText(hasher, TemplateInfo);
    HashText(hasher, Url);
    HashText(hasher, ClassName);
    HashText(hasher, StoredText);
    const PROPERTIESINFO::Texts& t = PropertiesInfo.GetTexts();
    for (const CString* text : {&t.Name, &t.Date, &t.Type, &t.Function, &t.History, &t.Count, &t.Detail, &t.Career})
        HashText(hasher, *text);
    HashPixels(hasher, FillInfo.Texture.get());
    HashPixels(hasher, ShadowInfo.Texture.get());
    HashPoints(hasher, CptAlter);
    HashShapes(hasher, Labels);
    // The count goes in first and a null item still adds a word, so a list with a null item
    // differs from a shorter list.
    hasher.Word(uint64_t(Attributes.GetCount()));
    for (const CAttributes* a : Attributes) {
        if (!a) {
            hasher.Word(0);
            continue;
        }
        // The cast through uint32_t stops sign extension: -1 is hashed as 0x00000000FFFFFFFF.
        hasher.Word(uint64_t(uint32_t(a->Number)));
        for (const CString* text : {&a->Name, &a->Text1, &a->Text2, &a->Text3, &a->Text4, &a->Text5})
            HashText(hasher, *text);
    }
}

// As an example, "ab" followed by "c" and "a" followed by "bc" have the same characters in a row,
// but the lengths 2, 1 and 1, 2 keep them apart.
void CBaseObj::HashText(vistrel::StateHasher& hasher, const CString& text)
{
    // The length first, so that texts next to one another cannot trade characters.
    hasher.Word(uint64_t(text.GetLength()));
    hasher.Bytes(text.GetString(), size_t(text.GetLength()));
}

// The fill mode is part of the state because the same points can enclose different areas under
// another mode.
void CBaseObj::HashPath(vistrel::StateHasher& hasher, const Gdiplus::GraphicsPath& path)
{
    hasher.Word(uint64_t(path.GetFillMode()));
    HashVector(hasher, path.Points());
    HashVector(hasher, path.Types());
}

// A new field of CCtrlPt enters the hash only if it is declared between Radio and YScale, and it
// must not bring padding, whose bytes have no defined value.
void CBaseObj::HashPoint(vistrel::StateHasher& hasher, const CCtrlPt& point)
{
    // The fields are one run of 4-byte values, Radio to YScale, with no padding between them.
    hasher.Bytes(&point.Radio, size_t(reinterpret_cast<const char*>(&point.YScale + 1) -
                                      reinterpret_cast<const char*>(&point.Radio)));
}

void CBaseObj::HashPoints(vistrel::StateHasher& hasher, const CTypedPtrList<CObList, CCtrlPt*>& points)
{
    hasher.Word(uint64_t(points.GetCount()));
    for (const CCtrlPt* p : points) {
        if (p)
            HashPoint(hasher, *p);
        else
            hasher.Word(0);
    }
}

// Each label adds its complete hash as one word, so a change deep inside a label reaches the
// owner's hash. GetStateHash never returns 0, which leaves 0 free to mark a null entry.
void CBaseObj::HashShapes(vistrel::StateHasher& hasher, const CTypedPtrList<CObList, CBaseObj*>& shapes)
{
    hasher.Word(uint64_t(shapes.GetCount()));
    for (const CBaseObj* shape : shapes)
        hasher.Word(shape ? shape->GetStateHash() : 0);
}

void CBaseObj::HashPixels(vistrel::StateHasher& hasher, const vistrel::PixelBuffer* pixels)
{
    if (!pixels) {
        hasher.Word(0);
        return;
    }
    // Width fills the upper half of the word and height the lower, so 640 by 480 and 480 by 640
    // differ even when their pixel data is the same.
    hasher.Word(uint64_t(uint32_t(pixels->Width())) << 32 | uint32_t(pixels->Height()));
    hasher.Bytes(pixels->Data(), pixels->PixelCount() * sizeof(uint32_t));
}

// ---------------------------------------------------------------------------------------------
// Identity

int CBaseObj::GetTypeID() const
{
    // Gives the first row with exactly this TypeCode, plus SubID: code 0x20000000 with SubID 7
    // gives 10107. The bases lie 100 apart, so ids of different kinds stay distinct only while
    // SubID is within 0 to 99.
    static const struct {
        DWORD code;
        int base;
    } table[] = {
        {0x10000000, 10000}, {0x20000000, 10100}, {0x40000000, 10200}, {0x80000000, 10300}, {0x01000000, 10400},
        {0x02000000, 10500}, {0x04000000, 10600}, {0x08000000, 10700}, {0x00100000, 10800}, {0x00200000, 10900},
        {0x00400000, 11000}, {0x00800000, 11100}, {0x20010000, 11200}, {0x20020000, 11300}, {0x20040000, 11400},
        {0x20080000, 11500}, {0x20000010, 11600}, {0x20000020, 11700}, {0x00001000, 11800}, {0xC0000000, 11900},
        {0xA0000000, 12000}, {0x41000000, 12100}, {0xC1000000, 12200}, {0x42001001, 12300}, {0x42001002, 12400},
        {0x42001003, 12500}, {0x42001004, 12600}, {0x42001005, 12700}, {0xA4000001, 12800}, {0xA4000002, 12900},
        {0xA4000003, 13000}, {0xA4000004, 13100}, {0xA0100001, 13200}, {0x20100002, 13300}, {0xA8000001, 13400},
        {0x41001001, 13500}, {0xE8200001, 13600}, {0xE8200002, 13700}, {0xA8400001, 13800}, {0xA8200001, 13900},
        {0x28000010, 14000}, {0x28000020, 14100}, {0xA8000010, 14200}, {0xA8000020, 14300},
    };
    // The whole code is compared, not single bits, because many codes share bits: 0x20000000 is
    // contained in 0x20010000. A code without a row falls through to the bare SubID.
    for (const auto& row : table)
        if (row.code == TypeCode)
            return row.base + SubID;
    return SubID;
}

namespace {

// The undo step a pending mouse operation records; 0 for none.
UINT PendingStep(int pending)
{
    switch (pending) {
    case PENDING_ADD:
        return STEP_ADD_SHAPE;
    case PENDING_DELETE:
        return STEP_DELETE_SHAPE;
    case PENDING_MOVE:
        return STEP_MOVE;
    case PENDING_ROTATE:
        return STEP_ROTATE;
    case PENDING_PIVOT:
        return STEP_ADJUST_CENTER_POINT;
    case PENDING_COLOR:
        return STEP_CHANGE_COLOR;
    case PENDING_SCALE:
        return STEP_SCALE;
    case PENDING_CONTROL_POINT:
        return STEP_ADJUST_CONTROL_POINT;
    case PENDING_CONNECT_POINT:
        return STEP_ADJUST_CONNECT_POINT;
    case PENDING_BEGIN_POINT:
        return STEP_ADJUST_BEGIN_POINT;
    case PENDING_END_POINT:
        return STEP_ADJUST_END_POINT;
    case PENDING_ADJUST:
        return STEP_ADJUST_SHAPE;
    case PENDING_CONNECT_DOT:
        return STEP_MOVE_CONNECT_DOT;
    case PENDING_EDIT_TEXT:
        return STEP_EDIT_TEXT;
    default:
        return 0;
    }
}

} // namespace

// Hands the undo step of the pending operation to the document and clears it, so a second call
// records nothing. EndTrack and ResetTrack clear PendingAction without recording, so a step that
// is to be kept must be flushed before them.
void CBaseObj::FlushPendingAction()
{
    const UINT id = PendingStep(PendingAction);
    if (id != 0 && Document)
        Document->AddActionById(id);
    // Cleared even when there is no document to take the step; the step is then dropped.
    PendingAction = PENDING_NONE;
}

// Relates the size to both sides of the frame a by b, so that RefitToFrame can also serve turned
// shapes. A shape of 50 by 20 in a frame of 200 by 100 gets W/a 0.25, H/b 0.2, W/b 0.5 and H/a
// 0.1.
void CBaseObj::SetSizeRatios(float a, float b)
{
    // A side of 0.01 or less counts as 0.01, hence the factor 100. That keeps a flat or empty
    // frame from dividing by zero.
    auto quotient = [](float v, float d) { return d <= 0.01f ? v * 100.0f : v / d; };
    SizeRatios[0] = quotient(Width, a);
    SizeRatios[1] = quotient(Height, b);
    SizeRatios[2] = quotient(Width, b);
    SizeRatios[3] = quotient(Height, a);
}

// ---------------------------------------------------------------------------------------------
// Archive record

void CBaseObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The fixed-size fields are written in runs, one room check for each.
        // The repaint rectangle takes in the line's width and the shadow and may reach past the
        // bound of numbers read from files while the shape itself keeps within it. It is stored
        // saturated at the bound, which lies past any page, so that the drawing reads back.
        auto bounded = [](long v) { return int(std::clamp(double(v), -kMaxFileMagnitude, kMaxFileMagnitude)); };
        // What the reader refuses is never written: the record fails here instead.
        RequireBoundedFloats({Frame.X, Frame.Y, Frame.X + Frame.Width, Frame.Y + Frame.Height, ShadowAnchor.X,
                              ShadowAnchor.Y, Width, Height, Angle, Angle2, CenterX, CenterY});
        // These are tested only for being finite; no bound on their magnitude is applied, in line
        // with the check on loading.
        RequireFiniteFloats({AnchorRatios.X, AnchorRatios.Y, SizeRatios[0], SizeRatios[1], SizeRatios[2], SizeRatios[3],
                             Aspect, ZValue});
        // Works on a copy, so saving leaves RepaintRect as it was. The reach of labels that show
        // text is joined in before the edges are bounded.
        CRect stored = RepaintRect;
        UniteStoredReach(&stored);
        // The order and width of these values are the file format and must match the reads in the
        // loading branch. Frame goes out as edges, so X 10 with Width 30 is stored as 10 and 40,
        // and the size ratios go out in the order 1, 0, 3, 2.
        ar.WriteFixed(int(TypeCode), ObjectId, int(LockState), int(SelectState), PackCode, bounded(stored.left),
                      bounded(stored.top), bounded(stored.right), bounded(stored.bottom), Frame.X, Frame.Y,
                      Frame.X + Frame.Width, Frame.Y + Frame.Height, ShadowAnchor.X, ShadowAnchor.Y, AnchorRatios.X,
                      AnchorRatios.Y, SizeRatios[1], SizeRatios[0], SizeRatios[3], SizeRatios[2], Aspect, Width, Height,
                      Angle, Angle2, CenterX, CenterY, SubID);
        ar << ClassName << StoredText;
        ar.WriteFixed(ZValue, StoredValue, ColorLock);
        ar << TemplateInfo << Url;
    } else {
        int typeCode = 0, lockState = 0, selectState = 0;
        int l = 0, t = 0, r = 0, b = 0;
        float fl = 0, ft = 0, fr = 0, fb = 0;
        // Keeps the id drawn at construction, because the next read overwrites ObjectId.
        const int fresh = ObjectId;
        ar >> typeCode >> ObjectId >> lockState >> selectState >> PackCode;
        ar >> l >> t >> r >> b;
        ar >> fl >> ft >> fr >> fb;
        ar >> ShadowAnchor.X >> ShadowAnchor.Y >> AnchorRatios.X >> AnchorRatios.Y;
        ar >> SizeRatios[1] >> SizeRatios[0] >> SizeRatios[3] >> SizeRatios[2];
        ar >> Aspect >> Width >> Height >> Angle >> Angle2 >> CenterX >> CenterY;
        ar >> SubID >> ClassName >> StoredText >> ZValue >> StoredValue >> ColorLock >> TemplateInfo >> Url;
        // The edges are checked as they were read, before Frame is formed from their differences.
        RequireBoundedNumbers({double(l), double(t), double(r), double(b), fl, ft, fr, fb, ShadowAnchor.X,
                               ShadowAnchor.Y, Width, Height, Angle, Angle2, CenterX, CenterY});
        RequireFiniteNumbers({AnchorRatios.X, AnchorRatios.Y, SizeRatios[0], SizeRatios[1], SizeRatios[2],
                              SizeRatios[3], Aspect, ZValue});
        // The flag words travel as signed ints. A code with the top bit set, such as 0x80000000,
        // is read as a negative number and gets its bits back through the cast.
        TypeCode = DWORD(typeCode);
        LockState = DWORD(lockState);
        SelectState = DWORD(selectState);
        RepaintRect = CRect(l, t, r, b);
        Frame = RectF(fl, ft, fr - fl, fb - ft);
        ObjectId = AdoptLoadedId(ObjectId, fresh);
        // An archive without a document of this kind leaves Document as it was.
        if (auto* doc = dynamic_cast<IKanvoDoc*>(ar.m_pDocument))
            Document = doc;
        // The record carries nothing of a mouse operation, so these are reset to keep the loaded
        // shape from appearing to be in the middle of a drag.
        PendingAction = PENDING_NONE;
        DragDelta = PointF(0, 0);
        Tracking = 0;
        TrackPoint = CPoint(0, 0);
        HitCode = HIT_NONE;
    }
    // From here on storing and loading share the same lines, and each member chooses its direction
    // from the archive. The order of the calls is part of the format.
    ShadowInfo.Serialize(ar);
    LineInfo.Serialize(ar);
    FillInfo.Serialize(ar);
    CptAlter.Serialize(ar);
    Labels.Serialize(ar);
    Path.Serialize(ar);
    Attributes.Serialize(ar);
    // The document's in-memory undo snapshots also carry what the file leaves out.
    if (ar.m_bSnapshot) {
        PropertiesInfo.Serialize(ar);
        // Most shapes hold no texture: both sizes 0 in one step.
        auto present = [](const std::unique_ptr<vistrel::PixelBuffer>& t) { return t && !t->IsEmpty(); };
        // Four zeros are just what two SerializeTexture calls write for absent textures, so the
        // loading side needs no case of its own for this shortcut.
        if (ar.IsStoring() && !present(FillInfo.Texture) && !present(ShadowInfo.Texture)) {
            ar.WriteFixed(0, 0, 0, 0);
        } else {
            SerializeTexture(ar, FillInfo.Texture);
            SerializeTexture(ar, ShadowInfo.Texture);
        }
    }
    // Has to wait until Labels has been read, so that the labels get the same document as their
    // owner.
    if (ar.IsLoading())
        SetDocument(Document);
}

// Stores width, height and then the pixels, four bytes each. The pair 0, 0 stands for no texture,
// so an empty buffer is written like a missing one and comes back as null.
void CBaseObj::SerializeTexture(CArchive& ar, std::unique_ptr<vistrel::PixelBuffer>& texture)
{
    if (ar.IsStoring()) {
        const bool present = texture && !texture->IsEmpty();
        ar.WriteFixed(int(present ? texture->Width() : 0), int(present ? texture->Height() : 0));
        if (present)
            ar.Write(texture->Data(), UINT(texture->PixelCount() * sizeof(uint32_t)));
        return;
    }
    int width = 0, height = 0;
    ar >> width >> height;
    // The old texture goes before the checks, so a load that fails leaves no texture instead of a
    // stale one.
    texture.reset();
    if (width == 0 && height == 0)
        return;
    // Only 0 by 0 means no texture; a size with a single zero side is put to this test like any
    // other.
    if (!vistrel::PixelBuffer::SizeAcceptable(width, height))
        throw CArchiveException(CArchiveException::genericException);
    // The product is formed in 64 bits, since 70000 by 70000 is 4,900,000,000 and does not fit in
    // 32. The check precedes the allocation, so a wrong size in the data is not first turned into
    // memory.
    ar.CheckCount(uint64_t(width) * uint64_t(height), sizeof(uint32_t));
    auto picture = std::make_unique<vistrel::PixelBuffer>(width, height);
    ar.ReadExact(picture->Data(), UINT(picture->PixelCount() * sizeof(uint32_t)));
    // Handed over only after the pixels have been read in full; if the read throws, the member
    // stays null.
    texture = std::move(picture);
}

// ---------------------------------------------------------------------------------------------
// Mouse tracking and moving

int CBaseObj::GetTrackPoints(PointF*, PointF*, PointF*)
{
    return 0;
}

void CBaseObj::SetDocument(IKanvoDoc* document)
{
    Document = document;
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            label->SetDocument(document);
}

BOOL CBaseObj::TrackMove(int, int)
{
    return FALSE;
}

// Returns FALSE only when snapping is on and the snapped point equals the last one, which tells
// the caller that nothing moved. With snapping off it returns TRUE even for an unchanged point.
BOOL CBaseObj::SetTrackPoint(int x, int y)
{
    if (Document && Document->IsGridSnapOn()) {
        const int step = int(float(kSnapStep));
        x = SnapTowardZero(x, step);
        y = SnapTowardZero(y, step);
        if (x == TrackPoint.x && y == TrackPoint.y)
            return FALSE;
    }
    TrackPoint = CPoint(x, y);
    return TRUE;
}

// Moves the shape at once and repaints it. The first invalidation uses the old RepaintRect, so it
// must come before the move, and the last one must follow UpdateBounds to cover the new place.
void CBaseObj::Offset(int dx, int dy)
{
    InvalidateOffset(0, 0);
    MoveBy(PointF(float(dx), float(dy)));
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CBaseObj::SnapDrag(int, int) {}

void CBaseObj::PointHook(int, int) {}

// Shifts the centre, path, control points and labels without rebuilding the figure. Frame,
// ShadowAnchor and RepaintRect stay as they were, so the caller has to refresh them, as
// MoveCenterTo does.
void CBaseObj::MoveBy(PointF d)
{
    CenterX += d.X;
    CenterY += d.Y;
    Gdiplus::Matrix m;
    m.Translate(d.X, d.Y);
    Path.Path.Transform(&m);
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetNext(pos)))
            pt->Offset(d.X, d.Y);
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            label->MoveBy(d);
}

namespace {

// The centre rule of the size operations: a centre is taken only when both coordinates are set.
void TakeCentre(CBaseObj* obj, float cx, float cy)
{
    // One zero coordinate is enough to keep the old centre: (120, 0) is ignored as a whole, just
    // like (0, 0). Callers that change only the size can rely on that.
    if (cx != 0.0f && cy != 0.0f) {
        obj->CenterX = cx;
        obj->CenterY = cy;
    }
}

} // namespace

void CBaseObj::SetSize(float w, float h, float cx, float cy)
{
    Width = w;
    Height = h;
    TakeCentre(this, cx, cy);
    // The hooks take no arguments and see the new size only through the members, so Width, Height
    // and the centre must be set before them. Resize, Scale and ScaleAt keep the same order.
    UpdateCtrlPts();
    BuildPath();
}

void CBaseObj::Resize(float dw, float dh, float cx, float cy)
{
    Width += dw;
    Height += dh;
    TakeCentre(this, cx, cy);
    UpdateCtrlPts();
    BuildPath();
}

void CBaseObj::Scale(float sx, float sy, float cx, float cy)
{
    Width *= sx;
    Height *= sy;
    TakeCentre(this, cx, cy);
    UpdateCtrlPts();
    BuildPath();
}

// Fits the shape to an enclosing frame now gw by gh at (ox, oy), grown by dw and dh;
// SetAnchorRatios and SetSizeRatios must have run against the old frame. A shape of 50 by 20
// centred in a frame of 200 by 100 at the origin has X ratio 0.5 and W/a 0.25. When the frame
// becomes 300 wide, the centre goes to x 150 and the width grows by 0.25 * 100 to 75.
PointF CBaseObj::RefitToFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // Whole numbers kept whole, so that rescaling back gives the frame back.
    CenterX = RescaledValue(gw * AnchorRatios.X + ox);
    CenterY = RescaledValue(gh * AnchorRatios.Y + oy);
    // The squared cosine and sine weigh how far each side follows the frame's width or height. At
    // Angle2 0 the width follows dw; at 90 it follows dh while the height follows dw; at 45 both
    // count half.
    const double c = std::cos(Angle2 * kDegToRad);
    const float c2 = float(c * c), s2 = 1 - c2;
    // SizeRatios: W/a, H/b, W/b, H/a.
    const float ownDw = SizeRatios[0] * dw * c2 + SizeRatios[2] * dh * s2;
    const float ownDh = SizeRatios[1] * dh * c2 + SizeRatios[3] * dw * s2;
    Width = RescaledValue(Width + ownDw);
    Height = RescaledValue(Height + ownDh);
    // The centre was placed in the unturned frame, so the turn about the frame's corner has to
    // come last.
    RotateCenterAbout(angle, ox, oy);
    // Returns the growth before rounding, which can differ slightly from the change in Width and
    // Height.
    return PointF(ownDw, ownDh);
}

void CBaseObj::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    RefitToFrame(angle, gw, gh, dw, dh, ox, oy);
    UpdateCtrlPts();
    BuildPath();
}

void CBaseObj::RotateAt(float, float, float) {}

// Turns only the labels, their geometry about c and then their own angle. The shape's path, centre
// and Angle are untouched here; an override that turns those must still see to the labels, or they
// stay behind.
void CBaseObj::RotateGeometry(float angle, PointF c)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos))) {
            label->RotateGeometry(angle, c);
            label->AddAngle(angle);
        }
}

void CBaseObj::RotateCenterAbout(float angle, float cx, float cy)
{
    Gdiplus::Matrix m;
    // GDI+ puts each new step in front of the earlier ones, so a point is first moved by (-cx,
    // -cy), then turned, then moved back. A centre at (110, 50) turned by 90 about (100, 50) lands
    // on (100, 60).
    m.Translate(cx, cy);
    m.Rotate(angle);
    m.Translate(-cx, -cy);
    PointF p(CenterX, CenterY);
    m.TransformPoints(&p, 1);
    CenterX = p.X;
    CenterY = p.Y;
}

// ---------------------------------------------------------------------------------------------
// Connections: the defaults do nothing; the extended shapes and the connectors override them.

void CBaseObj::ClearConnections() {}
void CBaseObj::Connect(int, int, CBaseObj*) {}
void CBaseObj::AddConnection(int, int, CBaseObj*) {}
int CBaseObj::HitFreeEnd(PointF*)
{
    return -1;
}

// Takes the first target in the document's list order with a connection point at pt. With connect
// set it joins the given end to it; otherwise it only asks the view to highlight the point. The
// shape returned may be a member of a group, which is not itself the entry in the list.
CBaseObj* CBaseObj::FindConnectionTarget(int end, PointF* pt, BOOL connect)
{
    if (!Document || !pt)
        return nullptr;
    for (CBaseObj* shape : Document->GetShapeList()) {
        if (shape == this || !(shape->TypeCode & TYPE_CONNECT_TARGET))
            continue;
        int index = -1;
        CBaseObj* target = shape;
        if (shape->TypeCode == TYPE_PACK) {
            // A group names the member whose connection point lies there.
            auto* pack = dynamic_cast<CPackObj*>(shape);
            target = pack ? pack->FindMemberConnectPoint(pt, &index) : nullptr;
            // A group with no member at the point does not end the search; later shapes may still
            // match.
            if (!target)
                continue;
        } else {
            index = shape->HitTestConnectPoint(pt);
        }
        if (index < 0)
            continue;
        if (connect) {
            Connect(index, end, target);
        } else if (IKanvoView* view = GetView()) {
            view->AddHighlightPoint(*pt);
        }
        return target;
    }
    return nullptr;
}

int CBaseObj::HitTestConnectPoint(PointF*)
{
    return -1;
}
CBaseObj* CBaseObj::GlueFreeEnds(int, PointF*, BOOL)
{
    return nullptr;
}
void CBaseObj::ClearConnection(int) {}
void CBaseObj::Disconnect(int) {}
void CBaseObj::RemoveConnection(int, int, int, int) {}
void CBaseObj::DetachConnectors() {}
void CBaseObj::RecalcBounds(int) {}

// ---------------------------------------------------------------------------------------------
// Copying and areas

CBaseObj* CBaseObj::Clone(IKanvoDoc*)
{
    // A kind that does not override this cannot be copied; CopyTo leaves out a label whose Clone
    // gives null.
    return nullptr;
}

// Works on dest and src alone, not on this object. The owned lists are appended to and not emptied
// first, so dest should be newly made. ObjectId is not copied, and dest keeps its own.
void CBaseObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    dest->DragDelta = PointF(0, 0);
    dest->Tracking = 0;
    dest->TrackPoint = CPoint(0, 0);
    dest->HitCode = HIT_NONE;
    dest->TrackRect = RectF(0, 0, 0, 0);
    // An empty rectangle shows that no repaint area is known yet; it has to be computed before the
    // copy can be repainted through InvalidateOffset.
    dest->RepaintRect = CRect(0, 0, 0, 0);
    // The copy starts without the source's PackCode.
    dest->PackCode = 0;
    dest->PendingAction = PENDING_NONE;
    dest->Document = document;

    dest->Frame = src->Frame;
    dest->ShadowAnchor = src->ShadowAnchor;
    dest->TypeCode = src->TypeCode;
    dest->SelectState = src->SelectState;
    dest->LockState = src->LockState;
    dest->Angle = src->Angle;
    dest->Angle2 = src->Angle2;
    dest->Width = src->Width;
    dest->Height = src->Height;
    dest->AnchorRatios = src->AnchorRatios;
    for (int i = 0; i < 4; ++i)
        dest->SizeRatios[i] = src->SizeRatios[i];
    dest->Aspect = src->Aspect;
    dest->CenterX = src->CenterX;
    dest->CenterY = src->CenterY;
    dest->SubID = src->SubID;
    dest->StoredText = src->StoredText;
    dest->ClassName = src->ClassName;
    dest->ShadowInfo.CopyFrom(src->ShadowInfo);
    dest->LineInfo.CopyFrom(src->LineInfo);
    dest->FillInfo.CopyFrom(src->FillInfo);
    dest->ZValue = src->ZValue;
    dest->StoredValue = src->StoredValue;
    dest->ColorLock = src->ColorLock;
    dest->TemplateInfo = src->TemplateInfo;
    dest->Url = src->Url;
    dest->Path.Path.Reset();
    dest->Path.Path.AddPath(&src->Path.Path, FALSE);
    dest->Path.Flags = src->Path.Flags;

    // Points, labels and attributes are duplicated, not shared, since each shape deletes its own
    // in the destructor.
    for (POSITION pos = src->CptAlter.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(src->CptAlter.GetNext(pos)))
            dest->CptAlter.AddTail(new CCtrlPt(*pt));
    for (POSITION pos = src->Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(src->Labels.GetNext(pos)))
            if (CBaseObj* copy = label->Clone(document))
                dest->Labels.AddTail(copy);
    for (POSITION pos = src->Attributes.GetHeadPosition(); pos;)
        if (auto* attr = dynamic_cast<CAttributes*>(src->Attributes.GetNext(pos)))
            dest->Attributes.AddTail(attr->Clone());
}

// dx and dy are added after the conversion, so they count in client units and not in page units.
void CBaseObj::InvalidateOffset(int dx, int dy)
{
    IKanvoView* view = GetView();
    if (!view)
        return;
    CRect r = RepaintRect;
    view->LogicalToClientRect(&r);
    r.OffsetRect(dx, dy);
    view->InvalidateClientRect(r);
}

void CBaseObj::InvalidateArea(int x, int y, int w, int h)
{
    IKanvoView* view = GetView();
    if (!view)
        return;
    CRect r(x, y, x + w, y + h);
    view->LogicalToClientRect(&r);
    view->InvalidateClientRect(r);
}

void CBaseObj::InvalidateAreaF(float x, float y, float w, float h)
{
    IKanvoView* view = GetView();
    if (!view)
        return;
    CRect r(TruncToCoord(x), TruncToCoord(y), TruncToCoord(double(x) + w), TruncToCoord(double(y) + h));
    // The margin of 2 is added in page units, before the conversion, and makes up for the
    // fractions lost in the whole-number edges.
    r.InflateRect(2, 2);
    view->LogicalToClientRect(&r);
    view->InvalidateClientRect(r);
}

// Does nothing here, so RepaintRect keeps whatever it held unless the shape kind overrides this.
void CBaseObj::UpdateBounds() {}

// Adds no reach of its own; it passes the rectangle to those labels that show text, so an empty
// label does not enlarge the stored area.
void CBaseObj::UniteStoredReach(CRect* r)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label))
                label->UniteStoredReach(r);
}

// Measures the path and, with store set, makes the result the new Frame. A side below 1 grows by
// 1, so a level line of 80 by 0 gives 80 by 1 and a width of 0.4 gives 1.4; no frame comes out
// with a zero side.
RectF CBaseObj::GetBounds(RectF* out, BOOL store)
{
    RectF r = Path.FlatBounds();
    if (r.Width < 1)
        r.Width += 1;
    if (r.Height < 1)
        r.Height += 1;
    if (store)
        Frame = r;
    if (out)
        *out = r;
    return r;
}

// Takes the middle of the lower edge: a frame at (10, 20) of 100 by 50 gives (60, 70). It reads
// Frame as stored, so a stale Frame gives a stale anchor.
PointF CBaseObj::UpdateShadowAnchor(PointF* out)
{
    ShadowAnchor = PointF(Frame.X + Frame.Width / 2, Frame.Y + Frame.Height);
    if (out)
        *out = ShadowAnchor;
    return ShadowAnchor;
}

BOOL CBaseObj::IsInsideRect(int left, int top, int right, int bottom)
{
    const CRect given(left, top, right, bottom);
    const CRect own(TruncToCoord(Frame.X), TruncToCoord(Frame.Y), TruncToCoord(Frame.X + Frame.Width),
                    TruncToCoord(Frame.Y + Frame.Height));
    CRect both;
    both.UnionRect(own, given);
    // Joining the shape's frame to the given rectangle leaves it unchanged only if the frame lies
    // within it; touching edges count as inside.
    return both == given;
}

BOOL CBaseObj::HitTest(int x, int y)
{
    // Labels are asked first, and a label's own hit value is passed on to the caller.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (BOOL hit = label->HitTest(x, y))
                return hit;
    // The inside counts only when the shape is filled and both sides exceed 1. An unfilled or
    // nearly flat shape is hit near its outline alone.
    if (FillInfo.Mode != kNoFill && Width > 1 && Height > 1)
        return Path.Path.IsVisible(x, y) ? TRUE : FALSE;
    return IsNearOutline(Path.Path, LineInfo, x, y) ? TRUE : FALSE;
}

int CBaseObj::HitTestHandle(int, int)
{
    return -1;
}
ViewCursor CBaseObj::GetHandleCursor(int, UINT)
{
    return ViewCursor::None;
}
void CBaseObj::TrackHandle(int, int, int) {}

// ---------------------------------------------------------------------------------------------
// Mouse and keyboard events

void CBaseObj::ShowContextMenu(UINT, int x, int y)
{
    // The point is a page point, the menu opens at its client point.
    if (IKanvoView* view = GetView()) {
        // The view converts rectangles, so the point travels as a rectangle of zero size.
        CRect at(x, y, x, y);
        view->LogicalToClientRect(&at);
        view->TrackContextMenu(243, at.TopLeft());
    }
}

// Opens a drag that EndTrack or ResetTrack closes. HitCode takes the handle under the point, which
// is -1 unless the shape kind overrides HitTestHandle.
void CBaseObj::BeginTrack(UINT, int x, int y)
{
    TrackPoint = CPoint(x, y);
    Tracking = 1;
    HitCode = HitTestHandle(x, y);
}

// Finishes a drag: a body move is applied to the geometry once, then the bounds are refreshed and
// the tracking state is cleared. DragDelta must still hold the whole move when this is called.
void CBaseObj::EndTrack(UINT, int, int)
{
    // Needed before MoveBy and UpdateBounds, while RepaintRect still describes the old place.
    InvalidateOffset(0, 0);
    if (HitCode == HIT_BODY_MOVING) {
        MoveBy(DragDelta);
        TrackRect = RectF(0, 0, 0, 0);
    }
    UpdateBounds();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
    TrackPoint = CPoint(0, 0);
    DragDelta = PointF(0, 0);
    Tracking = 0;
    HitCode = HIT_NONE;
    PendingAction = PENDING_NONE;
}

void CBaseObj::TrackMouse(UINT, int, int) {}

void CBaseObj::OnDoubleClick(UINT, int, int)
{
    // The text goes to the middle of the lower edge, without regard to Angle: centre (100, 50) and
    // height 40 give (100, 70).
    if (IKanvoView* view = GetView())
        view->AddTextAt(TruncToCoord(CenterX), TruncToCoord(CenterY + Height / 2));
    InvalidateOffset(0, 0);
}

void CBaseObj::SetSelectBits(DWORD bits, BOOL on)
{
    if (on)
        SelectState |= bits;
    else
        SelectState &= ~bits;
}

void CBaseObj::SetLockState(DWORD mask)
{
    LockState = mask;
}

// Returns the matching bits and not 0 or 1: LockState 6 with mask 4 gives 4. Test the result
// against zero, not against TRUE.
DWORD CBaseObj::IsLocked(DWORD mask)
{
    return LockState & mask;
}

// ---------------------------------------------------------------------------------------------
// Style records

void CBaseObj::GetShadowInfo(SHADOWINFO* out)
{
    // The getters and setters of the shadow, line and fill records copy the whole record and
    // ignore null. The setters neither refresh the bounds nor ask for a repaint; that is left to
    // the caller.
    if (out)
        out->CopyFrom(ShadowInfo);
}

void CBaseObj::SetShadowInfo(const SHADOWINFO* record)
{
    if (record)
        ShadowInfo.CopyFrom(*record);
}

void CBaseObj::SetLineInfo(const LINEINFO* record)
{
    if (record)
        LineInfo.CopyFrom(*record);
}

void CBaseObj::GetLineInfo(LINEINFO* out)
{
    if (out)
        out->CopyFrom(LineInfo);
}

void CBaseObj::GetFillInfo(REGIONINFO* out)
{
    if (out)
        out->CopyFrom(FillInfo);
}

void CBaseObj::SetFillInfo(const REGIONINFO* record)
{
    if (record)
        FillInfo.CopyFrom(*record);
    // Lifts the lock even for a null record, so SetColors takes effect again afterwards.
    ColorLock = 0;
}

// ---------------------------------------------------------------------------------------------
// Building the figure: the shape kinds supply these.

void CBaseObj::CreateAdjustHandles() {}
void CBaseObj::UpdateCtrlPts() {}
void CBaseObj::MoveAdjustHandle(int, int, int) {}
void CBaseObj::AddTextLabel() {}
void CBaseObj::InitParts() {}
void CBaseObj::BuildPath() {}

// ---------------------------------------------------------------------------------------------
// Partial style changes and colours

void CBaseObj::SetLineColorFrom(const LINEINFO* record)
{
    if (record)
        LineInfo.Color = record->Color;
}

void CBaseObj::SetLineStyleFrom(const LINEINFO* record)
{
    if (record)
        LineInfo.Style = record->Style;
}

void CBaseObj::SetLineWidthFrom(const LINEINFO* record)
{
    if (record)
        LineInfo.Width = record->Width;
}

void CBaseObj::SetLineArrowsFrom(const LINEINFO* record)
{
    if (!record)
        return;
    LineInfo.StartStyle = record->StartStyle;
    LineInfo.StartSize = record->StartSize;
    LineInfo.EndStyle = record->EndStyle;
    LineInfo.EndSize = record->EndSize;
}

// Overwrites the ColorLock of the direct labels without keeping the old value. SetColors refuses
// only the value 1, so a label marked 2 still accepts colours.
void CBaseObj::MarkLabels(BYTE colorLock)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            label->ColorLock = colorLock;
}

void CBaseObj::RescaleShadowOffsets()
{
    if (ShadowInfo.FillMode == kNoFill || !Document)
        return;
    const float zoom = Document->GetZoom(), last = Document->GetLastRescaleZoom();
    // Guards the division below; the offsets then stay as they are.
    if (last == 0.0f)
        return;
    // Untruncated, so that zooming back gives the offsets back.
    const double factor = double(zoom) / double(last);
    // Going from zoom 1 to 1.5 gives the factor 1.5, by which an offset of 8 becomes 12.
    ShadowInfo.OffsetX = RescaledLength(ShadowInfo.OffsetX, factor);
    ShadowInfo.OffsetY = RescaledLength(ShadowInfo.OffsetY, factor);
}

// The follow object is not used by name again; it works through its constructor and destructor. It
// must be made before ScaleAt, while the old frame is in place, and must live to the end of the
// method, so it cannot become an unnamed temporary.
void CBaseObj::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    MarkLabels(2);
    ScaleAt(angle, gw, gh, dw, dh, ox, oy);
    RescaleShadowOffsets();
    MarkLabels(0);
}

void CBaseObj::SetTextColor(DWORD argb)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            label->SetTextColor(argb);
}

// Only the first label answers. Without labels out is left untouched, so the caller should fill it
// beforehand. SetTextInfo, by contrast, reaches the whole list.
void CBaseObj::GetTextInfo(TEXTINFO* out)
{
    if (!Labels.IsEmpty())
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetHead()))
            label->GetTextInfo(out);
}

void CBaseObj::SetTextInfo(const TEXTINFO* record)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            label->SetTextInfo(record);
}

// A ColorLock of 1 keeps both the shape and its labels from taking the colours. Labels receive
// only the text colour, not the line, fill or shadow colours.
void CBaseObj::SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text)
{
    if (ColorLock == 1)
        return;
    MixColors(line, fillFore, fillBack, shadowFore, shadowBack);
    SetTextColor(text);
}

void CBaseObj::MixColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack)
{
    // Keeps the shape's own alpha and takes the red, green and blue given: own 0x80112233 with
    // 0xFF445566 gives 0x80445566. A change of colours thus leaves transparency alone.
    auto mix = [](DWORD own, DWORD given) { return (own & 0xFF000000) | (given & 0x00FFFFFF); };
    LineInfo.Color = mix(LineInfo.Color, line);
    FillInfo.ForeColor = mix(FillInfo.ForeColor, fillFore);
    FillInfo.BackColor = mix(FillInfo.BackColor, fillBack);
    ShadowInfo.ForeColor = mix(ShadowInfo.ForeColor, shadowFore);
    ShadowInfo.BackColor = mix(ShadowInfo.BackColor, shadowBack);
}

// ---------------------------------------------------------------------------------------------
// Placing and ordering

void CBaseObj::MoveCenterTo(PointF p)
{
    // MoveBy works with differences, so the target is turned into a delta from the present centre.
    // No repaint is requested here, unlike in Offset.
    MoveBy(PointF(p.X - CenterX, p.Y - CenterY));
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
}

// Control point n belongs to label n, so the two lists have to stay in step. The handle is shown
// only while its label has something to show; an index past the end of either list does nothing.
void CBaseObj::UpdateLabelHandle(int index)
{
    if (index < 0)
        return;
    POSITION ptPos = CptAlter.FindIndex(index);
    POSITION labelPos = Labels.FindIndex(index);
    if (!ptPos || !labelPos)
        return;
    auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetAt(ptPos));
    auto* label = dynamic_cast<CBaseObj*>(Labels.GetAt(labelPos));
    if (pt && label)
        pt->SetVisible(LabelHasText(label) ? CPT_SHOWN : CPT_OFF);
}

void CBaseObj::MoveConnectedEnd(int, PointF) {}

void CBaseObj::AddAngle2(float delta)
{
    Angle2 = NormalizeAngle(Angle2 + delta);
}

void CBaseObj::AddAngle(float delta)
{
    // A NaN once added to Angle would survive each later addition, and the archive record would
    // then refuse the shape.
    if (!std::isfinite(delta))
        return;
    Angle = NormalizeAngle(Angle + delta);
}

BOOL CBaseObj::CombineRegion(Gdiplus::Region*)
{
    return FALSE;
}

// Stores the placement only. Path, control points, Frame and RepaintRect are not rebuilt, so this
// call alone does not change the figure.
void CBaseObj::SetPosition(PointF c, float w, float h, int subID)
{
    SubID = subID;
    CenterX = c.X;
    CenterY = c.Y;
    Width = w;
    Height = h;
    UpdateAspect();
}

void CBaseObj::SetPositionMarked(PointF c, float w, float h, int subID)
{
    // Named with its class so that an override of SetPosition is bypassed; SetPositionInt, by
    // contrast, goes through the override.
    CBaseObj::SetPosition(c, w, h, subID);
    SelectState |= SELECT_LABEL;
}

void CBaseObj::SetPositionInt(int cx, int cy, int w, int h, int subID)
{
    SetPosition(PointF(float(cx), float(cy)), float(w), float(h), subID);
}

void CBaseObj::GetFrameRatios(FrameRatios* out) const
{
    out->anchor = AnchorRatios;
    std::copy(std::begin(SizeRatios), std::end(SizeRatios), std::begin(out->size));
    // This class has no route scales; clearing them keeps old values out of a record that is used
    // again.
    out->scales.clear();
}

void CBaseObj::PutFrameRatios(const FrameRatios& ratios)
{
    AnchorRatios = ratios.anchor;
    std::copy(std::begin(ratios.size), std::end(ratios.size), std::begin(SizeRatios));
}

// Rescales a shape for a frame at (x, y) that goes from w0 by h0 to w1 by h1, borrowing the ratio
// fields for the purpose. For a width from 100 to 200 at x 0, a centre at 25 and a shape width of
// 10 give the ratios 0.25 and 0.1, so the centre goes to 50 and the width to 10 + 0.1 * 100 = 20.
void CBaseObj::RescaleAbout(float x, float y, float w0, float h0, float w1, float h1)
{
    FrameRatios kept;
    GetFrameRatios(&kept);
    // The ratios must be taken against the old frame before ScaleWithLabels changes the centre and
    // size they are computed from.
    SetAnchorRatios(x, y, w0, h0);
    SetSizeRatios(w0, h0);
    // A smart connector re-places its route handles from route scales: taken in the same frame.
    if (TypeCode == TYPE_CONNECT_LINE)
        if (IGroupConnector* connector = AsGroupConnector(this))
            connector->UpdateRouteScales(w0, h0, PointF(x, y));
    ScaleWithLabels(0.0f, w1, h1, w1 - w0, h1 - h0, x, y);
    // Puts back the ratios the shape held for another frame, which this temporary use must not
    // replace.
    PutFrameRatios(kept);
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
}

// A side of 0.01 or less leaves the earlier ratio in place, since no useful quotient can be formed
// from it.
void CBaseObj::SetAnchorRatios(float x, float y, float w, float h)
{
    if (w > 0.01f)
        AnchorRatios.X = (CenterX - x) / w;
    if (h > 0.01f)
        AnchorRatios.Y = (CenterY - y) / h;
}

void CBaseObj::UpdateAspect()
{
    // For 200 by 50 the aspect is 0.25. A width of 0.1 or less keeps the last aspect, so a shape
    // squeezed flat does not lose its proportions.
    if (Width > 0.1f)
        Aspect = Height / Width;
}

void CBaseObj::RotateAboutCtrlPt(float) {}
void CBaseObj::RotateBy(float) {}

// Ends a drag without applying it: DragDelta is dropped and MoveBy is not called, unlike in
// EndTrack. The bounds are then taken from the geometry as it stands.
void CBaseObj::ResetTrack()
{
    TrackPoint = CPoint(0, 0);
    DragDelta = PointF(0, 0);
    Tracking = 0;
    HitCode = HIT_NONE;
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
    PendingAction = PENDING_NONE;
}

// Without a shadow this does nothing, and Frame and ShadowAnchor keep their earlier values.
void CBaseObj::RefreshShadowBounds()
{
    if (ShadowInfo.FillMode != kNoFill) {
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
    }
}

CRect CBaseObj::GetEmptyRect(CRect* out)
{
    const CRect r(0, 0, 0, 0);
    if (out)
        *out = r;
    return r;
}

// Only a positive order is shifted, and it stops at 0: 3 shifted by -5 becomes 0. A shape at 0
// then stays there under further shifts, until AssignOrder or a load gives it a new value.
void CBaseObj::ShiftOrder(int delta)
{
    if (ZValue > 0)
        ZValue += float(delta);
    if (ZValue < 0)
        ZValue = 0;
}

// Numbers shapes in the order of the calls: with the counter at 5 the shape gets 5 and the next
// one 6.
void CBaseObj::AssignOrder(float* counter)
{
    if (!counter)
        return;
    ZValue = *counter;
    *counter += 1;
}

// Shortens the move so that the centre, not the edges, stays on the page; part of the shape may
// still hang over. With a page 800 wide and the centre at 790, a delta of 30 becomes 10. Each axis
// is treated on its own.
void CBaseObj::ClampToPage(PointF* delta)
{
    if (!delta)
        return;
    if (Document) {
        const Gdiplus::SizeF extent = Document->GetPageExtent();
        const float nx = CenterX + delta->X, ny = CenterY + delta->Y;
        if (nx < 0)
            delta->X = -CenterX;
        else if (nx > extent.Width)
            delta->X = extent.Width - CenterX;
        if (ny < 0)
            delta->Y = -CenterY;
        else if (ny > extent.Height)
            delta->Y = extent.Height - CenterY;
    }
    // No further than where the shape can be read back; its frame has followed the drag already.
    *delta = vistrel::ClampMoveToReadableRange(*this, *delta, false);
}

// Turns both points back by Angle about the centre, so the difference is measured along the
// shape's own axes. At Angle 90 a drag from (0, 0) to (0, 10) gives dx 10 and dy 0. The caller's
// points are overwritten with the turned ones; dx and dy may each be null.
void CBaseObj::UnrotatedDelta(PointF* p1, PointF* p2, float* dx, float* dy)
{
    if (!p1 || !p2)
        return;
    if (Angle != 0) {
        const PointF c(CenterX, CenterY);
        *p1 = RotatePointAbout(*p1, -Angle, c);
        *p2 = RotatePointAbout(*p2, -Angle, c);
    }
    if (dx)
        *dx = p2->X - p1->X;
    if (dy)
        *dy = p2->Y - p1->Y;
}

bool CBaseObj::LabelHasText(CBaseObj* label)
{
    // Labels are text objects; any other object in the list counts as showing something.
    if (auto* text = dynamic_cast<CTextObj*>(label))
        return !text->Text.IsEmpty();
    // A null label counts as showing nothing.
    return label != nullptr;
}
