// A shape's state hash, for every registered class at each of its kinds and for a group: reading
// operations (drawing, hit tests, bounds, writing its record and its XML) and repeated calls leave
// it as it is, and each kind of edit changes it, edits made in place included. Where an unchanged
// hash is expected the record is checked too, and a failure names the bytes of the image that moved.

#include "contract/contract_support.h"
#include "document/kanvo_doc.h"
#include "lines/connect_line.h"
#include "lines/curve_line.h"
#include "lines/free_line.h"
#include "parametric/compose_obj.h"
#include "parametric/multi_con_vector.h"
#include "platform/afx/file.h"
#include "platform/gfx/bitmap.h"
#include "platform/win/dc.h"
#include "shapes/ddb_obj.h"
#include "shapes/embedded_file_item.h"
#include "shapes/extend_obj.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/region_obj.h"
#include "shapes/text_obj.h"
#include "support/canvas_test_support.h"
#include "support/shape_xml_support.h"
#include "support/stack_doc.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using Gdiplus::PointF;

using namespace contract;

namespace {

// Longer than any text kept inside a string object, so that an edit in place reaches the heap.
const char* const kLongText = "a text long enough to live outside its string object";

// A label with a text, as a shape's text below it.
void AddLabel(CBaseObj& shape, IKanvoDoc* doc)
{
    auto* label = new CTextObj;
    label->SetDocument(doc);
    label->SelectState |= SELECT_LABEL;
    label->Text = kLongText;
    label->SetPositionMarked(PointF(shape.CenterX, shape.CenterY), 40, 16, 0);
    shape.Labels.AddTail(label);
}

// The dress of every subject: a fill, an outline, a texture picture, a label, an attribute and a
// property text; a picture class gets a picture.
void Dress(CBaseObj& shape)
{
    shape.FillInfo.Mode = 1;
    shape.FillInfo.ForeColor = 0xFFFF0000;
    shape.LineInfo.Width = 3;
    shape.FillInfo.Texture = std::make_unique<vistrel::PixelBuffer>(4, 4, 0xFF00FF00u);
    auto* attribute = new CAttributes;
    attribute->Name = "kind";
    attribute->Text1 = kLongText;
    shape.Attributes.AddTail(attribute);
    shape.PropertiesInfo.EditTexts().Name = kLongText;
    if (auto* picture = dynamic_cast<CDdbObj*>(&shape))
        picture->SetPicture(std::make_unique<Gdiplus::Bitmap>(vistrel::PixelBuffer(6, 5, 0xFF2040A0u)));
}

struct Case {
    std::string name;
    std::function<std::unique_ptr<CBaseObj>(IKanvoDoc*)> make;
};

const ShapeClass* ClassNamed(const char* name)
{
    for (const ShapeClass* c : RegisteredShapeClasses())
        if (std::string(c->runtimeClass->m_lpszClassName) == name)
            return c;
    return nullptr;
}

std::unique_ptr<CBaseObj> Placed(const Subject& s, IKanvoDoc* doc)
{
    std::unique_ptr<CBaseObj> shape = PlaceAtTestFrame(s, doc, Dress);
    AddLabel(*shape, doc);
    // A freehand shape holds a stroke, an embedded file's shape a file.
    if (auto* set = dynamic_cast<CFreeLineSetObj*>(shape.get())) {
        auto* stroke = new CFreeLineObj;
        stroke->AddSegment(int(kCenterX), int(kCenterY), int(kCenterX) + 20, int(kCenterY) + 10);
        set->Strokes.push_back(stroke);
    }
    if (auto* ole = dynamic_cast<COleDrawObj*>(shape.get())) {
        auto* item = new CEmbeddedFileItem(doc, ole);
        ole->SetItem(item);
        item->SetContent(std::vector<uint8_t>(40, 'x'), "notes.txt");
    }
    shape->UpdateBounds();
    return shape;
}

// Every registered class at each of its kinds, and a group of a box and a line.
std::vector<Case> EveryCase()
{
    std::vector<Case> out;
    for (const Subject& s : EveryClassAndKind())
        out.push_back({s.Name(), [s](IKanvoDoc* doc) { return Placed(s, doc); }});
    out.push_back({"group", [](IKanvoDoc* doc) {
                       auto group = std::make_unique<CPackObj>();
                       group->SetDocument(doc);
                       group->AppendMember(Placed({ClassNamed("CVectorRect"), 0}, doc).release());
                       group->AppendMember(Placed({ClassNamed("CStraightLine"), 0}, doc).release());
                       group->AssignPackCode();
                       group->SetPosition(PointF(kCenterX, kCenterY), kWidth, kHeight, 0);
                       Dress(*group);
                       AddLabel(*group, doc);
                       group->UpdateBounds();
                       return std::unique_ptr<CBaseObj>(std::move(group));
                   }});
    return out;
}

// The shape's undo record, as the document's snapshot writes it.
std::vector<BYTE> UndoRecord(CBaseObj& shape, CKanvoDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        ar.m_bSnapshot = true;
        ar.WriteObject(&shape);
        ar.Close();
    }
    return file.Detach();
}

