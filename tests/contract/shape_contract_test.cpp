// What every registered shape class keeps, for every kind it declares: it is made, copied and
// cloned into the right class; its archive record and its XML element read back to the same
// shape; moving, resizing by a handle and turning keep its frame finite and its handles where the
// frame says; it draws inside the bounds it reports; a filled shape is hit at its centre.
// Classes say through their registration (shapes/shape_registry.h) how they differ.

#include "common/xml_navigator.h"
#include "contract/contract_support.h"
#include "document/kanvo_doc.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "shapes/base_obj.h"
#include "shapes/extend_obj.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"
#include "support/archive_support.h"
#include "support/canvas_test_support.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Gdiplus::PointF;

using namespace contract;

namespace {

// The contract's own dress: a solid fill and a 3-wide outline.
void Dress(CBaseObj& shape)
{
    shape.FillInfo.Mode = 1;
    shape.FillInfo.BackColor = 0xFFFF0000;
    shape.FillInfo.ForeColor = 0xFFFF0000;
    shape.LineInfo.Color = 0xFF0000FF;
    shape.LineInfo.Width = 3;
}

// A shape of the subject placed at the test frame in the contract's dress, owned by the caller.
std::unique_ptr<CBaseObj> Place(const Subject& s, IKanvoDoc* doc)
{
    return PlaceAtTestFrame(s, doc, Dress);
}

// Every "Position" element of the text (the shape's and its labels'), in order.
std::vector<std::string> Positions(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t at = text.find("<Position "); at != std::string::npos; at = text.find("<Position ", at + 1))
        out.push_back(text.substr(at, text.find("/>", at) - at));
    return out;
}

// The shape the first "object" under "Objects" stands for, read as the document reader reads it.
std::unique_ptr<CBaseObj> ReadXml(const std::string& text, IKanvoDoc* doc)
{
    CXmlNavigator nav;
    if (!nav.Parse(text.c_str()) || !nav.FindNext("Objects") || !nav.FindChild("object") || !nav.Enter())
        return nullptr;
    std::unique_ptr<CBaseObj> shape(
        MakeShapeForXml(nav.GetCurrentAttribute("type"), nav.GetCurrentAttribute("TemplateInfo"), doc));
    if (!shape)
        return nullptr;
    shape->SetDocument(doc);
    shape->ObjectId = std::atoi(nav.GetCurrentAttribute("guid").GetString());
    shape->ReadXml(nav, "Content");
    return shape;
}

// Turns the shape by angle degrees as a user does: about its pivot, or about its centre when its
// class has no pivot.
void Turn(CBaseObj& shape, const Subject& s, float angle)
{
    if (s.cls->traits.turnsAboutPivot)
        shape.RotateAboutCtrlPt(angle);
    else
        shape.RotateAt(angle, shape.CenterX, shape.CenterY);
}

bool IsFinite(const CBaseObj& s)
{
    return std::isfinite(s.CenterX) && std::isfinite(s.CenterY) && std::isfinite(s.Width) && std::isfinite(s.Height) &&
           std::isfinite(s.Angle);
}

// Where the frame says handle n lies: corners 0, 2, 4, 6 and edge middles 1, 3, 5, 7, clockwise
// from the top left, turned with the frame.
PointF FramePoint(const CBaseObj& s, int n)
{
    static const float kX[] = {-0.5f, 0, 0.5f, 0.5f, 0.5f, 0, -0.5f, -0.5f};
    static const float kY[] = {-0.5f, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0.5f, 0};
    const double a = s.Angle * 3.14159265358979 / 180.0;
    const double x = kX[n] * s.Width, y = kY[n] * s.Height;
    return PointF(float(s.CenterX + x * std::cos(a) - y * std::sin(a)),
                  float(s.CenterY + x * std::sin(a) + y * std::cos(a)));
}

void ExpectHandlesOnFrame(const CBaseObj& shape, const char* after)
{
    auto* extended = dynamic_cast<const CExtendObj*>(&shape);
    if (!extended)
        return;
    for (int n = 0; n < 8; ++n) {
        const PointF want = FramePoint(shape, n);
        const PointF got = extended->HandlePos(n);
        EXPECT_NEAR(got.X, want.X, 0.05) << "handle " << n << " after " << after;
        EXPECT_NEAR(got.Y, want.Y, 0.05) << "handle " << n << " after " << after;
    }
}

