// Archive record of the group: the extended shape's record, the item count and the members as
// class-tagged objects. Nested groups are read to a fixed depth.

#include "shapes/pack_obj.h"

#include "shapes/mul_sel_obj.h"

namespace {

// Depth of the group records being read on this thread, and the one level more that a multiple
// selection at the top of the list takes (it stands round top-level shapes, which may be groups as
// deep as the readers follow).
thread_local int t_loadNesting = 0;
thread_local int t_selectionLevel = 0;

struct NestingGuard {
    explicit NestingGuard(const CPackObj& pack)
    {
        if (t_loadNesting >= CPackObj::kMaxNesting + t_selectionLevel)
            throw CArchiveException(CArchiveException::badIndex);
        if (t_loadNesting == 0 && pack.IsKindOf(RUNTIME_CLASS(CMulSelObj))) {
            t_selectionLevel = 1;
            opensSelection = true;
        }
        ++t_loadNesting;
    }
    ~NestingGuard()
    {
        --t_loadNesting;
        if (opensSelection)
            t_selectionLevel = 0;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool opensSelection = false;
};

} // namespace

void CPackObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The frame and styles.
        CExtendObj::Serialize(ar);
        // The member count.
        ar << ItemCount;
        // The members.
        Members.Serialize(ar);
        return;
    }
    NestingGuard guard(*this);
    CExtendObj::Serialize(ar);
    ar >> ItemCount;
    // Members read by a failed attempt are deleted with the group; a list of its own keeps the
    // ones read here apart until they are all there.
    CTypedPtrList<CObList, CBaseObj*> loaded;
    try {
        loaded.Serialize(ar);
        for (POSITION pos = loaded.GetHeadPosition(); pos;)
            if (!loaded.GetNext(pos))
                throw CArchiveException(CArchiveException::badIndex);
    } catch (...) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        throw;
    }
    while (!loaded.IsEmpty())
        AppendMember(loaded.RemoveHead());
    // Codes made from now on must not repeat one that was stored.
    NoteLoadedPackCode(PackCode);
    for (CBaseObj* m : GetMembers())
        NoteLoadedPackCode(m->PackCode);
}

void CPackObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashShapes(hasher, Members);
    CExtendObj::HashOwnedState(hasher);
}

void CPackObj::AddImageGaps(ImageGaps& gaps) const
{
    CExtendObj::AddImageGaps(gaps);
    // The drag state, which a press sets and no record holds.
    gaps.Add(&DragSize, &DragFrameRect);
}
