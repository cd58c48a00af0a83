#pragma once
// The code spaces that shapes, the document and the view share: type codes with their family bits,
// selection and lock states, control-point kinds, hit codes, the pending undo steps of a mouse
// operation, and the view's tool states and cursors that shapes read and set. Files carry the type
// codes and the states, so every value here is fixed.

#include "platform/base/win_types.h"

// TypeCode: family bits, tested one at a time.
enum : DWORD {
    TYPE_BASE = 0x10000000,           // CBaseObj
    TYPE_EXTEND = 0x20000000,         // the extended shapes (CExtendObj)
    TYPE_LINE_FAMILY = 0x40000000,    // lines and connectors
    TYPE_CONNECT_TARGET = 0x80000000, // a shape that connectors may glue to
    TYPE_CONBAR_VECTOR = 0x01000000,
    TYPE_CLINE_FAMILY = 0x02000000, // the CLine family
    TYPE_VECTOR_FAMILY = 0x04000000,
    TYPE_VECTOR = 0x08000000,       // vector outlines (CVectorBase)
    TYPE_GROUP_FAMILY = 0x00100000, // groups and the multiple selection
    TYPE_MULTI_CONVECTOR = 0x00800000,
    TYPE_END_LINKS = 0x00001000, // connectors with end links
};

// TypeCode: the codes of the shape classes.
enum : DWORD {
    TYPE_TEXT = 0x20010000,
    TYPE_OLE = 0x20020000,
    TYPE_CLIP = 0x20040000,
    TYPE_FREEHAND = 0x20080000,
    TYPE_BACKGROUND = 0x20000010,
    TYPE_CONNECT_LINE = 0x42001001,
    TYPE_STRAIGHT_LINE = 0x42001002,
    TYPE_CURVE_LINE = 0x42001003,
    TYPE_BEZIER_LINE = 0x42001004,
    TYPE_ARC_LINE = 0x42001005,
    TYPE_METAFILE = 0xA4000001,
    TYPE_IMAGE = 0xA4000002,
    TYPE_DDB = 0xA4000004, // also the character shape
    TYPE_PACK = 0xA0100001,
    TYPE_MULSEL = 0x20100002,
    TYPE_SRECT = 0xA8000001,
    TYPE_SARROW = 0x41001001,
    TYPE_NET_TOPO = 0xE8200001,
    TYPE_REMARK = 0xE8200002,
    TYPE_COMPOSED = 0xA8400001,
    TYPE_MULTI_PART = 0xA8200001,
    TYPE_RECTANGLE = 0x28000010,
    TYPE_ELLIPSE = 0x28000020,
    TYPE_REGION = 0xA8000010,
    TYPE_LINES = 0xA8000020,
};

// SelectState bits.
enum : DWORD {
    SELECT_SELECTED = 0x1,
    SELECT_GROUP_MEMBER = 0x2,
    SELECT_MULSEL_MEMBER = 0x4,
    SELECT_MULSEL_ANCHOR = 0x8,
    SELECT_FRAME_ONLY = 0x10,
    SELECT_LABEL = 0x2000,
};

// LockState bits.
enum : DWORD {
    LOCK_WIDTH = 0x1,
    LOCK_HEIGHT = 0x2,
    LOCK_X = 0x4,
    LOCK_Y = 0x8,
    LOCK_ROTATION = 0x10,
    LOCK_ASPECT = 0x20,
    LOCK_BEGIN = 0x40,
    LOCK_END = 0x80,
    LOCK_SELECTION = 0x1000,
    LOCK_DELETION = 0x2000,
    LOCK_TEXT = 0x4000,
    LOCK_FORMAT = 0x8000,
};

