#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gfx/graphics.h"

using namespace vistrel::Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : surface(w, h), g(&surface) { surface.Clear(Color(kWhite)); }
    ARGB At(int x, int y)
    {
        g.Flush();
        return surface.GetPixel(x, y);
    }
    MemorySurface surface;
    Graphics g;
};

} // namespace

TEST(Render, SolidFillCoversTheRectangleOnly)
{
    Canvas c;
    SolidBrush red{Color(kRed)};
    ASSERT_EQ(c.g.FillRectangle(&red, 10, 10, 30, 20), Ok);
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.At(39, 29), kRed);
    EXPECT_EQ(c.At(40, 15), kWhite);
    EXPECT_EQ(c.At(15, 30), kWhite);
    EXPECT_EQ(c.At(9, 9), kWhite);
}

TEST(Render, PdfPageIsWrittenAndNotEmpty)
{
    auto dir = std::filesystem::temp_directory_path() / ("vistrel-gfx-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "page.pdf";
    {
        PdfSurface pdf(file.string(), 200, 100);
        ASSERT_EQ(pdf.GetStatus(), Ok);
        Graphics g(&pdf);
        SolidBrush blue{Color(kBlue)};
        g.FillEllipse(&blue, 10, 10, 100, 50);
        Pen pen(Color(kRed), 2);
        g.DrawLine(&pen, 0, 0, 200, 100);
        EXPECT_EQ(pdf.Finish(), Ok);
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    EXPECT_GT(bytes.size(), 500u);
    std::filesystem::remove_all(dir);
}
