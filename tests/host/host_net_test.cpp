// The host's server buttons against a local HTTP server on loopback (Debian's python3, a free port).

#include "host_test_support.h"
#include "support/http_test_server.h"

using host_test::HostTest;
using namespace vistrel::host;

namespace {

// One server for the whole suite, deleted after its last test. Its request list carries over
// between tests, so they look at the newest entry.
test_servers::HttpTestServer* g_server = nullptr;

class HostNetTest : public HostTest {
protected:
    static void SetUpTestSuite() { g_server = test_servers::StartSuiteServer(); }
    static void TearDownTestSuite()
    {
        delete g_server;
        g_server = nullptr;
    }
};

const std::string kSampleXml = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";

} // namespace

TEST_F(HostNetTest, OpenFromServerDownloadsTheSampleAndShowsItsShapes)
{
    ASSERT_NE(g_server, nullptr);
    g_server->Serve("flowchart.xml", doc_test::ReadText(kSampleXml));
    // Set before the dialog runs, so that the button's download goes to the local server. The
    // final 1 replaces a value that is already there.
    setenv("VISTREL_HOST_SAMPLE_URL", g_server->Url("/files/flowchart.xml").c_str(), 1);
    RunDialog([&](CDemoDlg& dlg) {
        ASSERT_NE(dlg.Control(), nullptr);
        // No line width before the click, so the widths found after it must come from the
        // downloaded shapes.
        EXPECT_EQ(LineWidth(dlg, 1), 0.0f);
        dlg.ClickButton(int(IDC_OPEN_FROM_SERVER));
        EXPECT_EQ(LineWidth(dlg, 1), 2.0f) << "the rectangle";
        EXPECT_EQ(LineWidth(dlg, 3), 1.0f) << "the ellipse";
    });
    const auto requests = g_server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().line, "GET /files/flowchart.xml HTTP/1.1\r\n");
}

TEST_F(HostNetTest, SaveToServerUploadsTheDrawingAsXmlAndReportsTheResult)
{
    ASSERT_NE(g_server, nullptr);
    g_server->Serve("flowchart.xml", doc_test::ReadText(kSampleXml));
    setenv("VISTREL_HOST_SAMPLE_URL", g_server->Url("/files/flowchart.xml").c_str(), 1);
    setenv("VISTREL_HOST_UPLOAD_URL", g_server->Url("/upload.php").c_str(), 1);
    struct Case {
        int status;
        const char* message;
    } cases[] = {{200, "Save Success!"}, {500, "Save Failed!"}};
    for (const Case& c : cases) {
        // Clears the messages of the case before, so that the last one read below belongs to this
        // status.
        backend->Reset();
        g_server->SetUploadReply(c.status, "");
        RunDialog([&](CDemoDlg& dlg) {
            ASSERT_NE(dlg.Control(), nullptr);
            // Loads a drawing first, so that the upload has shapes to carry. The count is taken
            // after this, or the download's own GET would pass for the upload.
            dlg.ClickButton(int(IDC_OPEN_FROM_SERVER));
            const size_t before = g_server->Requests().size();
            dlg.ClickButton(int(IDC_SAVE_TO_SERVER));
            // The dialog goes on running after either answer.
            EXPECT_TRUE(dlg.IsModalLoopRunning());
            const auto requests = g_server->Requests();
            ASSERT_GT(requests.size(), before);
            const test_servers::RecordedRequest& upload = requests.back();
            EXPECT_EQ(upload.line, "POST /upload.php HTTP/1.1\r\n");
            // The drawing as XML, its shapes in it.
            EXPECT_EQ(upload.body.rfind("<KanvoDocument>", 0), 0u) << upload.body.substr(0, 80);
            // A colour from the sample's shapes: finding it shows that the drawing was sent and
            // not an empty document.
            EXPECT_NE(upload.body.find("Color=\"1F4E79\""), std::string::npos);
        });
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_FALSE(texts.empty()) << c.status;
        EXPECT_EQ(texts.back(), c.message) << c.status;
    }
}