// The shape's image as its hash reads it.
std::vector<unsigned char> Image(const CBaseObj& shape)
{
    const auto* at = static_cast<const unsigned char*>(dynamic_cast<const void*>(&shape));
    return std::vector<unsigned char>(at, at + shape.GetRuntimeClass()->m_nObjectSize);
}

// The shape part's fields that hold the byte at offset (from the shape part's start), or its
// offset when it lies elsewhere in the image.
std::string FieldAt(const CBaseObj& s, long offset)
{
#define VISTREL_FIELD(f)                                                                                               \
    {                                                                                                                  \
#f, reinterpret_cast < const unsigned char*>(&s.f), sizeof s.f                                                 \
    }
    const struct {
        const char* name;
        const unsigned char* at;
        size_t size;
    } fields[] = {
        VISTREL_FIELD(Document),      VISTREL_FIELD(DragDelta),      VISTREL_FIELD(Tracking),
        VISTREL_FIELD(TrackPoint),    VISTREL_FIELD(HitCode),        VISTREL_FIELD(TrackRect),
        VISTREL_FIELD(TypeCode),      VISTREL_FIELD(SubID),          VISTREL_FIELD(ObjectId),
        VISTREL_FIELD(PackCode),      VISTREL_FIELD(SelectState),    VISTREL_FIELD(LockState),
        VISTREL_FIELD(PendingAction), VISTREL_FIELD(RepaintRect),    VISTREL_FIELD(Frame),
        VISTREL_FIELD(ShadowAnchor),  VISTREL_FIELD(Angle),          VISTREL_FIELD(Angle2),
        VISTREL_FIELD(Width),         VISTREL_FIELD(Height),         VISTREL_FIELD(CenterX),
        VISTREL_FIELD(CenterY),       VISTREL_FIELD(Aspect),         VISTREL_FIELD(SizeRatios),
        VISTREL_FIELD(AnchorRatios),  VISTREL_FIELD(Path),           VISTREL_FIELD(ShadowInfo),
        VISTREL_FIELD(LineInfo),      VISTREL_FIELD(FillInfo),       VISTREL_FIELD(ZValue),
        VISTREL_FIELD(StoredValue),   VISTREL_FIELD(ColorLock),      VISTREL_FIELD(TemplateInfo),
        VISTREL_FIELD(Url),           VISTREL_FIELD(PropertiesInfo), VISTREL_FIELD(ClassName),
        VISTREL_FIELD(StoredText),    VISTREL_FIELD(CptAlter),       VISTREL_FIELD(Labels),
        VISTREL_FIELD(Attributes),
    };
#undef VISTREL_FIELD
    const unsigned char* at = reinterpret_cast<const unsigned char*>(&s) + offset;
    for (const auto& f : fields)
        if (at >= f.at && at < f.at + f.size)
            return f.name;
    return "offset " + std::to_string(offset);
}

// The fields whose bytes of the image differ from before, each named once.
std::string ImageChanges(const std::vector<unsigned char>& before, const CBaseObj& shape)
{
    const std::vector<unsigned char> after = Image(shape);
    const long base = long(reinterpret_cast<const unsigned char*>(&shape) -
                           static_cast<const unsigned char*>(dynamic_cast<const void*>(&shape)));
    std::string out, last;
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i])
            continue;
        // A field of a derived class is named by where its run of changed bytes starts.
        const bool runGoesOn = i > 0 && before[i - 1] != after[i - 1];
        std::string field = FieldAt(shape, long(i) - base);
        if (runGoesOn && field.rfind("offset ", 0) == 0)
            field = last;
        if (field != last)
            out += " " + field;
        last = field;
    }
    return out.empty() ? " none (the change is outside the image)" : out;
}

