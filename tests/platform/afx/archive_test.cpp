#include "platform/afx/archive.h"
#include "platform/afx/file_float_numbers.h"
#include "platform/afx/oblist.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

int g_live = 0;

// A small family of archived classes: items with a value, leaves, groups that own a list of
// items, a holder of a non-owning reference, and an unrelated class.
class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem() { ++g_live; }
    ~CTestItem() override { --g_live; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
};

class CTestLeaf : public CTestItem {
    DECLARE_SERIAL(CTestLeaf)
};

class CTestGroup : public CTestItem {
    DECLARE_SERIAL(CTestGroup)
public:
    ~CTestGroup() override
    {
        while (!members.IsEmpty())
            delete members.RemoveHead();
    }
    void Serialize(CArchive& ar) override
    {
        CTestItem::Serialize(ar);
        members.Serialize(ar);
    }
    CTypedPtrList<CObList, CTestItem*> members;
};

class CTestRef : public CObject {
    DECLARE_SERIAL(CTestRef)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << target;
        else
            ar >> target;
    }
    CTestItem* target = nullptr;
};

class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
public:
    CTestOther() { ++g_live; }
    ~CTestOther() override { --g_live; }
};

class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
};

IMPLEMENT_SERIAL(CTestItem, CObject, 0)
IMPLEMENT_SERIAL(CTestLeaf, CTestItem, 0)
IMPLEMENT_SERIAL(CTestGroup, CTestItem, 0)
IMPLEMENT_SERIAL(CTestRef, CObject, 0)
IMPLEMENT_SERIAL(CTestOther, CObject, 0)
IMPLEMENT_SERIAL(CTestVersioned, CObject, 2)

