// Archive record of the extended shape.

#include "shapes/extend_obj.h"

#include "platform/afx/file_float_numbers.h"

using Gdiplus::PointF;

// The record runs base fields, rotation anchor, anchor flag, glue count, glue records, connection
// points, then the ten frame handles. Storing and loading must keep the same order, since nothing
// in the stream names a field.
void CExtendObj::Serialize(CArchive& ar)
{
    CBaseObj::Serialize(ar);
    if (ar.IsStoring()) {
        RequireBoundedFloats({RotAnchor.X, RotAnchor.Y});
        ar.WriteFixed(RotAnchor.X, RotAnchor.Y, int(AnchorOff == 1 ? 1 : 0), int(ConnectInfo.size()));
        // Port goes last here, unlike its place in ConnectionRecord, and the loading branch reads
        // it in this same order.
        for (const ConnectionRecord& rec : ConnectInfo)
            ar.WriteFixed(rec.Index, rec.ObjID, rec.PackCode, rec.Port);
    } else {
        int flag = 0, count = 0;
        ar >> RotAnchor.X >> RotAnchor.Y >> flag >> count;
        RequireBoundedNumbers({RotAnchor.X, RotAnchor.Y});
        AnchorOff = flag == 1 ? 1 : 0;
        // A negative count, or more records than the archive holds, is a damaged archive.
        if (count < 0)
            throw CArchiveException(CArchiveException::badIndex);
        // A record is four 4-byte ints, so 3 records need 48 bytes. The check comes before the
        // loop so that a bad count appends nothing.
        ar.CheckCount(uint64_t(count), 16);
        for (int i = 0; i < count; ++i) {
            ConnectionRecord rec;
            ar >> rec.Index >> rec.ObjID >> rec.PackCode >> rec.Port;
            ConnectInfo.push_back(rec);
        }
    }
    ConnectCpt.Serialize(ar);
    if (ar.IsStoring()) {
        CCtrlPt::StoreAll(ar, FrameHandles, FRAME_HANDLE_COUNT);
        return;
    }
    for (CCtrlPt& h : FrameHandles)
        h.Serialize(ar);
}

void CExtendObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashPoints(hasher, ConnectCpt);
    // A record is four ints, with no padding.
    HashVector(hasher, ConnectInfo);
    CBaseObj::HashOwnedState(hasher);
}