// What a failing test prints of its case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StateHash : public ::testing::TestWithParam<Case> {};

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return TestName(info.param.name);
}

// Operations that read the shape and must leave its hash as it was.
struct Reading {
    const char* name;
    std::function<void(CBaseObj&, CKanvoDoc&)> run;
};

const std::vector<Reading>& Readings()
{
    static const std::vector<Reading> all = {
        {"a second hash", [](CBaseObj&, CKanvoDoc&) {}},
        {"plain drawing on a bitmap",
         [](CBaseObj& s, CKanvoDoc&) {
             canvas_test::Canvas canvas(400, 300);
             s.DrawPlain(&canvas.mem);
         }},
        {"drawing on a bitmap",
         [](CBaseObj& s, CKanvoDoc&) {
             canvas_test::Canvas canvas(400, 300);
             s.Draw(&canvas.mem);
         }},
        {"hit tests",
         [](CBaseObj& s, CKanvoDoc&) {
             s.HitTest(int(kCenterX), int(kCenterY));
             s.HitTest(-500, -500);
             s.HitTestHandle(int(kCenterX), int(kCenterY));
             s.HitTestHandle(-500, -500);
             s.IsInsideRect(0, 0, 1000, 1000);
         }},
        {"bounds",
         [](CBaseObj& s, CKanvoDoc&) {
             Gdiplus::RectF r;
             s.GetBounds(&r, FALSE);
             CRect stroke;
             s.GetStrokeBounds(&stroke);
         }},
        {"a click without a drag",
         [](CBaseObj& s, CKanvoDoc&) {
             const int x = int(s.CenterX), y = int(s.CenterY);
             s.BeginTrack(MK_LBUTTON, x, y);
             s.EndTrack(0, x, y);
         }},
        {"writing its record", [](CBaseObj& s, CKanvoDoc& doc) { UndoRecord(s, doc); }},
        {"writing its XML", [](CBaseObj& s, CKanvoDoc&) { WriteShapeXml(s); }},
    };
    return all;
}

// The first owned control point of the shape: an adjustment handle, a connection point or an
// end of a connector.
CCtrlPt* AnyControlPoint(CBaseObj& s)
{
    if (!s.CptAlter.IsEmpty())
        return s.CptAlter.GetHead();
    if (auto* e = dynamic_cast<CExtendObj*>(&s); e && !e->ConnectCpt.IsEmpty())
        return e->ConnectCpt.GetHead();
    return nullptr;
}

CTextObj* FirstLabel(CBaseObj& s)
{
    return s.Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(s.Labels.GetHead());
}

// Edits, each of one part of the state; an edit that does not apply to the shape says so.
struct Edit {
    const char* name;
    std::function<bool(CBaseObj&)> run;
};

