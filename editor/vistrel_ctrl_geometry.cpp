// Automation: size, position, rotation, protection and the picture of shapes by object id. The
// shapes change directly and are repainted; no undo step, no modified flag.

#include "editor/vistrel_ctrl_methods.h"

#include "editor/kanvo_view.h"
#include "platform/base/float_int.h"
#include "shapes/base_obj.h"
#include "shapes/extend_obj.h"
#include "shapes/mul_sel_obj.h"

#include <memory>

namespace vistrel::automation {

namespace {

// The frame, shadow anchor and repaint rectangle after a change of geometry.
void RefreshShape(CBaseObj* shape)
{
    shape->GetBounds(nullptr, TRUE);
    shape->UpdateShadowAnchor();
    shape->UpdateBounds();
    shape->InvalidateOffset(0, 0);
}

// What a move, resize or turn by id ends with: the glued connectors follow the shape, as with
// the view's own moves, and a multiple selection that holds it fits its frame round it again.
void FollowShape(CVistrelCtrl& c, CBaseObj* shape)
{
    UpdateConnectorsOf(shape);
    if (CMulSelObj* multiple = MultipleSelectionHolding(c, shape))
        multiple->RecalcFrame();
}

// A point of the view window, truncated to whole pixels, in page coordinates.
Gdiplus::PointF WindowPointToPage(CKanvoView* view, float x, float y)
{
    CPoint p(TruncToInt(x), TruncToInt(y));
    view->ClientToLogical(&p);
    return Gdiplus::PointF(float(p.x), float(p.y));
}

// One of the three size operations for every shape the id addresses, then the whole view; an id
// that matches no shape returns before any repaint.
template <class Operation> void ResizeShapes(CVistrelCtrl& c, long id, Operation operation)
{
    CKanvoView* view = c.RequireView();
    const std::vector<CBaseObj*> shapes = AddressedShapes(c, id);
    if (id != -1 && shapes.empty())
        return;
    for (CBaseObj* shape : shapes) {
        operation(shape);
        RefreshShape(shape);
        FollowShape(c, shape);
    }
    view->InvalidateClient();
}

void AddSizeMethods(MethodList& list)
{
    list.AddVoid(
        103, "ScaleItem", {{VT_I4, "id"}, {VT_R4, "width"}, {VT_R4, "height"}}, [](CVistrelCtrl& c, const Args& a) {
            ResizeShapes(c, LongArg(a, 0), [&](CBaseObj* s) { s->SetSize(FloatArg(a, 1), FloatArg(a, 2), 0, 0); });
        });
    list.AddVoid(
        104, "ScaleItem2", {{VT_I4, "id"}, {VT_R4, "offsetX"}, {VT_R4, "offsetY"}}, [](CVistrelCtrl& c, const Args& a) {
            ResizeShapes(c, LongArg(a, 0), [&](CBaseObj* s) { s->Resize(FloatArg(a, 1), FloatArg(a, 2), 0, 0); });
        });
    list.AddVoid(
        105, "ScaleItem3", {{VT_I4, "id"}, {VT_R4, "rateX"}, {VT_R4, "rateY"}}, [](CVistrelCtrl& c, const Args& a) {
            ResizeShapes(c, LongArg(a, 0), [&](CBaseObj* s) { s->Scale(FloatArg(a, 1), FloatArg(a, 2), 0, 0); });
        });
}

void AddPlaceMethods(MethodList& list)
{
    // The centre goes under a point of the view window.
    list.AddVoid(106, "MoveTo", {{VT_I4, "id"}, {VT_R4, "x"}, {VT_R4, "y"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoView* view = c.RequireView();
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        if (!shape)
            return;
        shape->MoveCenterTo(WindowPointToPage(view, FloatArg(a, 1), FloatArg(a, 2)));
        FollowShape(c, shape);
        view->InvalidateClient();
    });
    // A move in page units; the frame and repaint rectangle stay as the move leaves them.
    list.AddVoid(107, "MoveOffset", {{VT_I4, "id"}, {VT_R4, "offsetX"}, {VT_R4, "offsetY"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     CKanvoView* view = c.RequireView();
                     CBaseObj* shape = FindShape(c, LongArg(a, 0));
                     if (!shape)
                         return;
                     shape->MoveBy(Gdiplus::PointF(FloatArg(a, 1), FloatArg(a, 2)));
                     FollowShape(c, shape);
                     view->Invalidate(TRUE);
                 });
    list.AddVoid(108, "RotateAt", {{VT_I4, "id"}, {VT_R4, "angel"}, {VT_R4, "xPos"}, {VT_R4, "yPos"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     CKanvoView* view = c.RequireView();
                     CBaseObj* shape = FindShape(c, LongArg(a, 0));
                     if (!shape)
                         return;
                     const Gdiplus::PointF centre = WindowPointToPage(view, FloatArg(a, 2), FloatArg(a, 3));
                     shape->RotateAt(FloatArg(a, 1), centre.X, centre.Y);
                     RefreshShape(shape);
                     FollowShape(c, shape);
                     view->InvalidateClient();
                 });
    // About the shape's own rotation pivot.
    list.AddVoid(117, "Rotate", {{VT_I4, "id"}, {VT_R4, "angel"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoView* view = c.RequireView();
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        if (!shape)
            return;
        shape->RotateAboutCtrlPt(FloatArg(a, 1));
        RefreshShape(shape);
        FollowShape(c, shape);
        view->InvalidateClient();
    });
}

void AddProtectionAndPictureMethods(MethodList& list)
{
    list.AddVoid(143, "SetProtectType", {{VT_I4, "id"}, {VT_I4, "locktype"}}, [](CVistrelCtrl& c, const Args& a) {
        for (CBaseObj* shape : AddressedShapes(c, LongArg(a, 0)))
            shape->SetLockState(DWORD(uint32_t(LongArg(a, 1))));
    });
    list.Add(144, "GetProtectType", VT_I4, {{VT_I4, "id"}}, [](CVistrelCtrl& c, const Args& a) {
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        return VARIANT::Long(shape ? int32_t(shape->LockState) : 0);
    });
    // The picture of one shape; an id that matches no shape is a failure.
    list.Add(164, "ExportObjAsImage", VT_BOOL, {{VT_I4, "id"}, {VT_I2, "format"}, {VT_BSTR, "sPath"}},
             [](CVistrelCtrl& c, const Args& a) {
                 // The shape.
                 CBaseObj* shape = FindShape(c, LongArg(a, 0));
                 if (!shape)
                     return VARIANT::Bool(false);
                 // Its picture, owned here.
                 std::unique_ptr<Gdiplus::Bitmap> picture(shape->RenderToBitmap());
                 if (!picture)
                     return VARIANT::Bool(false);
                 // to 5. Saved by the format number.
                 return VARIANT::Bool(SavePictureByNumber(*picture, ShortArg(a, 1), TextArg(a, 2)));
             });
}

} // namespace

void AddGeometryMethods(MethodList& list)
{
    AddSizeMethods(list);
    AddPlaceMethods(list);
    AddProtectionAndPictureMethods(list);
}

} // namespace vistrel::automation