// Presses at p, drags to q and lets go.
void Drag(CBaseObj& shape, PointF p, PointF q)
{
    shape.BeginTrack(0, int(std::lround(p.X)), int(std::lround(p.Y)));
    shape.TrackMouse(0, int(std::lround(q.X)), int(std::lround(q.Y)));
    shape.EndTrack(0, int(std::lround(q.X)), int(std::lround(q.Y)));
}

constexpr int kCanvasW = 400, kCanvasH = 300;
constexpr COLORREF kPaper = RGB(255, 255, 255);

} // namespace

// Each check is one test per registered class (ShapeClassContract) or per class at each of its
// kinds (ShapeContract and the suites over the classes a check is for), named after it, so that
// one failing class does not hide the others and one class can be run alone
// (--gtest_filter='*CSArrow*').
class ShapeClassContract : public ::testing::TestWithParam<const ShapeClass*> {};
class ShapeContract : public ::testing::TestWithParam<Subject> {};
// The classes read back from XML as themselves.
class ShapeXmlContract : public ShapeContract {};
// The filled kinds with a figure closed over their centre.
class FilledShapeContract : public ShapeContract {};

namespace {

std::vector<Subject> XmlReadSubjects()
{
    std::vector<Subject> out;
    // A class without "type" words is written as its members or as a template, never read back as
    // itself.
    for (const Subject& s : EveryClassAndKind())
        if (!s.cls->traits.xmlTypes.empty())
            out.push_back(s);
    return out;
}

std::vector<Subject> FilledSubjects()
{
    std::vector<Subject> out;
    for (const Subject& s : EveryClassAndKind())
        if (s.cls->traits.filled && !s.cls->traits.IsEmptyKind(s.kind) && !s.cls->traits.IsHollowKind(s.kind))
            out.push_back(s);
    return out;
}

std::string SubjectName(const ::testing::TestParamInfo<Subject>& info)
{
    const Subject& s = info.param;
    const std::string name = s.cls->runtimeClass->m_lpszClassName;
    return TestName(s.cls->traits.kinds.empty() ? name : name + " kind " + std::to_string(s.kind));
}

std::string ClassName(const ::testing::TestParamInfo<const ShapeClass*>& info)
{
    return TestName(info.param->runtimeClass->m_lpszClassName);
}

} // namespace

// What a failing test prints of its class.
static void PrintTo(const ShapeClass* c, std::ostream* os)
{
    *os << c->runtimeClass->m_lpszClassName;
}

INSTANTIATE_TEST_SUITE_P(Registered, ShapeClassContract, ::testing::ValuesIn(RegisteredShapeClasses()), ClassName);
INSTANTIATE_TEST_SUITE_P(Registered, ShapeContract, ::testing::ValuesIn(EveryClassAndKind()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Registered, ShapeXmlContract, ::testing::ValuesIn(XmlReadSubjects()), SubjectName);
INSTANTIATE_TEST_SUITE_P(Registered, FilledShapeContract, ::testing::ValuesIn(FilledSubjects()), SubjectName);

TEST(ShapeContractRegistry, HoldsClasses)
{
    EXPECT_FALSE(RegisteredShapeClasses().empty());
}

TEST_P(ShapeClassContract, IsRegisteredOnceUnderItsWords)
{
    const ShapeClass* c = GetParam();
    EXPECT_TRUE(c->runtimeClass->IsSerializable());
    EXPECT_TRUE(c->runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CBaseObj)));
    EXPECT_EQ(FindShapeClass(c->runtimeClass), c) << "registered twice";
    for (const std::string& word : c->traits.xmlTypes)
        EXPECT_EQ(FindShapeClassByXmlType(word.c_str()), c) << "\"" << word << "\" belongs to another class";
}

TEST_P(ShapeContract, MadeCopiedAndClonedIntoTheRightClass)
{
    const Subject& s = GetParam();
    StackDoc doc;
    CRuntimeClass* own = s.cls->runtimeClass;
    std::unique_ptr<CBaseObj> made(s.cls->create());
    EXPECT_EQ(made->GetRuntimeClass(), own);
    std::unique_ptr<CBaseObj> drawn(s.cls->createAt ? s.cls->createAt(CPoint(10, 10), CPoint(90, 60))
                                                    : s.cls->create());
    EXPECT_EQ(drawn->GetRuntimeClass(), own);
    EXPECT_EQ(drawn->TypeCode, s.cls->traits.typeCode) << "the registered code is not the one it carries";

    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    std::unique_ptr<CBaseObj> copy(s.cls->create());
    shape->CopyTo(copy.get(), shape.get(), &doc);
    EXPECT_EQ(copy->GetRuntimeClass(), own);
    EXPECT_EQ(copy->SubID, shape->SubID);
    EXPECT_EQ(copy->TypeCode, shape->TypeCode);

    std::unique_ptr<CBaseObj> clone(shape->Clone(&doc));
    ASSERT_NE(clone, nullptr) << "no clone";
    EXPECT_EQ(clone->GetRuntimeClass(), s.cls->traits.cloneClass ? s.cls->traits.cloneClass : own);
    EXPECT_NE(clone->ObjectId, shape->ObjectId);
    EXPECT_EQ(clone->SubID, shape->SubID);
}