const std::vector<Edit>& Edits()
{
    static const std::vector<Edit> all = {
        {"move",
         [](CBaseObj& s) {
             s.MoveBy(PointF(7, 3));
             return true;
         }},
        {"resize",
         [](CBaseObj& s) {
             s.SetSize(s.Width + 20, s.Height + 10, s.CenterX, s.CenterY);
             return true;
         }},
        {"turn",
         [](CBaseObj& s) {
             s.RotateAt(30, s.CenterX, s.CenterY);
             s.AddAngle(30);
             return true;
         }},
        {"selected",
         [](CBaseObj& s) {
             s.SetSelectBits(SELECT_SELECTED, TRUE);
             return true;
         }},
        {"line record",
         [](CBaseObj& s) {
             s.LineInfo.Width += 2;
             return true;
         }},
        {"fill record",
         [](CBaseObj& s) {
             s.FillInfo.BackColor ^= 0x00010000;
             return true;
         }},
        {"shadow record",
         [](CBaseObj& s) {
             s.ShadowInfo.OffsetX += 4;
             return true;
         }},
        {"a label's text record",
         [](CBaseObj& s) {
             CTextObj* label = FirstLabel(s);
             if (!label)
                 return false;
             label->TextInfo.FontSize += 2;
             return true;
         }},
        {"a label's font name changed in place",
         [](CBaseObj& s) {
             CTextObj* label = FirstLabel(s);
             if (!label)
                 return false;
             label->TextInfo.FontName = kLongText;
             return true;
         }},
        {"a label's text changed in place",
         [](CBaseObj& s) {
             CTextObj* label = FirstLabel(s);
             if (!label)
                 return false;
             label->Text.str()[20] ^= 1;
             return true;
         }},
        {"a text of the shape changed in place",
         [](CBaseObj& s) {
             s.PropertiesInfo.EditTexts().Name.str()[20] ^= 1;
             return true;
         }},
        {"an attribute changed in place",
         [](CBaseObj& s) {
             s.Attributes.GetHead()->Text1.str()[20] ^= 1;
             return true;
         }},
        {"a path point moved in place",
         [](CBaseObj& s) {
             if (s.Path.Path.GetPointCount() == 0)
                 return false;
             Gdiplus::Matrix m;
             m.Translate(0.5f, 0);
             s.Path.Path.Transform(&m);
             return true;
         }},
        {"a control point moved",
         [](CBaseObj& s) {
             CCtrlPt* p = AnyControlPoint(s);
             if (!p)
                 return false;
             p->Offset(1, 0);
             return true;
         }},
        {"a texture pixel changed in place",
         [](CBaseObj& s) {
             s.FillInfo.Texture->SetPixel(1, 2, 0xFF000000u);
             return true;
         }},
        {"a picture pixel changed in place",
         [](CBaseObj& s) {
             auto* ddb = dynamic_cast<CDdbObj*>(&s);
             if (!ddb || !ddb->GetBitmap())
                 return false;
             ddb->GetBitmap()->SetPixel(2, 1, Gdiplus::Color(0xFF000000u));
             return true;
         }},
        {"a group member moved",
         [](CBaseObj& s) {
             auto* group = dynamic_cast<CPackObj*>(&s);
             if (!group || group->GetMembers().empty())
                 return false;
             group->GetMembers().back()->MoveBy(PointF(2, 2));
             return true;
         }},
        {"a piece of a multi-part shape moved in place",
         [](CBaseObj& s) {
             auto* multi = dynamic_cast<CMultiPathVector*>(&s);
             if (!multi || multi->Pieces.IsEmpty() || multi->Pieces.GetHead()->Path.GetPointCount() == 0)
                 return false;
             Gdiplus::Matrix m;
             m.Translate(0, 0.5f);
             multi->Pieces.GetHead()->Path.Transform(&m);
             return true;
         }},
        {"a curve's point moved",
         [](CBaseObj& s) {
             auto* curve = dynamic_cast<CCurveLine*>(&s);
             if (!curve || curve->CurveCtlPts.IsEmpty())
                 return false;
             curve->CurveCtlPts.GetHead()->Offset(0, 1);
             return true;
         }},
        {"a link handle moved",
         [](CBaseObj& s) {
             auto* linked = dynamic_cast<CMultiConVector*>(&s);
             if (!linked || linked->LinkHandles.IsEmpty())
                 return false;
             linked->LinkHandles.GetHead()->Offset(1, 0);
             return true;
         }},
        {"a connector's route point moved in place",
         [](CBaseObj& s) {
             auto* connector = dynamic_cast<CConnectLine*>(&s);
             if (!connector || connector->TempPT.empty())
                 return false;
             connector->TempPT.front().X += 1;
             return true;
         }},
        {"a part of a composed shape moved",
         [](CBaseObj& s) {
             auto* composed = dynamic_cast<CComposeObj*>(&s);
             if (!composed || composed->Members.IsEmpty())
                 return false;
             composed->Members.GetHead()->MoveBy(PointF(1, 1));
             return true;
         }},
        {"an embedded file's bytes changed in place",
         [](CBaseObj& s) {
             auto* ole = dynamic_cast<COleDrawObj*>(&s);
             if (!ole || !ole->GetItem() || ole->GetItem()->FileBytes.empty())
                 return false;
             ole->GetItem()->FileBytes[3] ^= 1;
             return true;
         }},
        {"a region grown",
         [](CBaseObj& s) {
             auto* region = dynamic_cast<CRegionObj*>(&s);
             if (!region)
                 return false;
             const Gdiplus::Region more(Gdiplus::RectF(s.CenterX, s.CenterY, 30, 20));
             region->ShapeRegion.Union(&more);
             return true;
         }},
        {"a stroke's point moved in place",
         [](CBaseObj& s) {
             auto* set = dynamic_cast<CFreeLineSetObj*>(&s);
             if (!set || set->Strokes.empty())
                 return false;
             Gdiplus::Matrix m;
             m.Translate(1, 0);
             set->Strokes.front()->StrokePath.Transform(&m);
             return true;
         }},
        {"a glue record added",
         [](CBaseObj& s) {
             auto* e = dynamic_cast<CExtendObj*>(&s);
             if (!e)
                 return false;
             e->ConnectInfo.push_back({0, 1, 77, 0});
             return true;
         }},
    };
    return all;
}