// Kinds of a control point (the low 16 bits of CCtrlPt::Type).
enum : DWORD {
    CPT_PIVOT = 0x1,
    CPT_CONNECT = 0x2,
    CPT_HIDDEN = 0x4,
    CPT_FREE_START = 0x8,
    CPT_FREE_END = 0x10,
    CPT_HANDLE = 0x20,
    CPT_ROTATE = 0x40,
    CPT_JOINT = 0x80,
    CPT_MARKER = 0x100,
    CPT_ADJUST = 0x200,
    CPT_GLUED_START = 0x800,
    CPT_GLUED_END = 0x1000,
    CPT_ARC_DOT = 0x2000,
};
// A locked point is never hit and is drawn as a padlock.
constexpr DWORD CPT_LOCKED = 0x100000;
// Segment families in the top byte: the orientation of a route-segment handle, and the special
// adjustment handle.
constexpr DWORD CPT_SEG_VERTICAL = 0x1000000;
constexpr DWORD CPT_SEG_HORIZONTAL = 0x2000000;
constexpr DWORD CPT_SEG_SPECIAL = 0x4000000;

// Visible values: drawn and hit; hit but not drawn; neither.
enum : int { CPT_SHOWN = 1, CPT_HIT_ONLY = 2, CPT_OFF = 3 };

// What a point hits on a shape (HitCode, HitTestHandle).
enum : int {
    HIT_NONE = -1,
    HIT_SIZE_HANDLE = 100, // 100 + n: frame handle n, 0 to 7 clockwise from the top left
    HIT_SIZE_HANDLE_LAST = 107,
    HIT_ROTATE_HANDLE = 108,
    HIT_PIVOT = 109,
    HIT_CONNECT_POINT = 200, // 200 + i: connection point i, while the connection-point tool is on
    HIT_CONNECT_POINT_LAST = 999,
    HIT_BODY = 1000,
    HIT_START_END = 1001,
    HIT_END_END = 1002,
    HIT_BODY_MOVING = 1005,    // the body once a drag has begun
    HIT_SPECIAL_ADJUST = 1010, // an adjustment handle that dragging ignores
    HIT_ADJUST_HANDLE = 1100,  // 1100 + n: adjustment handle n
    HIT_ADJUST_HANDLE_LAST = 1999,
};

inline bool IsSizeHandleHit(int hit)
{
    return hit >= HIT_SIZE_HANDLE && hit <= HIT_SIZE_HANDLE_LAST;
}
inline bool IsConnectPointHit(int hit)
{
    return hit >= HIT_CONNECT_POINT && hit <= HIT_CONNECT_POINT_LAST;
}
inline bool IsBodyHit(int hit)
{
    return hit == HIT_BODY || hit == HIT_BODY_MOVING;
}
inline bool IsAdjustHandleHit(int hit)
{
    return hit == HIT_SPECIAL_ADJUST || (hit >= HIT_ADJUST_HANDLE && hit <= HIT_ADJUST_HANDLE_LAST);
}

// The undo step a mouse operation leaves pending (PendingAction); it is recorded under its name
// when the operation ends.
enum : int {
    PENDING_NONE = 0,
    PENDING_ADD = 1,           // "Add Shape"
    PENDING_DELETE = 2,        // "Delete Shape"
    PENDING_MOVE = 3,          // "Move"
    PENDING_ROTATE = 4,        // "Rotate"
    PENDING_PIVOT = 5,         // "Adjust CenterPoint"
    PENDING_COLOR = 6,         // "Change Color"
    PENDING_SCALE = 7,         // "Scale"
    PENDING_CONTROL_POINT = 8, // "Adjust Control Point"
    PENDING_CONNECT_POINT = 9, // "Adjust Connect Point"
    PENDING_BEGIN_POINT = 10,  // "Adjust Begin Point"
    PENDING_END_POINT = 11,    // "Adjust End Point"
    PENDING_ADJUST = 12,       // "Adjust Shape"
    PENDING_QUIET = 13,        // records nothing
    PENDING_CONNECT_DOT = 14,  // "Move Connect Dot"
    PENDING_EDIT_TEXT = 15,    // "Edit Text"
};