// More classes than the archive keeps hints for, so that some share a hint's slot.
#define VISTREL_HINT_CLASS(N)                                                                                          \
    class CHintClass##N : public CObject {                                                                             \
        DECLARE_SERIAL(CHintClass##N)                                                                                  \
    };                                                                                                                 \
    IMPLEMENT_SERIAL(CHintClass##N, CObject, 0)
VISTREL_HINT_CLASS(0)
VISTREL_HINT_CLASS(1)
VISTREL_HINT_CLASS(2)
VISTREL_HINT_CLASS(3)
VISTREL_HINT_CLASS(4)
VISTREL_HINT_CLASS(5)
VISTREL_HINT_CLASS(6)
VISTREL_HINT_CLASS(7)
VISTREL_HINT_CLASS(8)
VISTREL_HINT_CLASS(9)
VISTREL_HINT_CLASS(10)
VISTREL_HINT_CLASS(11)
VISTREL_HINT_CLASS(12)
VISTREL_HINT_CLASS(13)
VISTREL_HINT_CLASS(14)
VISTREL_HINT_CLASS(15)
VISTREL_HINT_CLASS(16)
VISTREL_HINT_CLASS(17)
VISTREL_HINT_CLASS(18)
VISTREL_HINT_CLASS(19)
#undef VISTREL_HINT_CLASS

using ItemList = CTypedPtrList<CObList, CTestItem*>;

void DeleteAll(ItemList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Bytes of a fixture, built by hand from the encoding rules.
using doc_test::Bytes;

TEST(Archive, StringLengthPrefixBoundaries)
{
    struct Case {
        size_t length;
        std::vector<BYTE> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE would read as the Unicode mark, so it takes the 32-bit form.
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const auto bytes = doc_test::Stored([&](CArchive& ar) { ar << CString(text); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
        CString back;
        doc_test::Loaded(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.str(), text);
    }
    // The prefix counts UTF-8 bytes.
    EXPECT_EQ(doc_test::Stored([](CArchive& ar) { ar << "\xC3\xA9"; }), (std::vector<BYTE>{2, 0xC3, 0xA9}));
}

TEST(Archive, ReadsUnicodeMarkedAndLegacyStrings)
{
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes().u8(0xFF).u16(0xFFFE).u8(3).u16('A').u16(0xE9).u16(0x20AC), "A\xC3\xA9\xE2\x82\xAC"},
        {Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(1).u16('z'), "z"},
        {Bytes().u8(3).chars("ca").u8(0xE9), "ca\xC3\xA9"},
        {Bytes().u8(2).u8(0x80).u8(0x9F), "\xE2\x82\xAC\xC5\xB8"},
        {Bytes().u8(2).chars("\xC3\xA9"), "\xC3\xA9"},
    };
    for (const auto& [fixture, expected] : cases) {
        CString s;
        doc_test::Loaded(fixture.b, [&](CArchive& ar) { ar >> s; });
        EXPECT_EQ(s.str(), expected);
    }
}

TEST(Archive, NumbersAndCounts)
{
    const auto bytes = doc_test::Stored([](CArchive& ar) {
        ar << BYTE(0xAB) << WORD(0x1234) << LONG(-2) << DWORD(0xDEADBEEF) << 1.5f << -2.0;
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    });
    const auto expected = Bytes()
                              .u8(0xAB)
                              .u16(0x1234)
                              .u32(0xFFFFFFFE)
                              .u32(0xDEADBEEF)
                              .u32(0x3FC00000)
                              .u32(0)
                              .u32(0xC0000000)
                              .u16(0xFFFE)
                              .u16(0xFFFF)
                              .u32(0xFFFF)
                              .b;
    EXPECT_EQ(bytes, expected);
    doc_test::Loaded(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        float f;
        double g;
        ar >> b >> w >> l >> d >> f >> g;
        EXPECT_EQ(l, -2);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(g, -2.0);
        EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
        EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
    });
}

// Classes and objects share one counter from 1; a class named once is referred to by 0x8000|i
// everywhere after, nested lists included; an object met again is its bare index.
TEST(Archive, TagsAndIndicesAcrossNestedObjects)
{
    const auto fixture = Bytes()
                             .u16(3)                 // list count
                             .newClass("CTestLeaf")  // class 1
                             .u32(1)                 // object 2
                             .newClass("CTestGroup") // class 3
                             .u32(10)                // object 4
                             .u16(2)                 // its members
                             .u16(0x8001)            // object 5, a leaf
                             .u32(2)
                             .u16(0x8003) // object 6, a nested group
                             .u32(11)
                             .u16(0)
                             .u16(0x8001) // object 7
                             .u32(3)
                             .newClass("CTestRef") // class 8, object 9
                             .u16(0x0002)          // refers back to object 2
                             .u16(0x0000)          // no object
                             .b;
    ItemList list;
    CTestRef* ref = nullptr;
    CObject* none = reinterpret_cast<CObject*>(1);
    doc_test::Loaded(fixture, [&](CArchive& ar) {
        list.Serialize(ar);
        ar >> ref >> none;
    });
    ASSERT_EQ(list.GetCount(), 3);
    POSITION pos = list.GetHeadPosition();
    CTestItem* first = list.GetNext(pos);
    auto* group = DYNAMIC_DOWNCAST(CTestGroup, list.GetNext(pos));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->value, 10);
    ASSERT_EQ(group->members.GetCount(), 2);
    EXPECT_TRUE(group->members.GetHead()->IsKindOf(RUNTIME_CLASS(CTestLeaf)));
    EXPECT_EQ(group->members.GetTail()->value, 11);
    EXPECT_EQ(list.GetTail()->value, 3);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->target, first);
    EXPECT_EQ(none, nullptr);

    // Writing the same objects gives the same bytes.
    const auto again = doc_test::Stored([&](CArchive& ar) {
        list.Serialize(ar);
        ar << ref << static_cast<CObject*>(nullptr);
    });
    EXPECT_EQ(again, fixture);
    delete ref;
    DeleteAll(list);
    EXPECT_EQ(g_live, 0);
}