// As placed, and after each edit (whose caches a reading may then bring up to date), every reading
// leaves the hash and the record as they were: after an edit, every reading that leaves the record.
TEST_P(StateHash, ReadingLeavesItAsItWas)
{
    StackDoc doc;
    std::vector<const Edit*> edits = {nullptr};
    for (const Edit& edit : Edits())
        edits.push_back(&edit);
    for (const Edit* edit : edits) {
        std::unique_ptr<CBaseObj> shape = GetParam().make(&doc);
        // The edit ends as its callers end it, with the bounds refreshed.
        if (edit && !edit->run(*shape))
            continue;
        shape->UpdateBounds();
        const char* state = edit ? edit->name : "as placed";
        for (const Reading& reading : Readings()) {
            const uint64_t before = shape->GetStateHash();
            const std::vector<BYTE> record = UndoRecord(*shape, doc);
            const std::vector<unsigned char> image = Image(*shape);
            reading.run(*shape, doc);
            EXPECT_NE(before, 0u);
            // Two readings store what they measure after a geometry change: a smart connector's
            // stroke bounds and a line-style block arrow's hit test store the frame, so that there
            // the record changes, and the hash with it.
            if (edit && UndoRecord(*shape, doc) != record)
                continue;
            EXPECT_EQ(shape->GetStateHash(), before)
                << reading.name << " after " << state << " changed it; image bytes" << ImageChanges(image, *shape);
            EXPECT_EQ(UndoRecord(*shape, doc), record) << reading.name << " after " << state << " changed the record";
        }
    }
}

// An edit that changes the record changes the hash: an equal hash is a promise of an equal record.
// (An edit may leave a class as it was, as a resize does a line drawn between its ends.)
TEST_P(StateHash, EachEditThatChangesTheRecordChangesIt)
{
    StackDoc doc;
    for (const Edit& edit : Edits()) {
        std::unique_ptr<CBaseObj> shape = GetParam().make(&doc);
        const uint64_t before = shape->GetStateHash();
        const std::vector<BYTE> record = UndoRecord(*shape, doc);
        if (!edit.run(*shape))
            continue;
        if (UndoRecord(*shape, doc) != record) {
            EXPECT_NE(shape->GetStateHash(), before) << edit.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, StateHash, ::testing::ValuesIn(EveryCase()), CaseName);

// The image a hash reads is as long as the object only when its class has a class record of its
// own: every registered class has, and so does every owned part of each case.
TEST(StateHashImage, EveryClassHasARecordOfItsOwn)
{
    auto name = [](const CObject& o) {
        int status = 0;
        char* text = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
        const std::string out = status == 0 ? text : typeid(o).name();
        std::free(text);
        return out;
    };
    StackDoc doc;
    for (const Case& c : EveryCase()) {
        std::unique_ptr<CBaseObj> shape = c.make(&doc);
        std::vector<const CBaseObj*> all = {shape.get()};
        for (const CBaseObj* label : shape->Labels)
            all.push_back(label);
        if (auto* group = dynamic_cast<CPackObj*>(shape.get()))
            for (const CBaseObj* m : group->GetMembers())
                all.push_back(m);
        for (const CBaseObj* s : all)
            EXPECT_EQ(name(*s), s->GetRuntimeClass()->m_lpszClassName) << c.name;
    }
}

// Each edit of the table changes the record of some shape: none is a test of nothing.
TEST(StateHashEdits, EachChangesSomeRecord)
{
    StackDoc doc;
    const std::vector<Case> cases = EveryCase();
    for (const Edit& edit : Edits()) {
        bool changed = false;
        for (size_t i = 0; i < cases.size() && !changed; ++i) {
            std::unique_ptr<CBaseObj> shape = cases[i].make(&doc);
            const std::vector<BYTE> record = UndoRecord(*shape, doc);
            changed = edit.run(*shape) && UndoRecord(*shape, doc) != record;
        }
        EXPECT_TRUE(changed) << edit.name;
    }
}

} // namespace
