// What the automation families share: the method list, colours at the boundary, the picture save
// by format number, the command route and the shapes an id addresses.

#include "editor/vistrel_ctrl_methods.h"

#include "document/kanvo_doc.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/afx/file_numbers.h"
#include "shapes/base_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/readable_range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace vistrel::automation {

namespace {

// The encoder of each picture format number, 1 to 5.
constexpr const char* kPictureMimeTypes[] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};

} // namespace

// The entry's call closure is the bridge from the untyped dispatch object to the control: it turns
// the pointer back into a CVistrelCtrl and hands the arguments on in declared order, so index i in
// a body is the i-th entry of params.
void MethodList::Add(DISPID dispid, const char* name, VARTYPE result, std::vector<DispParam> params, Body body)
{
    DispEntry e;
    e.dispid = dispid;
    e.name = name;
    e.kind = DispKind::method;
    e.result = result;
    e.params = std::move(params);
    // The body is moved into the closure, so the entry owns it and stays callable after the
    // registering function has returned.
    e.call = [body = std::move(body)](void* object, const std::vector<VARIANT>& args) {
        return body(*CVistrelCtrl::FromDispatchObject(object), args);
    };
    entries.push_back(std::move(e));
}

void MethodList::AddVoid(DISPID dispid, const char* name, std::vector<DispParam> params,
                         std::function<void(CVistrelCtrl&, const Args&)> body)
{
    // Wraps the body so that it fits Body, which must return a VARIANT; the default one goes with
    // the VT_EMPTY result.
    Add(dispid, name, VT_EMPTY, std::move(params), [body = std::move(body)](CVistrelCtrl& c, const Args& a) {
        body(c, a);
        return VARIANT();
    });
}

void MethodList::AddLater(DISPID dispid, const char* name, VARTYPE result, std::vector<DispParam> params)
{
    // The return type is spelled out because a lambda that only throws would deduce void and not
    // convert to Body.
    Add(dispid, name, result, std::move(params), [](CVistrelCtrl&, const Args&) -> VARIANT { ThrowNotAvailable(); });
}

namespace {

// Counts from one for the caller: index 0 reads "parameter 1".
std::string ParameterName(size_t i)
{
    return "parameter " + std::to_string(i + 1);
}

} // namespace

int16_t ShortArg(const Args& a, size_t i)
{
    // The full 32 bits are tested before narrowing; a bare cast would turn 40000 into -25536.
    const int32_t v = a[i].lVal;
    if (v < INT16_MIN || v > INT16_MAX)
        AfxThrowOleDispatchException(0, ParameterName(i) + " is out of range");
    return int16_t(v);
}

float BoundedArg(const Args& a, size_t i)
{
    // NaN and the infinities are refused first, so they get their own message and the range test
    // sees only finite values.
    const float v = FloatArg(a, i);
    if (!std::isfinite(v))
        AfxThrowOleDispatchException(0, ParameterName(i) + " is not a finite number");
    if (!IsBoundedFileNumber(v))
        AfxThrowOleDispatchException(0, ParameterName(i) + " is out of range");
    return v;
}

float PositiveArg(const Args& a, size_t i)
{
    const float v = BoundedArg(a, i);
    if (!(v > 0.0f))
        AfxThrowOleDispatchException(0, ParameterName(i) + " is not above zero");
    return v;
}

// Works from a circle round the centre, so the angle does not matter: 30 by 40 has a diagonal of
// 50 and reaches 25, or 35 with around at 10. The tests are written as negated passes, so a NaN
// length is refused too.
void RequireShapeWithinBound(CBaseObj& shape, double cx, double cy, double w, double h, double around)
{
    // Half the diagonal reaches the farthest corner at any turn.
    const double reach = std::hypot(w, h) / 2 + around;
    // The width and height are lengths of the record.
    const double length = vistrel::ReadableLengthOf(shape);
    // Growth factor per axis, for what the shape carries along: 50 to 100 gives 2. A zero extent
    // has no ratio and counts as unchanged, which avoids a division by zero.
    auto rate = [](double to, double from) { return from != 0 ? to / from : 1.0; };
    if (!(std::fabs(w) <= length && std::fabs(h) <= length) || !vistrel::ReachIsReadable(shape, cx, cy, reach) ||
        !vistrel::CarriedReachIsReadable(shape, cx, cy, rate(w, shape.Width), rate(h, shape.Height), around))
        AfxThrowOleDispatchException(0, "the shape would leave the drawing's range");
}