// An archive cut after its first object reads on from the cut as the whole read does once it
// knows the classes and the count of objects before the cut; a reference to an object before the
// cut is refused, since that object is not there. The storing side counts the objects of a kind.
TEST(Archive, ReadingOnFromACutKnowsTheClassesBeforeIt)
{
    auto* leaf = new CTestLeaf;
    leaf->value = 1;
    CTestGroup group;
    group.value = 10;
    group.members.AddTail(new CTestLeaf);
    group.members.GetHead()->value = 2;
    CTestRef ref;
    ref.target = leaf;
    uint64_t cut = 0;
    DWORD objectsAtCut = 0;
    std::vector<std::pair<DWORD, const CRuntimeClass*>> classes;
    DWORD items = 0;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.CountStoredKind(RUNTIME_CLASS(CTestItem));
        ar << leaf;
        ar.Flush();
        cut = file.GetPosition();
        objectsAtCut = ar.GetObjectCount();
        ar << &group << &ref;
        classes = ar.GetStoredClasses();
        items = ar.GetStoredKindCount();
        ar.Close();
    }
    EXPECT_EQ(objectsAtCut, 2u);
    EXPECT_EQ(items, 3u);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0], std::make_pair(DWORD(1), static_cast<const CRuntimeClass*>(RUNTIME_CLASS(CTestLeaf))));
    EXPECT_EQ(classes[1].first, 3u);
    EXPECT_EQ(classes[2].second, RUNTIME_CLASS(CTestRef));

    const std::vector<BYTE> whole = file.Data();
    const std::vector<BYTE> tail(whole.begin() + ptrdiff_t(cut), whole.end());
    const struct {
        const char* name;
        std::vector<std::pair<DWORD, const CRuntimeClass*>> known;
        bool groupReads;
    } cases[] = {
        {"classes before the cut known", {classes[0]}, true},
        {"every class known, those after the cut come again", classes, true},
        {"the leaf's class unknown", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile in(tail.data(), UINT(tail.size()));
        CArchive ar(&in, CArchive::load);
        ar.SeedLoadMap(objectsAtCut, c.known);
        if (!c.groupReads) {
            EXPECT_THROW(ar.ReadObject(nullptr), CArchiveException);
            EXPECT_EQ(g_live, 3);
            continue;
        }
        std::unique_ptr<CObject> read(ar.ReadObject(nullptr));
        auto* copy = DYNAMIC_DOWNCAST(CTestGroup, read.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->value, 10);
        ASSERT_EQ(copy->members.GetCount(), 1);
        EXPECT_TRUE(copy->members.GetHead()->IsKindOf(RUNTIME_CLASS(CTestLeaf)));
        EXPECT_EQ(copy->members.GetHead()->value, 2);
        // The reference reaches back past the cut.
        try {
            ar.ReadObject(nullptr);
            ADD_FAILURE() << "a reference to an object before the cut was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
    delete leaf;
}

// Index 0x7FFF and above use the 0x7FFF tag and a 32-bit value, with the top bit for classes.
TEST(Archive, BigIndexForm)
{
    ItemList list;
    for (int i = 0; i < 0x4000; ++i)
        list.AddTail(new CTestLeaf);
    CTestRef ref;
    ref.target = list.GetTail();
    CTestGroup late;
    const auto bytes = doc_test::Stored([&](CArchive& ar) {
        list.Serialize(ar);
        ar << &ref << &ref << static_cast<CObject*>(&late);
        ar << static_cast<CObject*>(list.GetTail()) << static_cast<CObject*>(&late);
    });
    // Leaf class 1, leaves 2..0x4001, CTestRef class 0x4002 and object 0x4003; late's class takes
    // 0x4004 and late 0x4005: all below 0x7FFF. So write enough more to pass it.
    Bytes expected;
    expected.u16(0x4000).newClass("CTestLeaf").u32(0);
    for (int i = 1; i < 0x4000; ++i)
        expected.u16(0x8001).u32(0);
    expected.newClass("CTestRef").u16(0x4001).u16(0x4003).newClass("CTestGroup").u32(0).u16(0).u16(0x4001).u16(0x4005);
    EXPECT_EQ(bytes, expected.b);

    ItemList more;
    for (int i = 0; i < 0x4000; ++i)
        more.AddTail(new CTestLeaf);
    CTestGroup g2;
    CTestItem base;
    const auto big = doc_test::Stored([&](CArchive& ar) {
        list.Serialize(ar); // indices 1..0x4001
        more.Serialize(ar); // count, then 0x4002..0x8001
        ar << static_cast<CObject*>(&g2) << static_cast<CObject*>(&base);
        ar << static_cast<CObject*>(&g2) << static_cast<CObject*>(more.GetTail());
    });
    Bytes tail;
    tail.newClass("CTestGroup").u32(0).u16(0);            // class 0x8002, object 0x8003
    tail.newClass("CTestItem").u32(0);                    // class 0x8004, object 0x8005
    tail.u16(0x7FFF).u32(0x8003).u16(0x7FFF).u32(0x8001); // objects by big index
    ASSERT_GE(big.size(), tail.b.size());
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), big.end() - ptrdiff_t(tail.b.size())));

    // A second group written after index 0x7FFF refers to its class with the big class form.
    CTestGroup g3;
    const auto bigClass = doc_test::Stored([&](CArchive& ar) {
        list.Serialize(ar);
        more.Serialize(ar);
        ar << static_cast<CObject*>(&g2) << static_cast<CObject*>(&g3);
    });
    const auto cls = Bytes().u16(0x7FFF).u32(0x80008002).u32(0).u16(0).b;
    EXPECT_TRUE(std::equal(cls.begin(), cls.end(), bigClass.end() - ptrdiff_t(cls.size())));

    // And it reads back to the same structure.
    doc_test::Loaded(bigClass, [&](CArchive& ar) {
        ItemList a, b;
        CObject *x = nullptr, *y = nullptr;
        a.Serialize(ar);
        b.Serialize(ar);
        ar >> x >> y;
        EXPECT_EQ(b.GetCount(), 0x4000);
        EXPECT_TRUE(x && x->IsKindOf(RUNTIME_CLASS(CTestGroup)));
        EXPECT_TRUE(y && y->IsKindOf(RUNTIME_CLASS(CTestGroup)) && x != y);
        delete x;
        delete y;
        DeleteAll(a);
        DeleteAll(b);
    });
    DeleteAll(list);
    DeleteAll(more);
}

