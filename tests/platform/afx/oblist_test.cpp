// Range-for over a typed list: head to tail, empty lists, and removing the element in hand; a list
// filled from the nodes of another.

#include "platform/afx/oblist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CNumber : public CObject {
public:
    explicit CNumber(int v) : value(v) {}
    int value;
};

using NumberList = CTypedPtrList<CObList, CNumber*>;

struct Numbers {
    std::vector<std::unique_ptr<CNumber>> owned;
    NumberList list;
    explicit Numbers(std::initializer_list<int> values)
    {
        for (int v : values) {
            owned.push_back(std::make_unique<CNumber>(v));
            list.AddTail(owned.back().get());
        }
    }
};

std::vector<int> Values(const NumberList& list)
{
    std::vector<int> seen;
    for (CNumber* n : list)
        seen.push_back(n->value);
    return seen;
}

} // namespace

TEST(TypedPtrListIteration, WalksHeadToTail)
{
    EXPECT_EQ(Values(Numbers({}).list), std::vector<int>{});
    EXPECT_EQ(Values(Numbers({7}).list), std::vector<int>{7});
    Numbers n({1, 2, 3});
    n.list.AddHead(new CNumber(0));
    n.owned.emplace_back(n.list.GetHead());
    EXPECT_EQ(Values(n.list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(TypedPtrListIteration, TheElementInHandMayBeRemoved)
{
    // Every position: first, middle, last, and all of them.
    for (int drop : {1, 2, 3, 0}) {
        SCOPED_TRACE(drop);
        Numbers n({1, 2, 3});
        std::vector<int> seen;
        for (CNumber* x : n.list) {
            seen.push_back(x->value);
            if (drop == 0 || x->value == drop)
                n.list.RemoveAt(n.list.Find(x));
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
        std::vector<int> left;
        for (int v : {1, 2, 3})
            if (drop != 0 && v != drop)
                left.push_back(v);
        EXPECT_EQ(Values(n.list), left);
    }
}

// Each element added takes the other list's head node while it has one, then a new node; both
// lists stay whole and count their changes.
TEST(TypedPtrListNodes, AListFilledFromAnothersNodes)
{
    Numbers from({1, 2});
    Numbers into({});
    std::vector<std::unique_ptr<CNumber>> added;
    for (int v : {10, 20, 30})
        added.push_back(std::make_unique<CNumber>(v));
    const POSITION firstNode = from.list.GetHeadPosition();
    const uint64_t fromChanges = from.list.GetChangeCount(), intoChanges = into.list.GetChangeCount();
    EXPECT_EQ(into.list.AddTailTakingNode(from.list, added[0].get()), firstNode);
    EXPECT_EQ(Values(from.list), std::vector<int>{2});
    into.list.AddTailTakingNode(from.list, added[1].get());
    EXPECT_TRUE(from.list.IsEmpty());
    EXPECT_EQ(from.list.GetHeadPosition(), nullptr);
    EXPECT_EQ(from.list.GetTailPosition(), nullptr);
    into.list.AddTailTakingNode(from.list, added[2].get());
    EXPECT_EQ(Values(into.list), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(into.list.GetCount(), 3);
    EXPECT_EQ(from.list.GetCount(), 0);
    EXPECT_EQ(into.list.GetTail(), added[2].get());
    POSITION back = into.list.GetTailPosition();
    std::vector<int> backwards;
    while (back)
        backwards.push_back(static_cast<CNumber*>(into.list.GetPrev(back))->value);
    EXPECT_EQ(backwards, (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(from.list.GetChangeCount(), fromChanges + 2);
    EXPECT_EQ(into.list.GetChangeCount(), intoChanges + 3);
}
