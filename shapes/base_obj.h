#pragma once
// Root of every shape of a drawing: identity codes, geometry, style records, owned lists, the
// process-wide object counter, and the virtual interface through which the document, the view,
// the dialogs and the automation methods reach each shape. The order of the virtual operations is
// fixed; subclasses add theirs after the last one.
//
// The contract, one line for each operation or group: what it does, who calls it, and what an
// override must keep. Points are page coordinates; "flags" are those of the window's mouse
// messages (MK_*). A parameter named `unused` is kept for the fixed order: no class acts on it.
// Where a default is "nothing", CBaseObj does nothing and returns nothing (or FALSE, -1, null).
// What a new shape class overrides is listed beside the registration example in shape_registry.h.

#include "common/shape_codes.h"
#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/base/cstring.h"
#include "platform/base/state_hash.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus_fwd.h"
#include "shapes/ctrl_pt.h"
#include "shapes/kanvo_services.h"
#include "shapes/object_counter.h"
#include "shapes/path.h"
#include "shapes/style_records.h"

#include <memory>
#include <type_traits>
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
    // Frees the owned lists (control points, labels, attribute records). Serialize writes and
    // reads the archive record; an override calls the base first and then writes its own fields,
    // in the same order both ways (undo snapshots go through it too).
    ~CBaseObj() override;
    void Serialize(CArchive& ar) override;

    // Mouse tracking and moving.
    // How many points (0 to 3) mark the current mouse operation on the rulers; the view reads
    // them after each drag step. Default 0.
    virtual int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3);
    // Sets Document and hands it to every label; an override passes it to whatever else it owns.
    virtual void SetDocument(IKanvoDoc* document);
    // A picture of the shape as drawn plainly, owned by the caller (export of one shape).
    virtual Gdiplus::Bitmap* RenderToBitmap();
    // One step of a body drag (the view while the body is held); default FALSE. SetTrackPoint
    // stores the mouse point, grid-snapped while snapping is on: FALSE when it did not change.
    virtual BOOL TrackMove(int x, int y);
    virtual BOOL SetTrackPoint(int x, int y);
    // Moves by a whole-pixel delta with repaint (nudges, the view's moves); SnapDrag corrects a
    // body drag so that connection points meet connector ends (default nothing); PointHook is
    // called by nothing.
    virtual void Offset(int dx, int dy);
    virtual void SnapDrag(int x, int y);
    virtual void PointHook(int x, int y);
    // Translates centre, path, control points and labels by d without repaint and without
    // touching Frame or RepaintRect: the caller refreshes those. Every move ends here, so an
    // override moves whatever else the class holds in page coordinates.
    virtual void MoveBy(Gdiplus::PointF d);
    // Size changes (dialogs, automation, handle drags): set, grow or scale Width and Height,
    // the centre moved to (cx, cy) only when both are non-zero; each ends with UpdateCtrlPts and
    // BuildPath. ScaleAt re-fits a group member after its group's frame changed (RefitToFrame).
    virtual void SetSize(float w, float h, float cx, float cy);
    virtual void Resize(float dw, float dh, float cx, float cy);
    virtual void Scale(float sx, float sy, float cx, float cy);
    virtual void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    // Turns: RotateAt the whole shape about a point (default nothing), RotateGeometry the
    // geometry about c without touching Angle (default: the labels), RotateCenterAbout the centre
    // point only.
    virtual void RotateAt(float angle, float cx, float cy);
    virtual void RotateGeometry(float angle, Gdiplus::PointF c);
    virtual void RotateCenterAbout(float angle, float cx, float cy);

    // Connections.
    // Glue between connector ends and connection points. A connector records its glued ends
    // (Connect, ClearConnection, Disconnect, HitFreeEnd) and a target records the connectors glued
    // to it (AddConnection, RemoveConnection, DetachConnectors); ClearConnections forgets every
    // record without telling the other side (copies start unglued). FindConnectionTarget looks in
    // the document for a connection point under a connector end and glues it (connect TRUE) or
    // highlights it; HitTestConnectPoint gives the own point there (-1 none); GlueFreeEnds glues or
    // highlights the free connector ends that the shape's points meet after a move by delta.
    // Defaults do nothing; a class with connection points or ends overrides its side in pairs.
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
    // Nothing, in every class.
    virtual void RecalcBounds(int unused);

    // Copying and areas.
    // A new object of the class filled by CopyTo, for the document (paste, Ctrl-drag, gallery
    // drop, undo); default null, so every concrete class overrides it. CopyTo copies src's
    // persistent state into dest (not ObjectId, never the glue); an override calls the base and
    // then copies its own fields, deep.
    virtual CBaseObj* Clone(IKanvoDoc* document);
    virtual void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document);
    // Repaint requests to the view: RepaintRect moved by a client delta, or a page rectangle.
    virtual void InvalidateOffset(int dx, int dy);
    virtual void InvalidateArea(int x, int y, int w, int h);
    // Recomputes RepaintRect, the area the view repaints and culls by; called after every
    // geometry change. An override must cover everything the class draws (labels, arrowheads,
    // shadow, handles), or parts are left unpainted.
    virtual void UpdateBounds();
    // Widens a repaint rectangle as the archive stores it: there a text object's rectangle takes
    // in its reserved rectangle, and so reaches the page origin, and so does every rectangle that
    // takes in that one (an owner's of its labels, a group's of its members). The repaint
    // rectangle the view invalidates and culls by holds only what is drawn.
    virtual void UniteStoredReach(CRect* r);
    // Bounds: the path stroked with the line pen; the outline of the path (stored as Frame when
    // store is TRUE); the shadow's anchor below the frame's middle.
    virtual CRect GetStrokeBounds(CRect* out);
    virtual Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store);
    virtual Gdiplus::PointF UpdateShadowAnchor(Gdiplus::PointF* out = nullptr);
    // Hit tests: Frame inside a rubber band; the point on the shape (labels first, then the filled
    // path or the widened outline); the HitCode of the handle under the point (-1 none) and its
    // cursor (None for none). The view's press and hover go through these.
    virtual BOOL IsInsideRect(int left, int top, int right, int bottom);
    virtual BOOL HitTest(int x, int y);
    virtual int HitTestHandle(int x, int y);
    virtual ViewCursor GetHandleCursor(int hit, UINT flags);
    // A mouse move while a handle or the body is held (from TrackMouse); default nothing.
    virtual void TrackHandle(int hit, int x, int y);

    // Mouse and keyboard events.
    // The view's mouse messages, in page points. BeginTrack (press) stores the point and the hit
    // handle; TrackMouse (every move) sets the view's cursor while hovering and drags while
    // tracking; EndTrack (release) finishes the drag, refreshes the bounds and must record the
    // operation's step (FlushPendingAction) before it clears PendingAction; ResetTrack below cancels.
    // ShowContextMenu is the right click's menu; OnDoubleClick starts a text below the shape.
    virtual void ShowContextMenu(UINT flags, int x, int y);
    virtual void BeginTrack(UINT flags, int x, int y);
    virtual void EndTrack(UINT flags, int x, int y);
    virtual void TrackMouse(UINT flags, int x, int y);
    virtual void OnDoubleClick(UINT flags, int x, int y);
    // SelectState and LockState bits (SELECT_*, LOCK_*): set or clear, store, test.
    virtual void SetSelectBits(DWORD bits, BOOL on);
    virtual void SetLockState(DWORD mask);
    virtual DWORD IsLocked(DWORD mask);

    // Drawing.
    // Drawing, on the document's passes. Draw paints the shape on screen: shadow, DrawBody, then
    // connection points and selection marks unless printing. DrawPlain is the same without marks,
    // for pages, pictures and print. DrawBody draws the figure (Render on a graphics of ctx) and
    // then the labels that show text. Render fills and strokes the shape's own path through
    // RenderPath, the one place that makes the brush and the pen from the style records;
    // RenderShadow fills the shadow, a transformed copy of the outline. DrawCtrlPts draws the
    // handles of the first selected shape, DrawDragOutline the dashed frame of a body drag,
    // DrawSelectMarks and DrawConnectPoints the marks (default nothing). A class with a figure of
    // its own overrides Render (or DrawBody when it draws no path, as pictures do); Draw and
    // DrawPlain keep their order: shadow under body under marks.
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
    // The style records copied in and out (format dialogs, automation, new shapes); SetFillInfo
    // also clears ColorLock. An override of a class whose parts carry records passes them on.
    virtual void GetShadowInfo(SHADOWINFO* out);
    virtual void SetShadowInfo(const SHADOWINFO* record);
    virtual void GetShadowBounds(CRect* out);
    virtual void SetLineInfo(const LINEINFO* record);
    virtual void GetLineInfo(LINEINFO* out);
    virtual void GetFillInfo(REGIONINFO* out);
    virtual void SetFillInfo(const REGIONINFO* record);

    // Building the figure.
    // Building the figure; all nothing in CBaseObj. CreateAdjustHandles makes the kind's yellow
    // handles, UpdateCtrlPts re-places handles and points after a geometry change, MoveAdjustHandle
    // drags handle hit - 1100, AddTextLabel attaches a new label, InitParts builds the derived parts
    // of a newly placed shape, BuildPath rebuilds Path from kind, frame, angle and handles. A class
    // with a figure overrides BuildPath (and UpdateCtrlPts when it has points), and every size or
    // turn calls them.
    virtual void CreateAdjustHandles();
    virtual void UpdateCtrlPts();
    virtual void MoveAdjustHandle(int hit, int x, int y);
    virtual void AddTextLabel();
    virtual void InitParts();
    virtual void BuildPath();

    // XML.
    // The XML "object" element (document and group writers and readers, through the registry).
    // A class overrides both, with WriteXmlHead and ReadXmlHead below, and reads what it writes.
    virtual void WriteXml(CXmlNavigator& nav);
    virtual void ReadXml(CXmlNavigator& nav, const char* name);

    // Partial style changes and colours.
    // One part of a line record (the Line dialog's colour, style, width and arrowhead commands).
    virtual void SetLineColorFrom(const LINEINFO* record);
    virtual void SetLineStyleFrom(const LINEINFO* record);
    virtual void SetLineWidthFrom(const LINEINFO* record);
    virtual void SetLineArrowsFrom(const LINEINFO* record);
    // ScaleAt with the labels' colour locks marked and the shadow offsets rescaled (zoom).
    virtual void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    // Text records, handed to the labels (the first label answers GetTextInfo); SetColors is a
    // colour scheme: new RGB over the old alpha, nothing while ColorLock is 1.
    virtual void SetTextColor(DWORD argb);
    virtual void GetTextInfo(TEXTINFO* out);
    virtual void SetTextInfo(const TEXTINFO* record);
    virtual void SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text);

    // Placing and ordering.
    // Placing: the centre moved to p with the bounds refreshed (gallery drop, automation).
    virtual void MoveCenterTo(Gdiplus::PointF p);
    // Shows or hides a label's handle by its text; nothing calls it.
    virtual void UpdateLabelHandle(int index);
    // A connector's end moved to p because the shape it is glued to moved (UpdateConnectors of
    // the target); default nothing. AddAngle2 turns the group-relative angle, kept within +-180.
    virtual void MoveConnectedEnd(int end, Gdiplus::PointF p);
    virtual void AddAngle2(float delta);
    // Unites the own area into a region (region shapes); default FALSE.
    virtual BOOL CombineRegion(Gdiplus::Region* region);
    // Places the shape by centre, size and kind (readers, the gallery, the tools); an override
    // calls the base and builds its figure. SetPositionMarked places a label (base SetPosition,
    // then the label bit); SetAnchorRatios keeps the centre's place in a group's frame.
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
    // Aspect from Height / Width. RotateAboutCtrlPt turns about the pivot and RotateBy takes a
    // key's turn (default nothing). ResetTrack cancels a mouse operation: tracking state cleared,
    // bounds refreshed, nothing recorded. RefreshShadowBounds stores Frame and the shadow anchor
    // when there is a shadow. GetEmptyRect is called by nothing.
    virtual void UpdateAspect();
    virtual void RotateAboutCtrlPt(float angle);
    virtual void RotateBy(float angle);
    virtual void ResetTrack();
    virtual void RefreshShadowBounds();
    virtual CRect GetEmptyRect(CRect* out);
    // Stacking: ZValue moved by delta (never below 0), or given the next value of a counter.
    virtual void ShiftOrder(int delta);
    virtual void AssignOrder(float* counter);
    // State hash: adds to the hasher every part of the shape's state that lies outside its image
    // (GetStateHash below): texts, points and lists on the heap, owned shapes by their own state
    // hash, pictures by their pixels. An override adds its class's parts and ends by calling its
    // base's.
    virtual void HashOwnedState(vistrel::StateHasher& hasher) const;
    // Ranges of the image that the state hash leaves out: state that operations which leave the
    // record as it was still set (a press's mouse state, caches of what other fields give) and that
    // no record's writing reads. A range that does not fit (no room left, or not after the ranges
    // before it) is hashed after all: the hash then only changes more often.
    struct ImageGaps {
        static constexpr int kRoom = 4;
        void AddRange(const void* begin, const void* end)
        {
            if (count == kRoom)
                return;
            at[count][0] = static_cast<const unsigned char*>(begin);
            at[count][1] = static_cast<const unsigned char*>(end);
            ++count;
        }
        // From the first member to the last, both included: members of one access section, which
        // lie in declaration order.
        template <class First, class Last> void Add(const First* first, const Last* last) { AddRange(first, last + 1); }
        const unsigned char* at[kRoom][2];
        int count = 0;
    };
    // An override adds its base's ranges first and then its own, which lie after them.
    virtual void AddImageGaps(ImageGaps& gaps) const;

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
    // A hash of the whole state of the shape: its image (the memory of the most-derived object)
    // and what it owns outside it (HashOwnedState). When two calls give the same value, the
    // shape's undo record written between them is the same bytes in the same archive state. Never 0.
    uint64_t GetStateHash() const;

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
    // Parts of the state hash that several classes hold: a text by its characters; a path by its
    // fill mode, points and types; handles by their fields; owned shapes by their state hash; a
    // picture by its size and pixels (nothing but a mark when there is none).
    static void HashText(vistrel::StateHasher& hasher, const CString& text);
    static void HashPath(vistrel::StateHasher& hasher, const Gdiplus::GraphicsPath& path);
    static void HashPoint(vistrel::StateHasher& hasher, const CCtrlPt& point);
    static void HashPoints(vistrel::StateHasher& hasher, const CTypedPtrList<CObList, CCtrlPt*>& points);
    static void HashShapes(vistrel::StateHasher& hasher, const CTypedPtrList<CObList, CBaseObj*>& shapes);
    static void HashPixels(vistrel::StateHasher& hasher, const vistrel::PixelBuffer* pixels);
    // Items by their bytes: for values without padding.
    template <class T> static void HashVector(vistrel::StateHasher& hasher, const std::vector<T>& items)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        hasher.Word(items.size());
        if (!items.empty())
            hasher.Bytes(items.data(), items.size() * sizeof(T));
    }
};
