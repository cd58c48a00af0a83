// The HTML page with its image map: the page's text against text written out by hand, the files
// beside it, and the order of the areas.

#include "editor/automation_fixture.h"
#include "platform/base/folders.h"
#include "support/doc_test_support.h"

#include <filesystem>
#include <sys/stat.h>

using doc_test::ReadText;

namespace {

// The whole page for an A4 page (793 x 1122 at 100 %) around the given area lines.
std::string ExpectedPage(const std::string& name, const std::string& areas, const char* width = "793",
                         const char* height = "1122")
{
    return std::string("<html>\r\n"
                       "<head>\r\n"
                       "<meta http-equiv=\"Content-Language\" content=\"en-us\"/>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\r\n"
                       "<title>Kanvo Document</title>\r\n"
                       "</head>\r\n"
                       "<body>\r\n"
                       "<table border=\"0\" width=\"100%\" style=\"height:100%;\">\r\n"
                       "<tr>\r\n"
                       "<map name=\"DrawArea\"/>\r\n") +
           areas + "<img src=\"" + name + ".png\" width=\"" + width + "\" height=\"" + height +
           "\" alt=\"DrawPic\" usemap=\"#DrawArea\" border=\"0\"/>\r\n"
           "</tr>\r\n"
           "</table>\r\n"
           "</body>\r\n"
           "</html>\r\n";
}

class HtmlPage : public AutomationTest {
protected:
    // Exports the page; checks where its files went and returns the page's text.
    std::string Export(std::string* name)
    {
        const std::string base = Doc()->ExportHtml().str();
        const std::string scratch = vistrel::ScratchFolder();
        EXPECT_EQ(base.substr(0, scratch.size() + 3), scratch + "/kv") << base;
        *name = base.substr(base.rfind('/') + 1);
        EXPECT_EQ(ReadText(base + ".png").substr(0, 8), "\x89PNG\r\n\x1a\n");
        return ReadText(base + ".htm");
    }
    CVectorRect* Linked(float cx, float cy, float w, float h, const char* url)
    {
        CVectorRect* r = AddRect(cx, cy, w, h);
        r->Url = url;
        return r;
    }
};

} // namespace

TEST_F(HtmlPage, WithoutLinksTheMapIsEmpty)
{
    AddRect(300, 200, 100, 50);
    std::string name;
    const std::string page = Export(&name);
    EXPECT_EQ(page, ExpectedPage(name, ""));
}

TEST_F(HtmlPage, AreasFrontToBackWithHrefAndAltEscaped)
{
    // Back to front as added: 100 x 50 at (300, 200), one without a comma, one with every character
    // that needs a reference, one without a link and one grouped, then one with several commas.
    Linked(300, 200, 100, 50, "http://h/a.htm,Example");
    Linked(500.4f, 600.6f, 40, 30, "no comma at all");
    Linked(700, 300, 60, 20, "http://h/q?a=1&b=\"2\",<b>Tom's</b> & co");
    AddRect(400, 400, 10, 10);
    GroupAlone(Linked(250, 700, 50, 50, "http://h/grouped,Grouped"));
    Linked(320, 220, 100, 50, "http://h/front.htm,one, two, caf\xC3\xA9");

    std::string name;
    const std::string page = Export(&name);
    EXPECT_EQ(page,
              ExpectedPage(
                  name, "<area shape=\"rect\" coords=\"81,6,181,56\" href=\"http://h/front.htm\" alt=\"one, two, "
                        "caf\xC3\xA9\"/>\r\n"
                        "<area shape=\"rect\" coords=\"481,101,541,121\" href=\"http://h/q?a=1&amp;b=&quot;2&quot;\" "
                        "alt=\"&lt;b&gt;Tom&apos;s&lt;/b&gt; &amp; co\"/>\r\n"
                        "<area shape=\"rect\" coords=\"291,397,331,427\" href=\"\" alt=\"no comma at all\"/>\r\n"
                        "<area shape=\"rect\" coords=\"61,-14,161,36\" href=\"http://h/a.htm\" alt=\"Example\"/>\r\n"));
}

