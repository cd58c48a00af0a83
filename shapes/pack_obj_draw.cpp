// Drawing of the group: the members in z order, the stand-in frame of a large group while it is
// dragged, and the plain drawing for printing and pictures.

#include "shapes/pack_obj.h"
#include "shapes/shape_graphics.h"

void CPackObj::DrawBody(CDC* ctx)
{
    for (CBaseObj* m : GetMembers())
        m->Draw(ctx);
}

void CPackObj::Draw(CDC* ctx)
{
    DrawBody(ctx);
    if (HitCode >= HIT_SIZE_HANDLE && HitCode <= HIT_ROTATE_HANDLE && DragsFrame())
        DrawDragFrame(ctx);
    else if (SelectState != 0 && !IsPrintingContext(ctx))
        DrawSelectMarks(ctx);
}

void CPackObj::DrawPlain(CDC* ctx)
{
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK) {
            m->DrawPlain(ctx);
            continue;
        }
        if (m->ShadowInfo.FillMode != kNoFill)
            m->DrawShadow(ctx);
        m->DrawBody(ctx);
    }
}

void CPackObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    if (HitCode == HIT_BODY_MOVING && DragsFrame()) {
        DrawDragFrame(ctx);
        return;
    }
    for (CBaseObj* m : GetMembers())
        m->DrawDragOutline(ctx, dx, dy);
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}