// The fill modes of a fill record (REGIONINFO::Mode) and of a shadow record (SHADOWINFO::FillMode).
inline constexpr int kNoFill = 0;
inline constexpr int kTextureFill = 1; // the record's picture
inline constexpr int kSolidFill = 2;
inline constexpr int kFirstHatchFill = 10; // 10 to 62: hatch style mode - 10
inline constexpr int kLastHatchFill = 62;
inline constexpr int kFirstGradientFill = 70; // 70 to 85 linear gradients, 86 to 91 path gradients
inline constexpr int kFirstPathGradientFill = 86;
inline constexpr int kLastGradientFill = 91;

// Textures and gradients turn with the shape (and follow its shadow); solid and hatch fills do not.
constexpr bool FillTurnsWithShape(int mode)
{
    return mode == kTextureFill || mode >= kFirstGradientFill;
}

// The view's edit mode: whether a text is edited in place in its rich-text editor.
enum class ViewEditMode : int {
    None = 0,
    Text = 4,
};

// The state of the view's tool machine (the view's ActionState and the state a drag returns to).
// An armed drawing tool's drawing state is the number after it. 4, 16, 19, 25 to 30, 36 and 37
// are free.
enum class ToolState : int {
    Idle = 0,           // the select tool
    RubberBand = 1,     // a band selection being dragged
    TextArmed = 2,      // the text tool: a press opens the Text dialog
    TextFrameDrag = 3,  // never entered; painting still draws the dragged frame in it
    RegionArmed = 5,    // the save-region tool
    RegionShown = 6,    // a region frame shown, waiting to be saved
    RegionOpening = 7,  // a region frame being dragged open
    ConnectorArmed = 8, // the smart connector tool
    ConnectorDrawing = 9,
    LineArmed = 10,
    LineDrawing = 11,
    RectangleArmed = 12,
    RectangleDrawing = 13,
    EllipseArmed = 14,
    EllipseDrawing = 15,
    CurveArmed = 17,
    CurveDrawing = 18, // each release adds a point until a double or right click
    BezierArmed = 20,
    BezierDrawing = 21,
    ArcArmed = 22,
    ArcDrawing = 23,
    Freehand = 24,          // presses draw freehand strokes; the view never enters it
    PressOnShape = 31,      // pressed on a shape that is not the first selected one
    PressOnSelected = 32,   // pressed on the first selected shape
    PressToAdd = 33,        // Ctrl-pressed on another shape while shapes are selected
    HandleDrag = 34,        // a handle of the first selected shape dragged
    MoveSelection = 35,     // the selection moved (or copied with Ctrl)
    ConnectPointArmed = 38, // the connection-point tool
    ConnectPointDrag = 39,  // a connection point dragged with that tool
};

// The connection-point tool, armed or dragging a point.
constexpr bool IsConnectPointToolState(ToolState state)
{
    return state == ToolState::ConnectPointArmed || state == ToolState::ConnectPointDrag;
}

// The view's cursors, by index into its cursor table. The four resize cursors follow each other
// clockwise, so a turned frame picks its cursor by counting on from SizeNwse.
enum class ViewCursor : int {
    None = -1,    // no cursor (a hit with none; to the view: the current one)
    Arrow = 0,    // nothing under the mouse
    SizeNwse = 1, // resize, top left to bottom right
    SizeNs = 2,   // resize, up and down
    SizeNesw = 3, // resize, top right to bottom left
    SizeWe = 4,   // resize, left and right
    Move = 5,     // over a shape
    Moving = 6,   // a shape's body being dragged
    Rotate = 7,   // over the rotation handle
    Rotating = 8, // the rotation handle being dragged
    Pivot = 9,    // the pivot handle
    ArcTool = 10,
    BezierTool = 11,
    CurveTool = 12,
    Hand = 13,
    EllipseTool = 14,
    AddOrCopy = 15, // Ctrl over a shape: add it to the selection, or copy by dragging
    ConnectorTool = 16,
    LineTool = 17,
    RectangleTool = 18,
    TextTool = 19,
    ConnectPointTool = 20,
    Pen = 21,
    CrossHair = 22, // the rubber band, and a line end where a line tool starts a new line
    DragPoint = 23, // a point to drag: a line end, a connection point, an adjustment handle
    RegionTool = 24,
    IBeam = 25,
};
