#pragma once
// Root of every shape of a drawing: identity codes, geometry, style records, owned lists, the
// process-wide object counter, and the virtual interface through which the document, the view,
// the dialogs and the automation methods reach each shape. The order of the virtual operations is
// fixed; subclasses add theirs after the last one.

#include "common/shape_codes.h"
#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/base/cstring.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus_fwd.h"
#include "shapes/ctrl_pt.h"
#include "shapes/kanvo_services.h"
#include "shapes/object_counter.h"
#include "shapes/path.h"
#include "shapes/style_records.h"

#include <memory>
#include <vector>

class CDC;
class CXmlNavigator;

class CBaseObj : public CObject {
    DECLARE_SERIAL(CBaseObj)

public:
    CBaseObj();
    CBaseObj(CPoint p1, CPoint p2);
    CBaseObj(const CBaseObj&) = delete;
    CBaseObj& operator=(const CBaseObj&) = delete;

    // Object basics.
    ~CBaseObj() override;
    void Serialize(CArchive& ar) override;

    // Mouse tracking and moving.
    virtual int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3);
    virtual void SetDocument(IKanvoDoc* document);
    virtual Gdiplus::Bitmap* RenderToBitmap();
    virtual BOOL TrackMove(int x, int y);
    virtual BOOL SetTrackPoint(int x, int y);
    virtual void Offset(int dx, int dy);
    virtual void SnapDrag(int x, int y);
    virtual void PointHook(int x, int y);
    virtual void MoveBy(Gdiplus::PointF d);
    virtual void SetSize(float w, float h, float cx, float cy);
    virtual void Resize(float dw, float dh, float cx, float cy);
    virtual void Scale(float sx, float sy, float cx, float cy);
    virtual void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    virtual void RotateAt(float angle, float cx, float cy);
    virtual void RotateGeometry(float angle, Gdiplus::PointF c);
    virtual void RotateCenterAbout(float angle, float cx, float cy);

    // Connections.
    virtual void ClearConnections();
    virtual void Connect(int index, int end, CBaseObj* target);
    virtual void AddConnection(int index, int end, CBaseObj* connector);
    virtual int HitFreeEnd(Gdiplus::PointF* pt);
    virtual CBaseObj* FindConnectionTarget(int end, Gdiplus::PointF* pt, BOOL connect);
    virtual int HitTestConnectPoint(Gdiplus::PointF* pt);
    virtual CBaseObj* GlueFreeEnds(int unused, Gdiplus::PointF* delta, BOOL connect);
    virtual void ClearConnection(int end);
    virtual void Disconnect(int end);
    virtual void RemoveConnection(int index, int end, int connectorId, int packCode);
    virtual void DetachConnectors();
    virtual void RecalcBounds(int unused);

    // Copying and areas.
    virtual CBaseObj* Clone(IKanvoDoc* document);
    virtual void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document);
    virtual void InvalidateOffset(int dx, int dy);
    virtual void InvalidateArea(int x, int y, int w, int h);
    virtual void UpdateBounds();
    // Widens a repaint rectangle as the archive stores it: there a text object's rectangle takes
    // in its reserved rectangle, and so reaches the page origin, and so does every rectangle that
    // takes in that one (an owner's of its labels, a group's of its members). The repaint
    // rectangle the view invalidates and culls by holds only what is drawn.
    virtual void UniteStoredReach(CRect* r);
    virtual CRect GetStrokeBounds(CRect* out);
    virtual Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store);
    virtual Gdiplus::PointF UpdateShadowAnchor(Gdiplus::PointF* out = nullptr);
    virtual BOOL IsInsideRect(int left, int top, int right, int bottom);
    virtual BOOL HitTest(int x, int y);
    virtual int HitTestHandle(int x, int y);
    virtual ViewCursor GetHandleCursor(int hit, UINT flags);
    virtual void TrackHandle(int hit, int x, int y);

    // Mouse and keyboard events.
    virtual void ShowContextMenu(UINT flags, int x, int y);
    virtual void BeginTrack(UINT flags, int x, int y);
    virtual void EndTrack(UINT flags, int x, int y);
    virtual void TrackMouse(UINT flags, int x, int y);
    virtual void OnDoubleClick(UINT flags, int x, int y);
    virtual void SetSelectBits(DWORD bits, BOOL on);
    virtual void SetLockState(DWORD mask);
    virtual DWORD IsLocked(DWORD mask);

    // Drawing.
    virtual void DrawPlain(CDC* ctx);
    virtual void DrawCtrlPts(CDC* ctx);
    virtual void Draw(CDC* ctx);
    virtual void DrawBody(CDC* ctx);
    virtual void DrawShadow(CDC* ctx);
    virtual void DrawDragOutline(CDC* ctx, float dx, float dy);
    virtual void RenderPath(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, int flags, LINEINFO* line,
                            REGIONINFO* fill, int x, int y, int w, int h);
    virtual void RenderShadow(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, int flags, SHADOWINFO* shadow);
    virtual void Render(Gdiplus::Graphics* graphics);
    virtual void DrawSelectMarks(CDC* ctx);
    virtual void DrawConnectPoints(CDC* ctx);

    // Style records.
    virtual void GetShadowInfo(SHADOWINFO* out);
    virtual void SetShadowInfo(const SHADOWINFO* record);
    virtual void GetShadowBounds(CRect* out);
    virtual void SetLineInfo(const LINEINFO* record);
    virtual void GetLineInfo(LINEINFO* out);
    virtual void GetFillInfo(REGIONINFO* out);
    virtual void SetFillInfo(const REGIONINFO* record);

    // Building the figure.
    virtual void CreateAdjustHandles();
    virtual void UpdateCtrlPts();
    virtual void MoveAdjustHandle(int hit, int x, int y);
    virtual void AddTextLabel();
    virtual void InitParts();
    virtual void BuildPath();

    // XML.
    virtual void WriteXml(CXmlNavigator& nav);
    virtual void ReadXml(CXmlNavigator& nav, const char* name);

    // Partial style changes and colours.
    virtual void SetLineColorFrom(const LINEINFO* record);
    virtual void SetLineStyleFrom(const LINEINFO* record);
    virtual void SetLineWidthFrom(const LINEINFO* record);
    virtual void SetLineArrowsFrom(const LINEINFO* record);
    virtual void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    virtual void SetTextColor(DWORD argb);
    virtual void GetTextInfo(TEXTINFO* out);
    virtual void SetTextInfo(const TEXTINFO* record);
    virtual void SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text);

    // Placing and ordering.
    virtual void MoveCenterTo(Gdiplus::PointF p);
    virtual void UpdateLabelHandle(int index);
    virtual void MoveConnectedEnd(int end, Gdiplus::PointF p);
    virtual void AddAngle2(float delta);
    virtual BOOL CombineRegion(Gdiplus::Region* region);
    virtual void SetPosition(Gdiplus::PointF c, float w, float h, int subID);
    virtual void SetPositionMarked(Gdiplus::PointF c, float w, float h, int subID);
    virtual void SetAnchorRatios(float x, float y, float w, float h);
    // The ratios a rescale in a frame is worked out from: the anchor and size ratios, and the
    // scales of the points a class re-places from them in the frame (a line's ends, a smart
    // connector's route). A shape's record holds the ones of the frame it was last rescaled in.
    struct FrameRatios {
        Gdiplus::PointF anchor;
        float size[4] = {};
        std::vector<Gdiplus::PointF> scales;
    };
    virtual void GetFrameRatios(FrameRatios* out) const;
    virtual void PutFrameRatios(const FrameRatios& ratios);
    virtual void UpdateAspect();
    virtual void RotateAboutCtrlPt(float angle);
    virtual void RotateBy(float angle);
    virtual void ResetTrack();
    virtual void RefreshShadowBounds();
    virtual CRect GetEmptyRect(CRect* out);
    virtual void ShiftOrder(int delta);
    virtual void AssignOrder(float* counter);

    // Non-virtual operations.
    int GetID() const { return ObjectId; }
    DWORD GetTypeCode() const { return TypeCode; }
    int GetTypeID() const;
    void SetTemplateInfo(const CString& info) { TemplateInfo = info; }
    CString GetTemplateInfo() const { return TemplateInfo; }
    void FlushPendingAction();
    void SetSizeRatios(float a, float b);
    // The shape and its labels rescaled from the frame w0 x h0 to w1 x h1 that keeps its top-left
    // corner (x, y), as a zoom rescales the drawing in the page. The ratios it is worked out from
    // are taken in that frame for this rescale only: the shape keeps its own, so that a zoom leaves
    // its record as it was.
    void RescaleAbout(float x, float y, float w0, float h0, float w1, float h1);
    void InvalidateAreaF(float x, float y, float w, float h);
    void AddAngle(float delta);
    void ClampToPage(Gdiplus::PointF* delta);
    void UnrotatedDelta(Gdiplus::PointF* p1, Gdiplus::PointF* p2, float* dx, float* dy);
    void SetPositionInt(int cx, int cy, int w, int h, int subID);
    Gdiplus::PointF GetCenter() const { return Gdiplus::PointF(CenterX, CenterY); }
    // Reads the centre, size and angle from the next "Position" child of the element the navigator
    // stands in; FALSE, with nothing changed, when there is none.
    BOOL ReadXmlPosition(CXmlNavigator& nav);
    // Places the shape at the centre, size and angle it holds, as after reading them: frame,
    // turn, stored bounds, outline and repaint area; rescale also runs Scale (1, 1, 0, 0).
    void PlaceAtReadPosition(int subID, BOOL rescale);

    // The view of the owning document, or null.
    IKanvoView* GetView() const;

    // Owning document.
    IKanvoDoc* Document = nullptr;
    // Tracking state.
    Gdiplus::PointF DragDelta;
    int Tracking = 0;
    CPoint TrackPoint;
    int HitCode = HIT_NONE;
    Gdiplus::RectF TrackRect;
    // Identity and state codes.
    DWORD TypeCode = TYPE_BASE;
    int SubID = 0;
    int ObjectId = 0;
    int PackCode = 0;
    DWORD SelectState = 0;
    DWORD LockState = 0;
    int PendingAction = 0;
    // Geometry.
    CRect RepaintRect; // x, y, width, height held as left, top, right, bottom
    Gdiplus::RectF Frame;
    Gdiplus::PointF ShadowAnchor;
    float Angle = 0;
    float Angle2 = 0;
    float Width = 0;
    float Height = 0;
    float CenterX = 0;
    float CenterY = 0;
    float Aspect = 1.0f;
    float SizeRatios[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // W/a, H/b, W/b, H/a
    Gdiplus::PointF AnchorRatios{1.0f, 1.0f};
    // Path and style records.
    CPath Path;
    SHADOWINFO ShadowInfo;
    LINEINFO LineInfo;
    REGIONINFO FillInfo;
    // Stacking order, stored value, colour lock, template and the other plain fields.
    float ZValue = 0;
    int StoredValue = 0;
    BYTE ColorLock = 0;
    CString TemplateInfo;
    CString Url;
    PROPERTIESINFO PropertiesInfo;
    CString ClassName;
    CString StoredText;
    // Owned lists: control points, labels, attribute records.
    CTypedPtrList<CObList, CCtrlPt*> CptAlter;
    CTypedPtrList<CObList, CBaseObj*> Labels;
    CTypedPtrList<CObList, CAttributes*> Attributes;

protected:
    void InitFields();
    // The new RGB over the old alpha of the line, fill and shadow colours (SetColors without the
    // colour lock and the text).
    void MixColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack);
    // The colour-lock byte of every label, and the shadow offsets scaled by the last zoom change:
    // the two halves of rescaling with labels.
    void MarkLabels(BYTE colorLock);
    void RescaleShadowOffsets();
    // The frame refit of ScaleAt: the centre from its anchor ratios in the frame gw x gh at
    // (ox, oy), the size grown by the frame's change (dw, dh) shared out by how far Angle2 turns
    // this shape against the frame, and the centre turned with the frame by angle. Gives the size
    // change, which members of a group take on.
    Gdiplus::PointF RefitToFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    // What the head of an "object" element holds besides its type, id, template, SubID, Position
    // and the style records in Format.
    enum XmlHeadParts : unsigned {
        XML_HEAD_STATES = 0x1,  // LockState and SelectState in Format
        XML_HEAD_LABEL = 0x2,   // "SubTextObj" with the first label
        XML_HEAD_HANDLES = 0x4, // "CptAlter" with the adjustment handles
        XML_HEAD_ALL = 0x7,
    };
    // Opens an "object" element of the type and writes its head with the parts asked for (a group
    // has no lock or selection state of its own in its element); the navigator is left standing
    // in "Content" for the element's own children.
    void WriteXmlHead(CXmlNavigator& nav, const char* type, unsigned parts = XML_HEAD_ALL);
    // Reads SubID, Position and Format, the navigator standing in "Content".
    void ReadXmlHead(CXmlNavigator& nav);
    // The start of reading an element whose "Info" carries nothing: only under the name
    // "Content", into its first child, the head read and "Info" passed. FALSE when there is
    // nothing to read.
    BOOL ReadXmlPrologue(CXmlNavigator& nav, const char* name);
    // Reads the first label; TRUE when a label with text read from the element replaced the
    // shape's labels.
    BOOL ReadXmlLabel(CXmlNavigator& nav);
    // Turns the shape's parts by its angle about its centre, as a reader does after reading
    // "Position"; a label just read from the element stands where it was written, turned already,
    // and is held aside.
    void TurnReadGeometry(BOOL labelRead);
    static void ReadXmlPoints(CXmlNavigator& nav, const char* element, CTypedPtrList<CObList, CCtrlPt*>& points);
    // Whether a label shows any text; labels without text are neither drawn nor measured.
    static bool LabelHasText(CBaseObj* label);
    // A texture picture in an undo snapshot: width and height, then the pixels.
    static void SerializeTexture(CArchive& ar, std::unique_ptr<vistrel::PixelBuffer>& texture);
};
