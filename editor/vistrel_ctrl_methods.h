#pragma once
// The automation methods of the control, by family. Each family's source adds its entries to a
// method list; the control's dispatch table takes them in dispid order after the properties.
// Helpers shared by the families: typed arguments, colours at the boundary, the picture save and
// the command route that the toolbar and menus use.

#include "editor/vistrel_ctrl.h"
#include "platform/com/dispatch.h"
#include "platform/gfx/gdiplus.h"

#include <functional>
#include <string>
#include <vector>

class CBaseObj;
class CMulSelObj;

namespace vistrel::automation {

using Args = std::vector<VARIANT>;
using Body = std::function<VARIANT(CVistrelCtrl&, const Args&)>;

class MethodList {
public:
    // A method: the body gets the control and the arguments, counted and coerced already.
    void Add(DISPID dispid, const char* name, VARTYPE result, std::vector<DispParam> params, Body body);
    // A void method.
    void AddVoid(DISPID dispid, const char* name, std::vector<DispParam> params,
                 std::function<void(CVistrelCtrl&, const Args&)> body);
    // A method whose handler comes with later work: it answers "not available yet".
    void AddLater(DISPID dispid, const char* name, VARTYPE result, std::vector<DispParam> params);

    std::vector<DispEntry> entries;
};

// The families, one source each.
void AddFileMethods(MethodList& list);
void AddPageMethods(MethodList& list);
void AddStyleMethods(MethodList& list);
void AddGeometryMethods(MethodList& list);
void AddCommandMethods(MethodList& list);

// Arguments as the parameter types left them.
inline int32_t LongArg(const Args& a, size_t i)
{
    return a[i].lVal;
}
// A short: a value the 16 bits do not hold (a caller may set a short's full field) refuses the
// call before it changes anything.
int16_t ShortArg(const Args& a, size_t i);
inline float FloatArg(const Args& a, size_t i)
{
    return a[i].fltVal;
}
inline BOOL BoolArg(const Args& a, size_t i)
{
    return a[i].lVal != 0 ? TRUE : FALSE;
}
// A number a shape or the page stores, or that places a shape: finite and no larger in magnitude
// than the bound of numbers read from files, so that every drawing the control makes reads back.
// Anything else refuses the call before it changes anything.
float BoundedArg(const Args& a, size_t i);
// The same, and above zero: the page's sizes and grid space, which a file read back with anything
// else would have replaced.
float PositiveArg(const Args& a, size_t i);
// Refuses the call unless the shape, centred at (cx, cy), w by h, turned any way and with its
// centre anywhere within around of that point, keeps within its readable span
// (shapes/readable_range.h): where a file, at the zoom in force and at zoom 1.0, can hold it. All
// the shape reaches past its size (a group's members) moves, grows and turns with it.
void RequireShapeWithinBound(CBaseObj& shape, double cx, double cy, double w, double h, double around = 0);
inline OLE_COLOR ColorArg(const Args& a, size_t i)
{
    return OLE_COLOR(uint32_t(a[i].lVal));
}
inline const std::string& TextArg(const Args& a, size_t i)
{
    return a[i].bstrVal;
}

// An OLE colour translated by the control and stored opaque: 0xFFRRGGBB.
DWORD ArgbFromOle(const CVistrelCtrl& ctrl, OLE_COLOR color);
// A stored colour as it goes out: 0x00BBGGRR, alpha dropped.
OLE_COLOR OleFromArgb(DWORD argb);

// Saves a picture in the format numbered 1 (BMP) to 5 (PNG). FALSE for another number, a missing
// encoder or a failed save.
BOOL SavePictureByNumber(const Gdiplus::Bitmap& bitmap, int format, const std::string& path);

// Whether the view's command routing (view, then document) has a handler for the command.
bool ViewHandles(CVistrelCtrl& ctrl, UINT id);
// Throws "not available yet" unless the view's routing handles the command; the check comes
// before anything is changed.
void RequireViewCommand(CVistrelCtrl& ctrl, UINT id);
// Sends the command through the view's routing, the route of the toolbar and menus; throws "not
// available yet", having changed nothing, when nothing handles it.
void RunViewCommand(CVistrelCtrl& ctrl, UINT id);
// The same through the frame's routing (the view first, then the frame).
void RunFrameCommand(CVistrelCtrl& ctrl, UINT id);

// Runs a document operation; a class-library exception that escapes it gives FALSE.
BOOL GuardDocumentOperation(const std::function<BOOL()>& operation);

// What the property change handlers share with the methods of the same effect.
void ShowToolBar(CVistrelCtrl& ctrl, BOOL show);
void ShowRuler(CVistrelCtrl& ctrl, BOOL show);
void ShowTemplates(CVistrelCtrl& ctrl, BOOL show);
void ShowGrid(CVistrelCtrl& ctrl, BOOL show);

// The top-level shape with the id, or a member of the multiple selection with it, or null (-1
// matches none).
CBaseObj* FindShape(CVistrelCtrl& ctrl, long id);
// The multiple selection of the document's list that holds the shape, or null.
CMulSelObj* MultipleSelectionHolding(CVistrelCtrl& ctrl, const CBaseObj* shape);
// The shapes an id addresses: every entry of the list for -1, else the one found (or none).
std::vector<CBaseObj*> AddressedShapes(CVistrelCtrl& ctrl, long id);

} // namespace vistrel::automation