std::vector<BYTE> Nested(int depth)
{
    Bytes b;
    b.u16(1).newClass("CTestGroup").u32(0);
    for (int i = 1; i < depth; ++i)
        b.u16(1).u16(0x8001).u32(0);
    b.u16(0);
    return b.b;
}

// Each hostile or truncated stream, read as a list of items, fails with a clean archive exception
// and leaves nothing allocated.
TEST(Archive, HostileInputsFailCleanly)
{
    const auto leaf = Bytes().newClass("CTestLeaf").u32(7);
    auto with = [](Bytes b, const Bytes& more) {
        b.b.insert(b.b.end(), more.b.begin(), more.b.end());
        return b;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    const Case cases[] = {
        {"empty stream", {}, CArchiveException::endOfFile},
        {"count without elements", Bytes().u16(1).b, CArchiveException::endOfFile},
        {"huge count", Bytes().u16(0xFFFF).u32(0xFFFFFFF0).u16(0).b, CArchiveException::endOfFile},
        {"unknown class", Bytes().u16(1).newClass("CNoSuchClass").b, CArchiveException::badClass},
        {"wrong schema", Bytes().u16(1).u16(0xFFFF).u16(1).u16(9).chars("CTestLeaf").u32(0).b,
         CArchiveException::badSchema},
        {"overlong class name", Bytes().u16(1).u16(0xFFFF).u16(0).u16(200).chars(std::string(200, 'C')).b,
         CArchiveException::badClass},
        {"truncated class name", Bytes().u16(1).u16(0xFFFF).u16(0).u16(9).chars("CTest").b,
         CArchiveException::endOfFile},
        {"class index never defined", Bytes().u16(1).u16(0x8005).u32(0).b, CArchiveException::badIndex},
        {"class index zero", Bytes().u16(1).u16(0x8000).u32(0).b, CArchiveException::badIndex},
        {"class index names an object", with(Bytes().u16(2), leaf).u16(0x8002).u32(0).b, CArchiveException::badIndex},
        {"back reference into the list", with(Bytes().u16(2), leaf).u16(0x0002).b, CArchiveException::badIndex},
        {"big back reference out of range", with(Bytes().u16(2), leaf).u16(0x7FFF).u32(0x9000).b,
         CArchiveException::badIndex},
        {"big class index out of range", with(Bytes().u16(2), leaf).u16(0x7FFF).u32(0x80000009).b,
         CArchiveException::badIndex},
        {"wrong class for the list", Bytes().u16(1).newClass("CTestOther").b, CArchiveException::badClass},
        {"class without archive support", Bytes().u16(1).u16(0xFFFF).u16(0xFFFF).u16(5).chars("CFile").b,
         CArchiveException::badClass},
        {"truncated record", with(Bytes().u16(2), leaf).u16(0x8001).u16(1).b, CArchiveException::endOfFile},
        {"group member refers to its group", Bytes().u16(1).newClass("CTestGroup").u32(0).u16(1).u16(0x0002).b,
         CArchiveException::badIndex},
        {"truncated nested list", Bytes().u16(1).newClass("CTestGroup").u32(0).u16(3).u16(0x8001).u32(0).b,
         CArchiveException::endOfFile},
        {"nesting too deep", Nested(CArchive::kMaxDepth + 5), CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        ItemList list;
        int cause = -1;
        try {
            doc_test::Loaded(c.bytes, [&](CArchive& ar) { list.Serialize(ar); });
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.name;
        EXPECT_TRUE(list.IsEmpty()) << c.name;
        DeleteAll(list);
        EXPECT_EQ(g_live, 0) << c.name;
    }
    // A legitimate depth well inside the cap reads.
    ItemList deep;
    doc_test::Loaded(Nested(50), [&](CArchive& ar) { deep.Serialize(ar); });
    EXPECT_EQ(deep.GetCount(), 1);
    DeleteAll(deep);

    // Strings whose length passes the bytes left fail before allocating.
    for (const auto& bytes :
         {Bytes().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0).b, Bytes().u8(0xFF).u16(0xFFFE).u8(9).u16('a').b}) {
        EXPECT_THROW(doc_test::Loaded(bytes, [](CArchive& ar) { ar.ReadString(); }), CArchiveException);
    }
}

// A loading archive gives its unread buffered bytes back, so the file stands where reading
// stopped; reading from a storing archive is refused.
TEST(Archive, PositionsAndDirections)
{
    auto bytes = doc_test::Stored([](CArchive& ar) {
        ar << "first"
           << "second";
    });
    CMemFile file(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        CString s;
        ar >> s;
        EXPECT_EQ(ar.GetBytesLeft(), 7u);
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 6u);
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    WORD w;
    EXPECT_THROW(ar >> w, CArchiveException);
}

// Values, short and long strings and raw bytes that start at every offset around the edge of a
// small buffer come out as the rules give them and read back the same: the inline paths hand
// over to the buffer's refill and flush at exactly the right byte.
TEST(Archive, ValuesAcrossTheBufferEdge)
{
    constexpr int kBuffer = 128; // the smallest buffer an archive takes
    const std::string shortText(200, 'x'), longText(300, 'y');
    for (int pad = 0; pad <= kBuffer + 8; ++pad) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store, kBuffer);
            for (int i = 0; i < pad; ++i)
                ar << BYTE(0x11);
            ar << DWORD(0xA1B2C3D4) << 1.5 << WORD(0xBEEF) << CString("abc") << CString(shortText) << -0.25f
               << CString(longText);
            ar.Write("raw", 3);
            ar << BYTE(0x7E);
            // A run of fixed-size values has the bytes of the same values written one by one.
            ar.WriteFixed(BYTE(0x7F), WORD(0xCAFE), -7, 2.5f, -0.5, (long long)(-9), UINT(0x01020304));
            ar.Close();
        }
        Bytes expected;
        for (int i = 0; i < pad; ++i)
            expected.u8(0x11);
        expected.u32(0xA1B2C3D4)
            .u32(0)
            .u32(0x3FF80000)
            .u16(0xBEEF)
            .u8(3)
            .chars("abc")
            .u8(200)
            .chars(shortText)
            .u32(0xBE800000);
        expected.u8(0xFF).u16(300).chars(longText).chars("raw").u8(0x7E);
        expected.u8(0x7F).u16(0xCAFE).u32(0xFFFFFFF9).u32(0x40200000).u32(0).u32(0xBFE00000);
        expected.u32(0xFFFFFFF7).u32(0xFFFFFFFF).u32(0x01020304);
        ASSERT_EQ(file.Data(), expected.b) << "pad " << pad;

        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, kBuffer);
        for (int i = 0; i < pad; ++i) {
            BYTE b = 0;
            ar >> b;
            ASSERT_EQ(b, 0x11);
        }
        DWORD d = 0;
        double g = 0;
        WORD w = 0;
        CString a, s, l;
        float f = 0;
        char raw[3] = {};
        BYTE last = 0;
        ar >> d >> g >> w >> a >> s >> f >> l;
        ar.ReadExact(raw, 3);
        ar >> last;
        BYTE fb = 0;
        WORD fw = 0;
        int fi = 0;
        float ff = 0;
        double fd = 0;
        long long fl = 0;
        UINT fu = 0;
        ar >> fb >> fw >> fi >> ff >> fd >> fl >> fu;
        EXPECT_EQ(fb, 0x7F) << pad;
        EXPECT_EQ(fw, 0xCAFE) << pad;
        EXPECT_EQ(fi, -7) << pad;
        EXPECT_EQ(ff, 2.5f) << pad;
        EXPECT_EQ(fd, -0.5) << pad;
        EXPECT_EQ(fl, -9) << pad;
        EXPECT_EQ(fu, 0x01020304u) << pad;
        EXPECT_EQ(d, 0xA1B2C3D4u) << pad;
        EXPECT_EQ(g, 1.5) << pad;
        EXPECT_EQ(w, 0xBEEF) << pad;
        EXPECT_EQ(a.str(), "abc") << pad;
        EXPECT_EQ(s.str(), shortText) << pad;
        EXPECT_EQ(f, -0.25f) << pad;
        EXPECT_EQ(l.str(), longText) << pad;
        EXPECT_EQ(std::string(raw, 3), "raw") << pad;
        EXPECT_EQ(last, 0x7E) << pad;
        EXPECT_EQ(ar.GetBytesLeft(), 0u) << pad;
        BYTE beyond;
        EXPECT_THROW(ar >> beyond, CArchiveException) << pad;
    }
}

