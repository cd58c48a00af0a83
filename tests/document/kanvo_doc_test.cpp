#include "document/kanvo_doc.h"
#include "shapes/extend_obj.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

using Gdiplus::PointF;

namespace {

CExtendObj* ShapeAtZ(float z)
{
    auto* s = new CExtendObj;
    s->ZValue = z;
    return s;
}

std::vector<float> ZValues(CKanvoDoc& doc)
{
    std::vector<float> z;
    for (CBaseObj* s : doc.GetShapeList())
        z.push_back(s->ZValue);
    return z;
}

} // namespace

TEST(Document, AddObjectPlacesShapesByZValue)
{
    struct Case {
        std::vector<float> existing;
        float added;
        std::vector<float> after;
        size_t index; // where the added shape lands
    } cases[] = {
        {{}, 0.0f, {1.0f}, 0},
        {{1.0f}, 0.0f, {1.0f, 2.0f}, 1},
        {{1.0f, 2.0f, 3.0f}, 2.0f, {1.0f, 2.0f, 2.0f, 3.0f}, 2}, // after the equal one
        {{1.0f, 2.0f, 3.0f}, 0.5f, {0.5f, 1.0f, 2.0f, 3.0f}, 0},
        {{1.0f, 5.0f}, -3.0f, {1.0f, 5.0f, 6.0f}, 2}, // no z value: the tail's + 1
        {{3.0f, 1.0f}, 0.0f, {2.0f, 3.0f, 1.0f}, 0},  // the tail decides, not the largest
    };
    for (const Case& c : cases) {
        CKanvoDoc doc;
        // The list as it stands, also out of order, as callers with positions can leave it.
        for (float z : c.existing)
            doc.GetObjects().AddTail(ShapeAtZ(z));
        doc.SetModifiedFlag(FALSE);
        CExtendObj* added = ShapeAtZ(c.added);
        doc.AddObject(added);
        EXPECT_EQ(ZValues(doc), c.after) << c.added;
        EXPECT_EQ(doc.GetShapeList()[c.index], added) << c.added;
        EXPECT_EQ(added->Document, &doc);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(Document, AddObjectAtAPositionKeepsTheZValue)
{
    CKanvoDoc doc;
    doc.AddObject(ShapeAtZ(1.0f));
    doc.AddObject(ShapeAtZ(2.0f));
    CExtendObj* s = ShapeAtZ(9.0f);
    doc.AddObject(s, doc.GetObjects().GetHeadPosition());
    EXPECT_EQ(ZValues(doc), (std::vector<float>{9.0f, 1.0f, 2.0f}));
}

// A run of additions lands every shape where AddObject alone puts it, on lists that are in
// order and on lists that are not: equal values, decreasing values, shapes without a z value,
// NaN (which compares greater than nothing) and infinities.
TEST(Document, ZOrderRunPlacesExactlyAsAddObject)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> existing; // put in the list as it stands, in this order
        std::vector<float> added;
    } cases[] = {
        {"fresh z values", {}, {0, 0, -2, 0}},           {"equal values", {1, 2, 2, 3}, {2, 2, 3, 1, 3, 0}},
        {"decreasing", {}, {5, 4, 3, 3, 2, 1, 0.5f}},    {"between and before all", {1, 3, 5}, {4, 2, 0.25f, 6, 4}},
        {"NaN added", {}, {1, nan, 2, 0.5f, nan, 0, 3}}, {"NaN in the list", {nan, 1}, {0.5f, 2, 0}},
        {"out of order", {3, 1}, {2, 0, 5, 1}},          {"infinities", {-inf, 1}, {inf, 0, 2, inf, -inf}},
    };
    for (const Case& c : cases) {
        // Each shape is known by its place in the order of creation, the same in both documents.
        struct Tagged {
            CKanvoDoc doc;
            std::map<const CBaseObj*, int> tags;
            CExtendObj* Make(float z)
            {
                CExtendObj* s = ShapeAtZ(z);
                tags[s] = int(tags.size());
                return s;
            }
            std::vector<int> Order()
            {
                std::vector<int> order;
                for (CBaseObj* s : doc.GetShapeList())
                    order.push_back(tags.at(s));
                return order;
            }
        } rule, run;
        for (float z : c.existing) {
            rule.doc.GetObjects().AddTail(rule.Make(z));
            run.doc.GetObjects().AddTail(run.Make(z));
        }
        CKanvoDoc::ZOrderRun placement(run.doc);
        for (float z : c.added) {
            rule.doc.AddObject(rule.Make(z));
            placement.Add(run.Make(z));
        }
        EXPECT_EQ(run.Order(), rule.Order()) << c.name;
        const std::vector<float> runZ = ZValues(run.doc), ruleZ = ZValues(rule.doc);
        ASSERT_EQ(runZ.size(), ruleZ.size()) << c.name;
        for (size_t i = 0; i < runZ.size(); ++i)
            EXPECT_TRUE(runZ[i] == ruleZ[i] || (std::isnan(runZ[i]) && std::isnan(ruleZ[i]))) << c.name << " " << i;
    }
}

// The run checks the order again when something else changed the list between two additions,
// instead of trusting what it saw before.
TEST(Document, ZOrderRunNoticesAChangedList)
{
    CKanvoDoc doc;
    CKanvoDoc::ZOrderRun placement(doc);
    placement.Add(ShapeAtZ(1));
    placement.Add(ShapeAtZ(2));
    doc.GetObjects().AddTail(ShapeAtZ(0.5f)); // the list is out of order now
    CExtendObj* s = ShapeAtZ(1.5f);
    placement.Add(s);
    EXPECT_EQ(ZValues(doc), (std::vector<float>{1, 1.5f, 2, 0.5f}));
    EXPECT_EQ(doc.GetShapeList()[1], s);
    EXPECT_EQ(s->Document, &doc);
}