DWORD ArgbFromOle(const CVistrelCtrl& ctrl, OLE_COLOR color)
{
    // COLORREF keeps red in its low byte, ARGB in bits 16 to 23, so the channels are repacked:
    // 0x000000FF becomes 0xFFFF0000.
    const COLORREF rgb = ctrl.TranslateColor(color);
    return 0xFF000000u | (DWORD(GetRValue(rgb)) << 16) | (DWORD(GetGValue(rgb)) << 8) | DWORD(GetBValue(rgb));
}

OLE_COLOR OleFromArgb(DWORD argb)
{
    // The BYTE casts cut off the higher bits: 0x80112233 gives 0x00332211.
    const BYTE r = BYTE(argb >> 16), g = BYTE(argb >> 8), b = BYTE(argb);
    return OLE_COLOR(RGB(r, g, b));
}

BOOL SavePictureByNumber(const Gdiplus::Bitmap& bitmap, int format, const std::string& path)
{
    // The encoder of the format's MIME type.
    if (format < 1 || format > 5)
        return FALSE;
    CLSID encoder{};
    // Format numbers start at 1 and the table at 0, so 5 picks the last entry, PNG. A negative
    // result means no such encoder.
    if (FindEncoderClsid(kPictureMimeTypes[format - 1], &encoder) < 0)
        return FALSE;
    // and 5. The file replaced; TRUE only for success.
    return bitmap.Save(path, &encoder) == Gdiplus::Ok ? TRUE : FALSE;
}

bool ViewHandles(CVistrelCtrl& ctrl, UINT id)
{
    // With a handler info passed, OnCmdMsg only looks the handler up and does not run it.
    AFX_CMDHANDLERINFO info;
    return ctrl.RequireView()->OnCmdMsg(id, CN_COMMAND, nullptr, &info) != FALSE;
}

void RequireViewCommand(CVistrelCtrl& ctrl, UINT id)
{
    if (!ViewHandles(ctrl, id))
        ThrowNotAvailable();
}

void RunViewCommand(CVistrelCtrl& ctrl, UINT id)
{
    // A null handler info makes the routing execute the command, unlike the lookup in ViewHandles.
    if (!ctrl.RequireView()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
        ThrowNotAvailable();
}

void RunFrameCommand(CVistrelCtrl& ctrl, UINT id)
{
    if (!ctrl.RequireFrame()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
        ThrowNotAvailable();
}

CMulSelObj* MultipleSelectionHolding(CVistrelCtrl& ctrl, const CBaseObj* shape)
{
    for (CBaseObj* entry : ctrl.RequireDoc()->GetShapeList())
        if (entry->TypeCode == TYPE_MULSEL)
            if (auto* multiple = dynamic_cast<CMulSelObj*>(entry)) {
                // Members are compared by address, not by id.
                const std::vector<CBaseObj*> members = multiple->GetMembers();
                if (std::find(members.begin(), members.end(), shape) != members.end())
                    return multiple;
            }
    return nullptr;
}

CBaseObj* FindShape(CVistrelCtrl& ctrl, long id)
{
    // -1 stands for all shapes in AddressedShapes, so it is turned away here before a document is
    // required.
    if (id == -1)
        return nullptr;
    CKanvoDoc* doc = ctrl.RequireDoc();
    // Top-level shapes win over members of the multiple selection with the same id.
    if (CBaseObj* shape = doc->FindObjectById(int(id)))
        return shape;
    // The multiple selection holds its members only while they are selected: to a container they
    // are still on the page. A member of a group is not.
    for (CBaseObj* entry : doc->GetShapeList())
        if (entry->TypeCode == TYPE_MULSEL)
            if (auto* multiple = dynamic_cast<CMulSelObj*>(entry))
                for (CBaseObj* member : multiple->GetMembers())
                    if (member->ObjectId == int(id))
                        return member;
    return nullptr;
}

std::vector<CBaseObj*> AddressedShapes(CVistrelCtrl& ctrl, long id)
{
    // The list comes back by value, with a multiple selection as one entry.
    if (id == -1)
        return ctrl.RequireDoc()->GetShapeList();
    if (CBaseObj* shape = FindShape(ctrl, id))
        return {shape};
    return {};
}

} // namespace vistrel::automation