// An object met again is written as a reference to its index however many objects came before
// it, whether the archive was told to expect few, many or none, and whether the objects lie apart
// or side by side in one array (many to a page of memory, more than the table looks in for a page
// before it looks on).
TEST(Archive, BackReferencesAmongManyObjects)
{
    constexpr int kItems = 3000;
    std::vector<CTestItem> packed(kItems);
    for (const bool sideBySide : {false, true}) {
        ItemList list;
        for (int i = 0; i < kItems; ++i) {
            CTestItem* item = sideBySide ? &packed[size_t(i)] : new CTestItem;
            item->value = i;
            list.AddTail(item);
        }
        // Each reference names the items from the last to the first.
        std::vector<std::unique_ptr<CTestRef>> refs;
        for (POSITION pos = list.GetTailPosition(); pos;) {
            refs.push_back(std::make_unique<CTestRef>());
            refs.back()->target = list.GetPrev(pos);
        }
        Bytes expected;
        expected.u16(kItems).newClass("CTestItem").u32(0);
        for (int i = 1; i < kItems; ++i)
            expected.u16(0x8001).u32(uint32_t(i));
        // Items are objects 2 to kItems + 1; the reference class comes next.
        const uint16_t refClass = uint16_t(kItems + 2);
        expected.newClass("CTestRef").u16(uint16_t(kItems + 1));
        for (int k = 1; k < kItems; ++k)
            expected.u16(uint16_t(0x8000 | refClass)).u16(uint16_t(kItems + 1 - k));
        for (size_t reserved : {size_t(0), size_t(10), size_t(2 * kItems)}) {
            const auto bytes = doc_test::Stored([&](CArchive& ar) {
                ar.ReserveObjects(reserved);
                list.Serialize(ar);
                for (const auto& ref : refs)
                    ar << ref.get();
            });
            EXPECT_EQ(bytes, expected.b) << "reserved " << reserved << (sideBySide ? ", side by side" : "");
        }
        if (!sideBySide)
            DeleteAll(list);
    }
}

