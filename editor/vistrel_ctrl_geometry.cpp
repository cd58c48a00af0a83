// Automation: size, position, rotation, protection and the picture of shapes by object id. The
// shapes change directly and are repainted; no undo step, no modified flag. Sizes, places and
// angles are numbers a file holds, and a change that would take a shape past them is refused
// before any shape changes: every drawing made this way reads back.

#include "editor/vistrel_ctrl_methods.h"

#include "editor/kanvo_view.h"
#include "platform/base/float_int.h"
#include "shapes/base_obj.h"
#include "shapes/extend_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"

#include <cmath>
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
// that matches no shape returns before any repaint. newSize gives a shape's width and height after
// the operation, which are checked for every shape first. A group or the multiple selection passes
// the change to its members: its frame takes the new size about its centre and they follow it.
template <class Operation, class NewSize>
void ResizeShapes(CVistrelCtrl& c, long id, Operation operation, NewSize newSize)
{
    CKanvoView* view = c.RequireView();
    const std::vector<CBaseObj*> shapes = AddressedShapes(c, id);
    if (id != -1 && shapes.empty())
        return;
    for (CBaseObj* shape : shapes) {
        const Gdiplus::SizeF size = newSize(shape);
        RequireShapeWithinBound(*shape, shape->CenterX, shape->CenterY, size.Width, size.Height);
    }
    for (CBaseObj* shape : shapes) {
        if (CPackObj* pack = CPackObj::AsPack(shape)) {
            const Gdiplus::SizeF size = newSize(shape);
            pack->ResizeAboutCentre(size.Width - pack->Width, size.Height - pack->Height);
        } else {
            operation(shape);
        }
        RefreshShape(shape);
        FollowShape(c, shape);
    }
    view->InvalidateClient();
}

void AddSizeMethods(MethodList& list)
{
    list.AddVoid(103, "ScaleItem", {{VT_I4, "id"}, {VT_R4, "width"}, {VT_R4, "height"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     const float w = BoundedArg(a, 1), h = BoundedArg(a, 2);
                     ResizeShapes(
                         c, LongArg(a, 0), [&](CBaseObj* s) { s->SetSize(w, h, 0, 0); },
                         [&](CBaseObj*) { return Gdiplus::SizeF(w, h); });
                 });
    list.AddVoid(104, "ScaleItem2", {{VT_I4, "id"}, {VT_R4, "offsetX"}, {VT_R4, "offsetY"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     const float dx = BoundedArg(a, 1), dy = BoundedArg(a, 2);
                     ResizeShapes(
                         c, LongArg(a, 0), [&](CBaseObj* s) { s->Resize(dx, dy, 0, 0); },
                         [&](CBaseObj* s) { return Gdiplus::SizeF(s->Width + dx, s->Height + dy); });
                 });
    list.AddVoid(105, "ScaleItem3", {{VT_I4, "id"}, {VT_R4, "rateX"}, {VT_R4, "rateY"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     const float rx = BoundedArg(a, 1), ry = BoundedArg(a, 2);
                     ResizeShapes(
                         c, LongArg(a, 0), [&](CBaseObj* s) { s->Scale(rx, ry, 0, 0); },
                         [&](CBaseObj* s) { return Gdiplus::SizeF(s->Width * rx, s->Height * ry); });
                 });
}

void AddPlaceMethods(MethodList& list)
{
    // The centre goes under a point of the view window.
    list.AddVoid(106, "MoveTo", {{VT_I4, "id"}, {VT_R4, "x"}, {VT_R4, "y"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoView* view = c.RequireView();
        const float x = BoundedArg(a, 1), y = BoundedArg(a, 2);
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        if (!shape)
            return;
        const Gdiplus::PointF centre = WindowPointToPage(view, x, y);
        RequireShapeWithinBound(*shape, centre.X, centre.Y, shape->Width, shape->Height);
        shape->MoveCenterTo(centre);
        FollowShape(c, shape);
        view->InvalidateClient();
    });
    // A move in page units; the frame and repaint rectangle stay as the move leaves them.
    list.AddVoid(107, "MoveOffset", {{VT_I4, "id"}, {VT_R4, "offsetX"}, {VT_R4, "offsetY"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     CKanvoView* view = c.RequireView();
                     const float dx = BoundedArg(a, 1), dy = BoundedArg(a, 2);
                     CBaseObj* shape = FindShape(c, LongArg(a, 0));
                     if (!shape)
                         return;
                     RequireShapeWithinBound(*shape, double(shape->CenterX) + dx, double(shape->CenterY) + dy,
                                             shape->Width, shape->Height);
                     shape->MoveBy(Gdiplus::PointF(dx, dy));
                     FollowShape(c, shape);
                     view->Invalidate(TRUE);
                 });
    list.AddVoid(108, "RotateAt", {{VT_I4, "id"}, {VT_R4, "angel"}, {VT_R4, "xPos"}, {VT_R4, "yPos"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     CKanvoView* view = c.RequireView();
                     const float angle = BoundedArg(a, 1), x = BoundedArg(a, 2), y = BoundedArg(a, 3);
                     CBaseObj* shape = FindShape(c, LongArg(a, 0));
                     if (!shape)
                         return;
                     const Gdiplus::PointF centre = WindowPointToPage(view, x, y);
                     // The turned shape's centre lies on the circle round the turn's centre.
                     const double reach =
                         std::hypot(double(shape->CenterX) - centre.X, double(shape->CenterY) - centre.Y);
                     RequireShapeWithinBound(*shape, centre.X, centre.Y, shape->Width, shape->Height, reach);
                     shape->RotateAt(angle, centre.X, centre.Y);
                     RefreshShape(shape);
                     FollowShape(c, shape);
                     view->InvalidateClient();
                 });
    // About the shape's own rotation pivot.
    list.AddVoid(117, "Rotate", {{VT_I4, "id"}, {VT_R4, "angel"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoView* view = c.RequireView();
        const float angle = BoundedArg(a, 1);
        CBaseObj* shape = FindShape(c, LongArg(a, 0));
        if (!shape)
            return;
        shape->RotateAboutCtrlPt(angle);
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