TEST_F(HtmlPage, AtTwiceTheZoomThePictureAndTheAreasDouble)
{
    Linked(300, 200, 100, 50, "http://h/a.htm,Example");
    ASSERT_TRUE(View()->SetZoom(2.0f));
    std::string name;
    const std::string page = Export(&name);
    EXPECT_EQ(page,
              ExpectedPage(
                  name, "<area shape=\"rect\" coords=\"122,-28,322,72\" href=\"http://h/a.htm\" alt=\"Example\"/>\r\n",
                  "1587", "2245"));
}

TEST_F(HtmlPage, SelectedShapesKeepTheirAreas)
{
    // The view's multiple selection holds its members out of the list; they are still the
    // page's top-level shapes.
    CVectorRect* back = Linked(300, 200, 100, 50, "http://h/back,Back");
    CVectorRect* front = Linked(320, 220, 100, 50, "http://h/front,Front");
    View()->Select(back, TRUE);
    View()->Select(front, TRUE);
    View()->BuildMultiSelection(FALSE);
    ASSERT_EQ(Doc()->GetObjects().GetCount(), 1);
    std::string name;
    const std::string page = Export(&name);
    EXPECT_EQ(page,
              ExpectedPage(name,
                           "<area shape=\"rect\" coords=\"81,6,181,56\" href=\"http://h/front\" alt=\"Front\"/>\r\n"
                           "<area shape=\"rect\" coords=\"61,-14,161,36\" href=\"http://h/back\" alt=\"Back\"/>\r\n"));
}

TEST_F(HtmlPage, EachExportHasItsOwnNameAndAPageWithoutPicture)
{
    const std::string first = Doc()->ExportHtml().str(), second = Doc()->ExportHtml().str();
    EXPECT_NE(first, second);
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), -1); // the base path itself is no file
    EXPECT_TRUE(std::filesystem::exists(first + ".tmp"));
    EXPECT_TRUE(std::filesystem::exists(second + ".htm"));

    // Without a view there is no picture; the page is written all the same.
    CKanvoDoc alone;
    const std::string base = alone.ExportHtml().str();
    ASSERT_FALSE(base.empty());
    EXPECT_FALSE(std::filesystem::exists(base + ".png"));
    EXPECT_EQ(ReadText(base + ".htm"), ExpectedPage(base.substr(base.rfind('/') + 1), ""));
}

TEST_F(HtmlPage, OnlyWebMailAndRelativeLinksGetAreas)
{
    struct Case {
        const char* href;
        bool kept;
    };
    const Case cases[] = {
        {"http://h/a.htm", true},
        {"HTTPS://h/a.htm", true},
        {"ftp://h/file.zip", true},
        {"mailto:someone@example.org", true},
        {"page.htm", true},
        {"../up/page.htm#part", true},
        {"/root/page.htm?a=b:c", true},
        {"#top", true},
        {"dir/a:b", true},
        {"", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {" \x01javascript:alert(1)", false},
        {"java\tscr\nipt:alert(1)", false},
        {"vbscript:msgbox(1)", false},
        {"data:text/html;base64,PHNjcmlwdD4=", false},
        {"file:///etc/passwd", false},
        {"jar:http://h/x.jar!/", false},
        {"x y:z", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Linked(100 + 20 * float(i), 200, 10, 10, (std::string(cases[i].href) + ",case" + std::to_string(i)).c_str());
    // A link without a comma has an empty href whatever its text says, and keeps its area.
    Linked(100, 400, 10, 10, "javascript:alert(1)");

    std::string name;
    const std::string page = Export(&name);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool found = page.find("alt=\"case" + std::to_string(i) + "\"") != std::string::npos;
        EXPECT_EQ(found, cases[i].kept) << cases[i].href;
    }
    EXPECT_NE(page.find("href=\"\" alt=\"javascript:alert(1)\""), std::string::npos);
}