// Objects of many classes in turn each name their own class, however the classes fall into the
// archive's hints: the first of each class names it, the others give its index.
TEST(Archive, ManyClassesInTurnKeepTheirIndices)
{
    std::vector<std::unique_ptr<CObject>> objects;
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CHintClass0),  RUNTIME_CLASS(CHintClass1),  RUNTIME_CLASS(CHintClass2),
        RUNTIME_CLASS(CHintClass3),  RUNTIME_CLASS(CHintClass4),  RUNTIME_CLASS(CHintClass5),
        RUNTIME_CLASS(CHintClass6),  RUNTIME_CLASS(CHintClass7),  RUNTIME_CLASS(CHintClass8),
        RUNTIME_CLASS(CHintClass9),  RUNTIME_CLASS(CHintClass10), RUNTIME_CLASS(CHintClass11),
        RUNTIME_CLASS(CHintClass12), RUNTIME_CLASS(CHintClass13), RUNTIME_CLASS(CHintClass14),
        RUNTIME_CLASS(CHintClass15), RUNTIME_CLASS(CHintClass16), RUNTIME_CLASS(CHintClass17),
        RUNTIME_CLASS(CHintClass18), RUNTIME_CLASS(CHintClass19)};
    constexpr size_t kClasses = std::size(classes);
    // Three rounds over the classes: forward, backward, and by a stride that mixes them.
    std::vector<size_t> order;
    for (size_t k = 0; k < kClasses; ++k)
        order.push_back(k);
    for (size_t k = kClasses; k-- > 0;)
        order.push_back(k);
    for (size_t k = 0; k < kClasses; ++k)
        order.push_back(k * 7 % kClasses);
    Bytes expected;
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t k = order[i];
        objects.emplace_back(classes[k]->CreateObject());
        if (i < kClasses) {
            char name[32];
            std::snprintf(name, sizeof name, "CHintClass%zu", k);
            expected.newClass(name);
        } else {
            // Class k took index 2k + 1 in the first round, its object the next.
            expected.u16(uint16_t(0x8000 | (2 * k + 1)));
        }
    }
    const auto bytes = doc_test::Stored([&](CArchive& ar) {
        for (const auto& object : objects)
            ar << object.get();
    });
    EXPECT_EQ(bytes, expected.b);
    // And they read back as objects of their classes.
    doc_test::Loaded(bytes, [&](CArchive& ar) {
        for (size_t i = 0; i < order.size(); ++i) {
            std::unique_ptr<CObject> read(ar.ReadObject(nullptr));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetRuntimeClass(), classes[order[i]]) << i;
        }
    });
}