TEST_P(ShapeContract, ArchiveRecordsReadBackToTheSameBytes)
{
    const Subject& s = GetParam();
    StackDoc doc;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    Turn(*shape, s, 30);
    const std::vector<BYTE> first = doc_test::ObjectRecordOf(shape.get());
    std::unique_ptr<CObject> back;
    try {
        back = doc_test::ReadObjectRecord(first);
    } catch (...) {
        FAIL() << "its own record does not read back";
    }
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetRuntimeClass(), s.cls->runtimeClass);
    EXPECT_EQ(doc_test::ObjectRecordOf(back.get()), first) << "a second save differs from the first";
}

TEST_P(ShapeXmlContract, ElementReadsBackToAnEqualShape)
{
    const Subject& s = GetParam();
    StackDoc doc;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    Turn(*shape, s, 30);
    const std::string first = WriteShapeXml(*shape);
    std::unique_ptr<CBaseObj> back = ReadXml(first, &doc);
    ASSERT_NE(back, nullptr) << "its own element is skipped:\n" << first;
    EXPECT_EQ(back->GetRuntimeClass(), s.cls->runtimeClass);
    EXPECT_EQ(back->ObjectId, shape->ObjectId);
    EXPECT_EQ(WithoutIds(WriteShapeXml(*back)), WithoutIds(first));
    EXPECT_NEAR(back->CenterX, shape->CenterX, 0.01);
    EXPECT_NEAR(back->CenterY, shape->CenterY, 0.01);
    EXPECT_NEAR(back->Angle, shape->Angle, 0.01);
}

// A turned shape whose label has text, written, opened and written again twice over: every angle
// and position stays as first written. A class read back from its library template is read onto
// a fresh shape of its class and kind, which is what the template copy is. A kind placed without a
// label has nothing to keep.
TEST_P(ShapeContract, TurnedLabelsKeepTheirPlaceOverRepeatedXmlOpens)
{
    const Subject& s = GetParam();
    StackDoc doc;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    auto* label = shape->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(shape->Labels.GetHead());
    if (!label)
        return;
    label->Text = "Label";
    Turn(*shape, s, 30);
    const float labelAngle = label->Angle;
    const std::string first = WriteShapeXml(*shape);
    std::string text = first;
    for (int open = 1; open <= 2; ++open) {
        std::unique_ptr<CBaseObj> back;
        if (s.cls->traits.xmlTypes.empty()) {
            back = Place(s, &doc);
            ReadShapeXml(*back, text);
            if (HasFatalFailure())
                return;
        } else
            back = ReadXml(text, &doc);
        ASSERT_NE(back, nullptr);
        ASSERT_FALSE(back->Labels.IsEmpty());
        const CBaseObj* read = back->Labels.GetHead();
        EXPECT_NEAR(back->Angle, shape->Angle, 0.01) << "open " << open;
        EXPECT_NEAR(read->Angle, labelAngle, 0.01) << "open " << open;
        EXPECT_NEAR(read->CenterX, label->CenterX, 0.01) << "open " << open;
        EXPECT_NEAR(read->CenterY, label->CenterY, 0.01) << "open " << open;
        text = WriteShapeXml(*back);
        EXPECT_EQ(Positions(text), Positions(first)) << "save after open " << open;
    }
}

// The families that carry labels are placed with one.
TEST(ShapeContractRegistry, LabelledFamiliesArePlacedWithALabel)
{
    StackDoc doc;
    std::vector<std::string> labelled;
    for (const Subject& s : EveryClassAndKind()) {
        std::unique_ptr<CBaseObj> shape = Place(s, &doc);
        if (!shape->Labels.IsEmpty() && dynamic_cast<CTextObj*>(shape->Labels.GetHead()))
            labelled.push_back(s.cls->runtimeClass->m_lpszClassName);
    }
    for (const char* family : {"CSRect", "CBaseComObjs", "CBaseMulObjs", "CRemarkObj", "CLinesObj", "CSArrow",
                               "CVectorRect", "CVectorEllipse"})
        EXPECT_NE(std::find(labelled.begin(), labelled.end(), family), labelled.end()) << family;
}

