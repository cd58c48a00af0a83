#include "platform/win/clipboard.h"

#include "win_test_support.h"

#include <cstring>

namespace {

// Renders its format only when asked, as a delayed data source does.
class LateSource : public COleDataSource {
public:
    UINT format;
    explicit LateSource(UINT f) : format(f) { DelayRenderData(CLIPFORMAT(f)); }
    BOOL OnRenderGlobalData(LPFORMATETC fe, HGLOBAL* ph) override
    {
        if (fe->cfFormat != format)
            return FALSE;
        *ph = GlobalAlloc(GHND, 3);
        std::memcpy(GlobalLock(*ph), "abc", 3);
        GlobalUnlock(*ph);
        return TRUE;
    }
};

} // namespace

TEST_F(WinTest, RegisteredFormatRoundTripsThroughTheClipboard)
{
    UINT id = RegisterClipboardFormat("Lumaplan");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("lumaplan"), id);
    EXPECT_NE(RegisterClipboardFormat("Other"), id);

    // An archive-like stream through a shared file: the block is rounded up to the growth step, zero after.
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 4096);
    const char payload[] = "shapes";
    file.Write(payload, 6);
    HGLOBAL block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 4096u);

    auto* source = new COleDataSource;
    source->CacheGlobalData(CLIPFORMAT(id), block);
    source->SetClipboard();

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable(CLIPFORMAT(id)));
    EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
    HGLOBAL got = data.GetGlobalData(CLIPFORMAT(id));
    ASSERT_NE(got, nullptr);
    CSharedFile in;
    in.SetHandle(got, FALSE);
    char back[8] = {};
    EXPECT_EQ(in.Read(back, 8), 8u);
    EXPECT_EQ(std::string(back, 6), "shapes");
    EXPECT_EQ(back[6], 0);
    GlobalFree(got);

    // A new source replaces the contents; a delayed format is rendered when set.
    (new LateSource(RegisterClipboardFormat("Other")))->SetClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(id));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* h = static_cast<HGLOBAL>(GetClipboardData(RegisterClipboardFormat("Other")));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "abc", 3), 0);
    GlobalUnlock(h);
    EXPECT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);

    CSharedFile empty;
    EXPECT_EQ(empty.Detach(), nullptr); // nothing written: no block
}