// Archives that write the same objects give each the references of their own writing: one
// archive after another, one made while another writes (in its objects' records and between
// them), and copies of objects already written, which are objects of their own.
TEST(Archive, BackReferencesOfArchivesWritingTheSameObjects)
{
    CTestItem a, b;
    a.value = 1;
    b.value = 2;
    // a, b, a again, b again: two new objects, then references to objects 2 and 3.
    Bytes alone;
    alone.newClass("CTestItem").u32(1).u16(0x8001).u32(2).u16(2).u16(3);
    auto writeAll = [&](CArchive& ar) { ar << &a << &b << &a << &b; };
    EXPECT_EQ(doc_test::Stored(writeAll), alone.b);
    EXPECT_EQ(doc_test::Stored(writeAll), alone.b);

    // An archive that writes b and a between the outer one's writings of a and of b.
    std::vector<BYTE> inner;
    const auto outer = doc_test::Stored([&](CArchive& ar) {
        ar << &a;
        inner = doc_test::Stored([&](CArchive& other) { other << &b << &a << &b; });
        ar << &b << &a << &b;
    });
    EXPECT_EQ(outer, alone.b);
    Bytes innerExpected;
    innerExpected.newClass("CTestItem").u32(2).u16(0x8001).u32(1).u16(2);
    EXPECT_EQ(inner, innerExpected.b);
    // Both again, their writings interleaved the other way.
    const auto before = doc_test::Stored([&](CArchive& ar) {
        CMemFile file(kArchiveBuffer);
        CArchive other(&file, CArchive::store);
        other << &b;
        ar << &a << &b;
        other << &a << &b;
        ar << &a << &b;
        other.Close();
        EXPECT_EQ(file.Data(), innerExpected.b);
    });
    EXPECT_EQ(before, alone.b);

    // A copy of a written object is a new object, and the original is still met again.
    CTestItem copy(a);
    Bytes withCopy;
    withCopy.newClass("CTestItem").u32(1).u16(0x8001).u32(1).u16(2);
    EXPECT_EQ(doc_test::Stored([&](CArchive& ar) { ar << &a << &copy << &a; }), withCopy.b);
}

// Runs of records laid out in place have the bytes of the same values written one record at a
// time, wherever the buffer's edge falls in them.
TEST(Archive, RecordRunsAcrossTheBufferEdge)
{
    constexpr int kBuffer = 128;
    constexpr size_t kRecords = 25; // 250 bytes: the run fills the buffer more than once
    auto stored = [&](int pad, bool asRun) {
        CMemFile file;
        CArchive ar(&file, CArchive::store, kBuffer);
        for (int i = 0; i < pad; ++i)
            ar << BYTE(0x11);
        if (asRun) {
            ar.WriteRecords<10>(kRecords, [](BYTE* record, size_t i) {
                CArchive::PutFixed(record, int(i) - 3, float(i) / 4, WORD(0xA000 + i));
            });
        } else {
            for (size_t i = 0; i < kRecords; ++i)
                ar.WriteFixed(int(i) - 3, float(i) / 4, WORD(0xA000 + i));
        }
        ar << BYTE(0x7E);
        ar.Close();
        return file.Data();
    };
    for (int pad = 0; pad <= kBuffer; ++pad)
        ASSERT_EQ(stored(pad, true), stored(pad, false)) << "pad " << pad;
}

// An archive takes values only in its own direction and only while open, whatever room its
// buffer has.
TEST(Archive, WrongDirectionAndClosedArchivesRefuseValues)
{
    auto cause = [](auto&& f) {
        try {
            f();
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return -1;
    };
    CMemFile out;
    CArchive store(&out, CArchive::store);
    store << DWORD(7);
    EXPECT_EQ(cause([&] {
                  DWORD d;
                  store >> d;
              }),
              CArchiveException::writeOnly);
    store.Close();
    EXPECT_EQ(cause([&] { store << BYTE(1); }), CArchiveException::genericException);
    EXPECT_EQ(cause([&] { store << CString("short"); }), CArchiveException::genericException);
    EXPECT_EQ(cause([&] { store.WriteFixed(1, 2); }), CArchiveException::genericException);
    EXPECT_EQ(cause([&] { store.WriteRecords<4>(1, [](BYTE* r, size_t) { CArchive::PutFixed(r, 1); }); }),
              CArchiveException::genericException);
    EXPECT_EQ(out.GetLength(), 4u);

    out.SeekToBegin();
    CArchive load(&out, CArchive::load);
    EXPECT_EQ(cause([&] { load << WORD(1); }), CArchiveException::readOnly);
    EXPECT_EQ(cause([&] { load << CString("short"); }), CArchiveException::readOnly);
    EXPECT_EQ(cause([&] { load.WriteFixed(1, 2); }), CArchiveException::readOnly);
    EXPECT_EQ(cause([&] { load.WriteRecords<4>(1, [](BYTE* r, size_t) { CArchive::PutFixed(r, 1); }); }),
              CArchiveException::readOnly);
    DWORD d = 0;
    load >> d;
    EXPECT_EQ(d, 7u);
    load.Close();
    EXPECT_EQ(cause([&] { load >> d; }), CArchiveException::genericException);
}

TEST(Archive, DiskFileRoundTrip)
{
    char path[] = "/tmp/vistrel-archive-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&f, CArchive::store);
        CTestLeaf leaf;
        leaf.value = 42;
        ar << static_cast<CObject*>(&leaf) << CString(std::string(5000, 'q'));
        ar.Close();
    }
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CTestLeaf* leaf = nullptr;
        CString s;
        ar >> leaf >> s;
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->value, 42);
        EXPECT_EQ(s.GetLength(), 5000);
        delete leaf;
    }
    unlink(path);
    try {
        CFile missing("/nonexistent-dir/file.kvd", CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(RuntimeClass, CreateByNameAndCheckedDowncast)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestGroup"), RUNTIME_CLASS(CTestGroup));
    EXPECT_EQ(CRuntimeClass::FromName("ctestgroup"), nullptr);
    CObject* o = CRuntimeClass::CreateObject("CTestLeaf");
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "CTestLeaf");
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CTestGroup)));
    EXPECT_NE(DYNAMIC_DOWNCAST(CTestItem, o), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestGroup, o), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CTestVersioned)->m_wSchema, 2u);
    EXPECT_FALSE(RUNTIME_CLASS(CFile)->IsSerializable());
    delete o;
}

