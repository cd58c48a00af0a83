// Look-ups by object id answer as a walk of the shape list does, before and after the index of the
// list stands in for the walk, and after the list or its shapes change.

#include "document/kanvo_doc.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

namespace {

// Asks often enough that the index answers.
CBaseObj* Find(CKanvoDoc& doc, int id, bool deep)
{
    CBaseObj* first = deep ? doc.FindObjectByIdDeep(id) : doc.FindObjectById(id);
    for (int i = 0; i < 20; ++i) {
        CBaseObj* again = deep ? doc.FindObjectByIdDeep(id) : doc.FindObjectById(id);
        EXPECT_EQ(again, first) << id << " on look-up " << i;
    }
    return first;
}

struct Drawing {
    StackDoc doc;
    CExtendObj* a = Add();
    CPackObj* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    CExtendObj* member = new CExtendObj;
    CExtendObj* b = nullptr;

    Drawing()
    {
        group->AppendMember(member);
        doc.AddObject(group);
        b = Add();
    }
    CExtendObj* Add()
    {
        auto* s = new CExtendObj;
        doc.AddObject(s);
        return s;
    }
};

} // namespace

TEST(ShapeIdIndex, AnswersAsTheWalkOfTheList)
{
    Drawing d;
    EXPECT_EQ(Find(d.doc, d.a->ObjectId, false), d.a);
    EXPECT_EQ(Find(d.doc, d.b->ObjectId, true), d.b);
    // A group is found by its own id at the top level only, its member only by the deep look-up.
    EXPECT_EQ(Find(d.doc, d.group->ObjectId, false), d.group);
    EXPECT_EQ(Find(d.doc, d.group->ObjectId, true), nullptr);
    EXPECT_EQ(Find(d.doc, d.member->ObjectId, false), nullptr);
    EXPECT_EQ(Find(d.doc, d.member->ObjectId, true), d.member);
    EXPECT_EQ(Find(d.doc, -5, true), nullptr);
}

TEST(ShapeIdIndex, ChangesOfTheListAndOfIdsAreSeen)
{
    Drawing d;
    const int aId = d.a->ObjectId, bId = d.b->ObjectId, memberId = d.member->ObjectId;
    ASSERT_EQ(Find(d.doc, aId, true), d.a);
    // Gone from the list.
    d.doc.RemoveObject(d.a);
    delete d.a;
    EXPECT_EQ(Find(d.doc, aId, true), nullptr);
    EXPECT_EQ(Find(d.doc, aId, false), nullptr);
    // An id changed in place: the old one names nothing, the new one the shape.
    ASSERT_EQ(Find(d.doc, bId, true), d.b);
    d.b->ObjectId = bId + 1000;
    EXPECT_EQ(Find(d.doc, bId, true), nullptr);
    EXPECT_EQ(Find(d.doc, bId + 1000, true), d.b);
    EXPECT_EQ(Find(d.doc, bId + 1000, false), d.b);
    // A member given another id inside its group, and a member added to it.
    ASSERT_EQ(Find(d.doc, memberId, true), d.member);
    d.member->ObjectId = memberId + 1000;
    EXPECT_EQ(Find(d.doc, memberId, true), nullptr);
    EXPECT_EQ(Find(d.doc, memberId + 1000, true), d.member);
    auto* later = new CExtendObj;
    d.group->AppendMember(later);
    EXPECT_EQ(Find(d.doc, later->ObjectId, true), later);
    // A new shape in the list.
    CExtendObj* c = d.Add();
    EXPECT_EQ(Find(d.doc, c->ObjectId, true), c);
}

// Ids held by more than one shape: the index gives the walk's answer, the first shape in list
// order, whichever of the top-level shapes, groups and members hold the id and in what order.
TEST(ShapeIdIndex, SharedIdsAnswerAsTheWalk)
{
    StackDoc doc;
    auto add = [&](int id) {
        auto* s = new CExtendObj;
        doc.AddObject(s);
        s->ObjectId = id;
        return s;
    };
    auto addGroup = [&](int id, std::initializer_list<int> memberIds) {
        auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        for (int memberId : memberIds) {
            auto* m = new CExtendObj;
            m->ObjectId = memberId;
            group->AppendMember(m);
        }
        doc.AddObject(group);
        group->ObjectId = id;
        return group;
    };
    add(1);           // 1: two plain shapes
    addGroup(2, {3}); // 2: a group, then a plain shape with its id
    add(3);           // 3: a member, then a plain shape
    add(4);           // 4: a plain shape, then a member
    addGroup(5, {4, 6});
    addGroup(7, {6, 1}); // 6: members of two groups
    add(2);
    add(1);
    for (int id = 0; id <= 8; ++id)
        for (bool deep : {false, true}) {
            const CObList& list = doc.GetObjects();
            CBaseObj* walked = deep ? ShapeIdIndex::WalkDeep(list, id) : ShapeIdIndex::Walk(list, id);
            EXPECT_EQ(Find(doc, id, deep), walked) << "id " << id << (deep ? " deep" : "");
        }
}