TEST(Document, LookupRemoveAndDelete)
{
    CKanvoDoc doc;
    CExtendObj* a = ShapeAtZ(0);
    CExtendObj* b = ShapeAtZ(0);
    doc.AddObject(a);
    doc.AddObject(b);
    EXPECT_EQ(doc.FindObjectById(b->ObjectId), b);
    EXPECT_EQ(doc.FindObjectByIdDeep(a->ObjectId), a);
    EXPECT_EQ(doc.FindObjectById(-12345), nullptr);
    EXPECT_EQ(doc.FindObjectByIdDeep(-12345), nullptr);

    doc.RemoveObject(a);
    EXPECT_EQ(doc.GetObjects().GetCount(), 1);
    EXPECT_EQ(doc.FindObjectById(a->ObjectId), nullptr);
    // Removing or deleting what is not in the list changes no list but marks the document.
    doc.SetModifiedFlag(FALSE);
    doc.DeleteShape(a);
    EXPECT_EQ(doc.GetObjects().GetCount(), 1);
    EXPECT_TRUE(doc.IsModified());
    delete a;
    doc.DeleteShape(b);
    EXPECT_TRUE(doc.GetObjects().IsEmpty());

    auto* g = new CGuidelineObj;
    doc.AddGuideline(g);
    CGuidelineObj stranger;
    doc.DeleteGuideline(&stranger);
    EXPECT_EQ(doc.GetGuidelines().GetCount(), 1);
    doc.DeleteGuideline(g);
    EXPECT_TRUE(doc.GetGuidelines().IsEmpty());
}

TEST(Document, SnapToGuidelinesIsStrictAndTheLastMatchWins)
{
    CKanvoDoc doc;
    auto add = [&doc](BOOL horizontal, float p) {
        auto* g = new CGuidelineObj;
        g->m_horizontal = horizontal;
        g->m_position = p;
        doc.AddGuideline(g);
    };
    add(TRUE, 100.0f);
    add(TRUE, 101.0f);
    add(FALSE, 50.0f);
    const PointF near = doc.SnapToGuidelines(52.9f, 99.0f);
    EXPECT_EQ(near.X, 50.0f);
    EXPECT_EQ(near.Y, 101.0f);
    const PointF far = doc.SnapToGuidelines(53.0f, 104.0f); // exactly 3.0 from each
    EXPECT_EQ(far.X, -1.0f);
    EXPECT_EQ(far.Y, -1.0f);
}

TEST(Document, PageGeometryAndScrollExtent)
{
    CKanvoDoc doc;
    EXPECT_NEAR(doc.m_PageInfo.PageWidth, 793.8f, 1e-3);
    EXPECT_NEAR(doc.m_PageInfo.PageHeight, 1122.66f, 1e-3);
    doc.m_PageInfo.Zoom = 2.0f;
    EXPECT_NEAR(doc.GetPageExtent().Width, 2 * 793.8f + 378.0f, 1e-2);
    EXPECT_NEAR(doc.GetZoomedPageSize().Height, 2 * 1122.66f, 1e-2);
    const CSize extent = doc.GetScrollExtent();
    EXPECT_EQ(extent.cx, int(doc.GetPageExtent().Width));

    // A custom page far beyond the int range gives the largest extent, not an overflow.
    doc.m_PageInfo.PaperIndex = 31;
    doc.m_PageInfo.PageWidth = 1e30f;
    doc.m_PageInfo.PageHeight = FLT_MAX;
    doc.ComputePageSize();
    const CSize huge = doc.GetScrollExtent();
    EXPECT_EQ(huge.cx, CKanvoDoc::kMaxScrollExtent);
    EXPECT_EQ(huge.cy, CKanvoDoc::kMaxScrollExtent);
}

TEST(Document, RescaleKeepsShapesInPlaceRelativeToThePage)
{
    // From 100 % to 200 % with margins of 189: a shape centred at (289, 289) moves to (389, 389)
    // and doubles its size; its shadow offsets follow.
    CKanvoDoc doc;
    auto* s = new CExtendObj;
    doc.AddObject(s);
    s->SetPosition(PointF(289, 289), 40, 20, 0);
    s->ShadowInfo.FillMode = 2;
    s->ShadowInfo.OffsetX = 5;
    s->ShadowInfo.OffsetY = -3;
    doc.m_PageInfo.Zoom = 2.0f;
    doc.ScaleWithLabels(1.0f, 2.0f);
    EXPECT_NEAR(s->CenterX, 389.0f, 1e-3);
    EXPECT_NEAR(s->CenterY, 389.0f, 1e-3);
    EXPECT_NEAR(s->Width, 80.0f, 1e-3);
    EXPECT_NEAR(s->Height, 40.0f, 1e-3);
    EXPECT_EQ(s->ShadowInfo.OffsetX, 10);
    EXPECT_EQ(s->ShadowInfo.OffsetY, -6);
    EXPECT_EQ(doc.m_PageInfo.LastZoom, 2.0f);
    EXPECT_EQ(doc.m_PageInfo.Zoom, 2.0f);
    // The frame handles follow the new geometry.
    EXPECT_NEAR(s->HandlePos(HANDLE_TOP_LEFT).X, 349.0f, 1e-2);
    EXPECT_NEAR(s->HandlePos(HANDLE_TOP_LEFT).Y, 369.0f, 1e-2);
}