// Each way of making a class record gives the class's own size: the root's, a serial class's, one
// of a larger derived class, and a class without a factory.
TEST(RuntimeClass, RecordsTheSizeOfItsClass)
{
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_nObjectSize, sizeof(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CTestItem)->m_nObjectSize, sizeof(CTestItem));
    EXPECT_EQ(RUNTIME_CLASS(CTestGroup)->m_nObjectSize, sizeof(CTestGroup));
    EXPECT_GT(sizeof(CTestGroup), sizeof(CTestItem));
    EXPECT_EQ(RUNTIME_CLASS(CFile)->m_nObjectSize, sizeof(CFile));
    CObject* o = CRuntimeClass::CreateObject("CTestGroup");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetRuntimeClass()->m_nObjectSize, sizeof(CTestGroup));
    delete o;
}

TEST(ObList, PositionsSurviveRemovalDuringIteration)
{
    CTestLeaf a, b, c, d;
    ItemList list;
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION pc = list.AddTail(&c);
    list.InsertBefore(pc, &d); // a b d c
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), &d);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.Find(&d), list.FindIndex(2));
    EXPECT_EQ(list.Find(&a, list.GetHeadPosition()), nullptr);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (list.GetNext(pos) == &d)
            list.RemoveAt(here);
    }
    std::vector<CTestItem*> order;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        order.push_back(list.GetNext(pos));
    EXPECT_EQ(order, (std::vector<CTestItem*>{&a, &b, &c}));
    ItemList other;
    other.AddTail(&d);
    list.AddHead(&other);
    EXPECT_EQ(list.GetHead(), &d);
    EXPECT_EQ(list.RemoveTail(), &c);
    EXPECT_EQ(list.GetCount(), 3);
}

} // namespace

TEST(FileNumbers, FloatTestsAgreeWithTheRuleOnDoubles)
{
    // The float forms test bits; they must refuse exactly what the double forms refuse, alone and
    // among numbers that keep the rule.
    const float bound = float(kMaxFileMagnitude);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,
                            -0.0f,
                            1e-45f,
                            1.5f,
                            bound,
                            -bound,
                            std::nextafter(bound, inf),
                            -std::nextafter(bound, inf),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            inf,
                            -inf,
                            nan,
                            -nan};
    auto throws = [](const std::function<void()>& test) {
        try {
            test();
        } catch (const CArchiveException&) {
            return true;
        }
        return false;
    };
    for (float v : values) {
        SCOPED_TRACE(v);
        const bool unbounded = throws([&] { RequireBoundedNumbers({v}); });
        const bool infinite = throws([&] { RequireFiniteNumbers({v}); });
        EXPECT_EQ(IsBoundedFileFloat(v), !unbounded);
        EXPECT_EQ(throws([&] { RequireBoundedFloats({v}); }), unbounded);
        EXPECT_EQ(throws([&] { RequireBoundedFloats({1.0f, v, -2.0f}); }), unbounded);
        EXPECT_EQ(throws([&] { RequireFiniteFloats({v}); }), infinite);
        EXPECT_EQ(throws([&] { RequireFiniteFloats({1.0f, v, -2.0f}); }), infinite);
    }
}
