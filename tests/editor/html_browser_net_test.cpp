// The HTML page's image map in a real browser: headless Chromium loads the exported page from its
// file and a pointer click at points of the picture goes where the map sends it, to a server on
// loopback that records what was asked.

#include "editor/automation_fixture.h"
#include "support/doc_test_support.h"
#include "support/http_test_server.h"
#include "support/run_python.h"

#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class HtmlInBrowser : public AutomationTest {
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        test_servers::UseLoopbackSettings();
        ASSERT_TRUE(server.Start());
        for (const char* name : {"a", "back", "front", "grouped"})
            server.Serve(name, std::string("page ") + name);
    }
    CVectorRect* Linked(float cx, float cy, float w, float h, const std::string& path, const char* alt)
    {
        CVectorRect* r = AddRect(cx, cy, w, h);
        r->Url = server.Url(path) + "," + alt;
        return r;
    }

    test_servers::HttpTestServer server;
};

} // namespace

TEST_F(HtmlInBrowser, AClickReachesTheHrefOfTheFrontAreaUnderIt)
{
    // Page coordinates; the picture starts at the margins (189, 189).
    Linked(300, 300, 100, 60, "/files/a?x=1&y=2", "Alpha");
    Linked(500, 300, 120, 80, "/files/back", "Back");   // 440..560 x 260..340
    Linked(560, 340, 120, 80, "/files/front", "Front"); // 500..620 x 300..380, in front
    GroupAlone(Linked(300, 600, 100, 60, "/files/grouped", "Grouped"));
    const std::string base = Doc()->ExportHtml().str();
    ASSERT_FALSE(base.empty());

    struct Point {
        int x, y; // in the picture
        const char* reached;
    } points[] = {
        {300 - 189, 300 - 189, "/files/a?x=1&y=2"},
        {460 - 189, 280 - 189, "/files/back"},
        {530 - 189, 320 - 189, "/files/front"}, // where the two overlap
        {600 - 189, 370 - 189, "/files/front"},
        {300 - 189, 600 - 189, nullptr}, // the grouped shape
        {700 - 189, 700 - 189, nullptr}, // an empty place
        {5, 5, nullptr},
    };
    std::vector<std::string> args = {std::string(VISTREL_SOURCE_DIR) + "/tests/support/browser/click_page.py",
                                     base + ".htm"};
    for (const Point& p : points)
        args.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    int exitCode = -1;
    const std::vector<std::string> reached = Lines(test_python::Run(args, &exitCode));
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(reached.size(), std::size(points));
    std::vector<std::string> asked;
    for (size_t i = 0; i < reached.size(); ++i) {
        const Point& p = points[i];
        EXPECT_EQ(reached[i], p.reached ? server.Url(p.reached) : "-") << p.x << "," << p.y;
        if (p.reached)
            asked.push_back(std::string("GET ") + p.reached + " HTTP/1.1\r\n");
    }
    // The server saw exactly those pages, in order, the query whole (the browser's icon
    // requests aside).
    std::vector<std::string> seen;
    for (const auto& r : server.Requests())
        if (r.line.find("/favicon.ico") == std::string::npos)
            seen.push_back(r.line);
    EXPECT_EQ(seen, asked);
}
