#include "support/doc_test_support.h"
#include "support/pack_test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using Gdiplus::PointF;

namespace {

CExtendObj* Frame(float cx, float cy, int packCode)
{
    auto* s = new CExtendObj;
    s->SetPosition(PointF(cx, cy), 40, 20, 0);
    s->PackCode = packCode;
    s->SelectState = SELECT_GROUP_MEMBER;
    // No connection points: their object tags would number differently inside a longer archive,
    // and the fixture splices member records written on their own.
    while (!s->ConnectCpt.IsEmpty())
        delete s->ConnectCpt.RemoveHead();
    return s;
}

} // namespace

// The group's record: the extended shape's record, the item count, then the members as an object
// list (a count, then each member class-tagged: a new class the first time, its index after).
TEST(PackArchive, RecordAgainstAHandBuiltFixture)
{
    const int code = PeekPackCode() + 500;
    CPackObj head;
    head.SetPosition(PointF(100, 50), 200, 100, 0);
    head.PackCode = code;
    std::unique_ptr<CExtendObj> m1(Frame(60, 40, code)), m2(Frame(140, 60, code));
    const std::vector<BYTE> fixture = doc_test::Bytes()
                                          .raw(FramePartOf(head))
                                          .i32(2)
                                          .u16(2)
                                          .newClass("CExtendObj")
                                          .raw(doc_test::RecordOf(*m1))
                                          .u16(0x8001)
                                          .raw(doc_test::RecordOf(*m2))
                                          .b;
    CPackObj g;
    doc_test::ReadRecord(g, fixture);
    ASSERT_EQ(g.GetMemberCount(), 2);
    EXPECT_EQ(g.ItemCount, 2);
    EXPECT_EQ(g.GetMember(0)->ObjectId, m1->ObjectId);
    EXPECT_EQ(g.GetMember(1)->ObjectId, m2->ObjectId);
    EXPECT_FLOAT_EQ(g.GetMember(1)->CenterX, 140);
    EXPECT_EQ(g.GetMember(0)->SelectState, SELECT_GROUP_MEMBER);
    EXPECT_EQ(g.PackCode, code);
    // Nothing is recomputed, and the record writes back byte for byte.
    EXPECT_EQ(doc_test::RecordOf(g), fixture);
    // A code made after loading does not repeat the loaded one.
    EXPECT_GT(NextPackCode(), code);
}

TEST(PackArchive, DamagedRecordsFailCleanly)
{
    CPackObj one;
    one.AppendMember(Frame(10, 10, 0));
    const std::vector<BYTE> good = doc_test::RecordOf(one);
    // Every member slot must hold an object: a null tag in the list is refused.
    CPackObj empty;
    const std::vector<BYTE> nullMember = doc_test::Bytes()
                                             .raw(FramePartOf(empty))
                                             .i32(1)
                                             .u16(2)
                                             .newClass("CExtendObj")
                                             .raw(doc_test::RecordOf(*std::unique_ptr<CExtendObj>(Frame(0, 0, 0))))
                                             .u16(0)
                                             .b;
    std::vector<BYTE> cut = good; // the last member cut short
    cut.resize(cut.size() - 5);
    for (const std::vector<BYTE>* bytes : {&nullMember, static_cast<const std::vector<BYTE>*>(&cut)}) {
        CPackObj g;
        EXPECT_THROW(doc_test::ReadRecord(g, *bytes), CArchiveException);
        EXPECT_EQ(g.GetMemberCount(), 0);
    }
}

TEST(PackArchive, NestingIsReadToAFixedDepth)
{
    // Groups nested n deep, innermost first, each stored through the archive's object tags.
    auto nested = [](int n) {
        std::unique_ptr<CPackObj> g(new CPackObj);
        g->AppendMember(Frame(0, 0, 0));
        for (int i = 1; i < n; ++i) {
            auto* outer = new CPackObj;
            outer->AppendMember(g.release());
            g.reset(outer);
        }
        return doc_test::RecordOf(*g);
    };
    {
        CPackObj g;
        EXPECT_NO_THROW(doc_test::ReadRecord(g, nested(CPackObj::kMaxNesting)));
        EXPECT_EQ(CPackObj::CollectLeafShapes({&g}).size(), 1u);
    }
    CPackObj g;
    EXPECT_THROW(doc_test::ReadRecord(g, nested(CPackObj::kMaxNesting + 1)), CArchiveException);
    EXPECT_EQ(g.GetMemberCount(), 0);
    // The depth count is back at zero after the failure.
    CPackObj again;
    EXPECT_NO_THROW(doc_test::ReadRecord(again, nested(3)));
}

TEST(PackCopy, NestedGroupsAreCopiedWithOneFreshCode)
{
    CPackObj g;
    auto* inner = new CPackObj;
    inner->AppendMember(new TestBox(10, 10, 10, 10));
    g.AppendMember(new TestBox(50, 50, 10, 10));
    g.AppendMember(inner);
    g.AssignPackCode();
    g.CountItems();
    std::unique_ptr<CBaseObj> copy(g.Clone(nullptr));
    auto* c = dynamic_cast<CPackObj*>(copy.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ItemCount, 2);
    const std::vector<CBaseObj*> leaves = CPackObj::CollectLeafShapes({c});
    ASSERT_EQ(leaves.size(), 2u);
    auto* ci = dynamic_cast<CPackObj*>(c->GetMember(1));
    ASSERT_TRUE(ci);
    EXPECT_NE(ci, inner);
    for (CBaseObj* s : {leaves[0], leaves[1], static_cast<CBaseObj*>(ci)})
        EXPECT_EQ(s->PackCode, c->PackCode);
    EXPECT_NE(c->PackCode, g.PackCode);
}
