#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "support/pack_test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using Gdiplus::PointF;

namespace {

std::vector<BYTE> StoreRecord(CObject& s)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

// The record of the extended-shape part alone.
std::vector<BYTE> StoreFramePart(CExtendObj& s)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.CExtendObj::Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

void LoadRecord(CObject& s, const std::vector<BYTE>& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    s.Serialize(ar);
}

// Little-endian bytes in the archive's forms.
struct Bytes {
    std::vector<BYTE> b;
    Bytes& raw(const std::vector<BYTE>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& u16(uint16_t v)
    {
        b.push_back(BYTE(v));
        b.push_back(BYTE(v >> 8));
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(BYTE(uint32_t(v) >> (8 * k)));
        return *this;
    }
    // A new-class tag: 0xFFFF, schema, name length, name.
    Bytes& newClass(const char* name)
    {
        u16(0xFFFF).u16(0).u16(uint16_t(std::strlen(name)));
        b.insert(b.end(), name, name + std::strlen(name));
        return *this;
    }
};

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
    const std::vector<BYTE> fixture = Bytes()
                                          .raw(StoreFramePart(head))
                                          .i32(2)
                                          .u16(2)
                                          .newClass("CExtendObj")
                                          .raw(StoreRecord(*m1))
                                          .u16(0x8001)
                                          .raw(StoreRecord(*m2))
                                          .b;
    CPackObj g;
    LoadRecord(g, fixture);
    ASSERT_EQ(g.GetMemberCount(), 2);
    EXPECT_EQ(g.ItemCount, 2);
    EXPECT_EQ(g.GetMember(0)->ObjectId, m1->ObjectId);
    EXPECT_EQ(g.GetMember(1)->ObjectId, m2->ObjectId);
    EXPECT_FLOAT_EQ(g.GetMember(1)->CenterX, 140);
    EXPECT_EQ(g.GetMember(0)->SelectState, SELECT_GROUP_MEMBER);
    EXPECT_EQ(g.PackCode, code);
    // Nothing is recomputed, and the record writes back byte for byte.
    EXPECT_EQ(StoreRecord(g), fixture);
    // A code made after loading does not repeat the loaded one.
    EXPECT_GT(NextPackCode(), code);
}

TEST(PackArchive, DamagedRecordsFailCleanly)
{
    CPackObj one;
    one.AppendMember(Frame(10, 10, 0));
    const std::vector<BYTE> good = StoreRecord(one);
    // Every member slot must hold an object: a null tag in the list is refused.
    CPackObj empty;
    const std::vector<BYTE> nullMember = Bytes()
                                             .raw(StoreFramePart(empty))
                                             .i32(1)
                                             .u16(2)
                                             .newClass("CExtendObj")
                                             .raw(StoreRecord(*std::unique_ptr<CExtendObj>(Frame(0, 0, 0))))
                                             .u16(0)
                                             .b;
    std::vector<BYTE> cut = good; // the last member cut short
    cut.resize(cut.size() - 5);
    for (const std::vector<BYTE>* bytes : {&nullMember, static_cast<const std::vector<BYTE>*>(&cut)}) {
        CPackObj g;
        EXPECT_THROW(LoadRecord(g, *bytes), CArchiveException);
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
        return StoreRecord(*g);
    };
    {
        CPackObj g;
        EXPECT_NO_THROW(LoadRecord(g, nested(CPackObj::kMaxNesting)));
        EXPECT_EQ(CPackObj::CollectLeafShapes({&g}).size(), 1u);
    }
    CPackObj g;
    EXPECT_THROW(LoadRecord(g, nested(CPackObj::kMaxNesting + 1)), CArchiveException);
    EXPECT_EQ(g.GetMemberCount(), 0);
    // The depth count is back at zero after the failure.
    CPackObj again;
    EXPECT_NO_THROW(LoadRecord(again, nested(3)));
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
