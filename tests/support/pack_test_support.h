#pragma once
// Small members for group tests: a frame shape that copies itself, and a connector that records
// what the group asks of it.

#include "shapes/pack_obj.h"
#include "shapes/pack_obj_connector.h"

#include <cmath>
#include <string>
#include <vector>

class TestBox : public CExtendObj {
public:
    TestBox() = default;
    TestBox(float cx, float cy, float w, float h)
    {
        TypeCode = 0xA8000001;
        SetPosition(Gdiplus::PointF(cx, cy), w, h, 0);
    }
    CBaseObj* Clone(IKanvoDoc* document) override
    {
        auto* copy = new TestBox;
        CopyTo(copy, this, document);
        return copy;
    }
};

class TestConnector : public CBaseObj, public IGroupConnector {
public:
    TestConnector() { TypeCode = 0x42001001; }
    CBaseObj* Clone(IKanvoDoc* document) override
    {
        auto* copy = new TestConnector;
        CopyTo(copy, this, document);
        return copy;
    }
    ConnectionRecord* GetEndRecord(int end) override { return end == 1 ? &Start : end == 2 ? &End : nullptr; }
    void MoveBy(Gdiplus::PointF d) override
    {
        CBaseObj::MoveBy(d);
        Calls.push_back("MoveBy");
    }
    void RotateAt(float, float, float) override { Calls.push_back("RotateAt"); }
    void ScaleAt(float, float, float, float, float, float, float) override { Calls.push_back("ScaleAt"); }
    void ScaleEnds(float, float, float, float, float, float, float) override { Calls.push_back("ScaleEnds"); }
    void PlaceEndInFrame(float, float, float, Gdiplus::PointF, int end) override
    {
        Calls.push_back("PlaceEndInFrame " + std::to_string(end));
    }
    void PlaceEndRotated(float, Gdiplus::PointF, int end) override
    {
        Calls.push_back("PlaceEndRotated " + std::to_string(end));
    }
    void OffsetEnd(Gdiplus::PointF, int end) override { Calls.push_back("OffsetEnd " + std::to_string(end)); }
    void UpdateRouteScales(float, float, Gdiplus::PointF) override { ++RouteScaleCalls; }
    void UpdateEndStyle(int) override {}
    // A free end within 8 of the point.
    int HitFreeEnd(Gdiplus::PointF* pt) override
    {
        for (int end : {1, 2}) {
            const Gdiplus::PointF at = end == 1 ? StartPos : EndPos;
            if (GetEndRecord(end)->Index < 0 && std::abs(at.X - pt->X) <= 8 && std::abs(at.Y - pt->Y) <= 8) {
                *pt = at;
                return end;
            }
        }
        return 0;
    }
    void Connect(int index, int end, CBaseObj* target) override
    {
        if (ConnectionRecord* r = GetEndRecord(end))
            *r = {index, end, target->ObjectId, target->PackCode};
    }

    // Forgets what an end (1 or 2) is glued to.
    void ClearConnection(int end) override
    {
        if (ConnectionRecord* r = GetEndRecord(end))
            *r = {-1, end, 0, 0};
    }
    // Lets go of one end, or of both (-1); the shapes they were glued to forget this connector.
    void Disconnect(int end) override
    {
        for (int e : {1, 2}) {
            ConnectionRecord* r = GetEndRecord(e);
            if ((end != -1 && end != e) || r->Index < 0)
                continue;
            if (CBaseObj* target = Document ? Document->FindObjectByIdDeep(r->ObjID) : nullptr)
                target->RemoveConnection(r->Index, e, ObjectId, PackCode);
            ClearConnection(e);
        }
    }

    Gdiplus::PointF StartPos{-100, -100};
    Gdiplus::PointF EndPos{-100, -100};

    ConnectionRecord Start{-1, 1, 0, 0};
    ConnectionRecord End{-1, 2, 0, 0};
    std::vector<std::string> Calls;
    int RouteScaleCalls = 0;
};
