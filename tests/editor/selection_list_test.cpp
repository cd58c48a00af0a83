#include "editor/selection_list.h"
#include "shapes/extend_obj.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<CBaseObj*> Listed(const CSelectionList& list)
{
    std::vector<CBaseObj*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

} // namespace

// The index answers what a walk of the list would: the first place of a shape, also when it is
// listed twice and its first entry goes, and nothing once it has gone.
TEST(SelectionList, FindAnswersTheFirstPlaceAsTheListChanges)
{
    CExtendObj a, b, c, unlisted;
    CSelectionList list;
    const POSITION first = list.AddTail(&a);
    list.AddTail(&b);
    const POSITION second = list.AddTail(&a);
    list.AddTail(&c);
    EXPECT_EQ(list.Find(&a), first);
    EXPECT_EQ(list.Find(&unlisted), nullptr);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &c);

    list.RemoveAt(list.Find(&a));
    EXPECT_EQ(list.Find(&a), second);
    list.RemoveAt(list.Find(&b));
    EXPECT_EQ(list.Find(&b), nullptr);
    EXPECT_EQ(Listed(list), (std::vector<CBaseObj*>{&a, &c}));
    // Taking out a later entry of a shape listed twice keeps its first place.
    const POSITION third = list.AddTail(&a);
    list.RemoveAt(third);
    EXPECT_EQ(list.Find(&a), second);
    list.RemoveAt(second);
    EXPECT_EQ(list.Find(&a), nullptr);
    EXPECT_EQ(list.GetCount(), 1);

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Find(&c), nullptr);
    list.AddTail(&c);
    EXPECT_EQ(list.Find(&c), list.GetHeadPosition());
}
