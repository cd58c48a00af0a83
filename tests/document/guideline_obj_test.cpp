#include "document/guideline_obj.h"
#include "document/kanvo_doc.h"
#include "shapes/object_counter.h"
#include "support/archive_support.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

} // namespace

TEST(GuidelineObj, RecordIs48BytesWithColoursAlphaFirst)
{
    CGuidelineObj g;
    g.m_id = 0x01020304;
    g.m_horizontal = FALSE;
    g.m_color = 0x11223344;
    g.m_selectedColor = 0xFF00FF00;
    g.m_position = 1.5f;
    g.m_selected = TRUE;
    g.m_viewRect = CRect(-1, 2, 3, 4);
    g.m_scrollPos = CPoint(5, -6);
    const std::vector<BYTE> bytes = doc_test::RecordOf(g);
    ASSERT_EQ(bytes.size(), 48u);
    const BYTE head[] = {0x11, 0x22, 0x33, 0x44, 0xFF, 0x00, 0xFF, 0x00};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0);
    float pos;
    std::memcpy(&pos, &bytes[8], 4);
    EXPECT_EQ(pos, 1.5f);
    const BYTE ints[] = {0, 0, 0, 0, 1, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 2,    0,
                         0, 0, 3, 0, 0, 0, 4, 0, 0,    0,    5,    0,    0,    0,    0xFA, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(&bytes[12], ints, sizeof ints), 0);

    CGuidelineObj back;
    doc_test::ReadRecord(back, bytes);
    EXPECT_EQ(back.m_id, 0x01020304u);
    EXPECT_EQ(back.m_color, 0x11223344u);
    EXPECT_FALSE(back.m_horizontal);
    EXPECT_TRUE(back.m_selected);
    EXPECT_EQ(back.m_viewRect, CRect(-1, 2, 3, 4));
    EXPECT_EQ(doc_test::RecordOf(back), bytes);

    // A flag of 2 is not 1: the guideline loads vertical and unselected.
    std::vector<BYTE> odd = bytes;
    odd[12] = 2;
    odd[16] = 2;
    CGuidelineObj other;
    other.m_horizontal = TRUE;
    doc_test::ReadRecord(other, odd);
    EXPECT_FALSE(other.m_horizontal);
    EXPECT_FALSE(other.m_selected);
}

TEST(GuidelineObj, LoadedIdsRaiseTheCounter)
{
    CGuidelineObj g;
    g.m_id = DWORD(PeekObjectCounter() + 100);
    const std::vector<BYTE> bytes = doc_test::RecordOf(g);
    CGuidelineObj back;
    doc_test::ReadRecord(back, bytes);
    CGuidelineObj fresh;
    EXPECT_GT(fresh.m_id, g.m_id);
}

TEST(GuidelineObj, StrictHitTestAndZoomMapping)
{
    CKanvoDoc doc;
    CGuidelineObj g;
    g.m_document = &doc;
    g.m_horizontal = TRUE;
    g.m_position = 300;
    EXPECT_TRUE(g.HitTest(0, 301.9f));
    EXPECT_FALSE(g.HitTest(0, 302.0f));
    EXPECT_FALSE(g.HitTest(0, 298.0f));
    EXPECT_TRUE(g.HitTest(0, 298.1f));

    // At zoom 2 the line moves about the bottom margin; setting it from a view coordinate there
    // puts it back at that coordinate.
    doc.m_PageInfo.Zoom = 2;
    const float b = doc.m_PageInfo.BottomMargin;
    EXPECT_FLOAT_EQ(g.ViewCoordinate(), (300 - b) * 2 + b);
    g.SetPositionFromView(500);
    EXPECT_FLOAT_EQ(g.ViewCoordinate(), 500);

    // A vertical one maps about the right margin and tests x.
    g.m_horizontal = FALSE;
    g.m_position = 400;
    const float r = doc.m_PageInfo.RightMargin;
    const float v = (400 - r) * 2 + r;
    EXPECT_TRUE(g.HitTest(v + 1.9f, 0));
    EXPECT_FALSE(g.HitTest(v - 2.0f, 0));
}

TEST(GuidelineObj, CloneTakesANewIdAndEverythingElse)
{
    CGuidelineObj g;
    g.m_position = 12;
    g.m_horizontal = FALSE;
    g.m_color = 0xFF123456;
    CGuidelineObj* c = g.Clone();
    EXPECT_NE(c->m_id, g.m_id);
    EXPECT_EQ(c->m_position, 12);
    EXPECT_FALSE(c->m_horizontal);
    EXPECT_EQ(c->m_color, 0xFF123456u);
    delete c;
}