TEST_P(ShapeContract, MovingResizingAndTurningKeepTheFrame)
{
    const Subject& s = GetParam();
    StackDoc doc;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    ExpectHandlesOnFrame(*shape, "placing");

    // A shape placed by its frame is centred on it; one drawn between its ends keeps the
    // centre its drawing gave it.
    const float cx = shape->CenterX, cy = shape->CenterY;
    if (!s.cls->traits.drawnBetweenEnds) {
        EXPECT_NEAR(cx, kCenterX, 0.01);
        EXPECT_NEAR(cy, kCenterY, 0.01);
    }
    shape->MoveBy(PointF(15, -10));
    EXPECT_NEAR(shape->CenterX, cx + 15, 0.01);
    EXPECT_NEAR(shape->CenterY, cy - 10, 0.01);
    ExpectHandlesOnFrame(*shape, "moving");

    // A line's angle follows its own convention (an arc's is the direction from its start).
    const float angle = shape->Angle;
    if (!s.cls->traits.turnsAboutPivot) {
        shape->RotateAboutCtrlPt(30);
        EXPECT_NEAR(shape->Angle, angle, 0.01) << "turned about a pivot it does not have";
    }
    Turn(*shape, s, 30);
    EXPECT_TRUE(IsFinite(*shape));
    EXPECT_NEAR(shape->Angle, NormalizeAngle(angle + 30), 0.01);
    ExpectHandlesOnFrame(*shape, "turning");

    // Drag the bottom right corner outward along the diagonal.
    shape->SetSelectBits(SELECT_SELECTED, TRUE);
    const PointF corner = FramePoint(*shape, 4);
    const PointF centre(shape->CenterX, shape->CenterY);
    const float w = shape->Width, h = shape->Height;
    Drag(*shape, corner, PointF(corner.X + (corner.X - centre.X) * 0.25f, corner.Y + (corner.Y - centre.Y) * 0.25f));
    EXPECT_TRUE(IsFinite(*shape));
    if (s.cls->traits.resizable) {
        EXPECT_GT(shape->Width * shape->Height, w * h) << "the corner drag did not enlarge the frame";
    } else {
        EXPECT_FLOAT_EQ(shape->Width, w) << "a shape of fixed size was resized";
        EXPECT_FLOAT_EQ(shape->Height, h) << "a shape of fixed size was resized";
    }
    ExpectHandlesOnFrame(*shape, "resizing");
    EXPECT_EQ(shape->HitCode, -1);
    EXPECT_EQ(shape->Tracking, 0);
}

TEST_P(ShapeContract, DrawingStaysInsideTheReportedBounds)
{
    const Subject& s = GetParam();
    StackDoc doc;
    canvas_test::Canvas canvas(kCanvasW, kCanvasH, kPaper);
    CDC& mem = canvas.mem;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    Turn(*shape, s, 30);
    shape->UpdateBounds();
    shape->Draw(&mem);
    const CRect& r = shape->RepaintRect;
    const int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    ASSERT_GT(right, left);
    ASSERT_GT(bottom, top);
    int outside = 0, inside = 0;
    for (int y = 0; y < kCanvasH; y += 2)
        for (int x = 0; x < kCanvasW; x += 2) {
            const bool marked = mem.GetPixel(x, y) != kPaper;
            if (x >= left && x < right && y >= top && y < bottom)
                inside += marked;
            else
                outside += marked;
        }
    if (!s.cls->traits.drawsOverCanvas) {
        EXPECT_EQ(outside, 0) << "drawn outside (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
    }
    if ((s.cls->traits.filled || s.cls->traits.outlined) && !s.cls->traits.IsEmptyKind(s.kind)) {
        EXPECT_GT(inside, 0) << "nothing drawn";
    }
}

TEST_P(FilledShapeContract, HitAtItsCentre)
{
    const Subject& s = GetParam();
    StackDoc doc;
    std::unique_ptr<CBaseObj> shape = Place(s, &doc);
    Turn(*shape, s, 30);
    EXPECT_TRUE(shape->HitTest(int(kCenterX), int(kCenterY)));
    EXPECT_FALSE(shape->HitTest(int(kCenterX + 2 * kWidth), int(kCenterY)));
}
