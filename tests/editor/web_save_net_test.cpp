// The control's web transfer methods against a server on loopback: SaveWebFile in each form and
// the transfer entries forwarding to the document.

#include "editor/automation_fixture.h"
#include "platform/base/folders.h"
#include "platform/base/local_time.h"
#include "platform/net/internet.h"
#include "support/doc_test_support.h"
#include "support/http_test_server.h"
#include "support/run_python.h"
#include "support/tool_state_print.h"

#include <filesystem>

using doc_test::ReadText;
using doc_test::TempDir;

namespace {

// Pins the local time so that the names of saved files are known beforehand, and puts one
// rectangle in the document so that there is something to send. The server lives for the whole
// suite and its request list grows from test to test, so a test notes the count first and looks
// only at what came after.
class WebSave : public AutomationTest {
protected:
    static void SetUpTestSuite() { server = test_servers::StartSuiteServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // The base set-up comes first, because AddRect at the end needs the control and document
        // it makes.
        AutomationTest::SetUp();
        std::tm fixed{};
        // tm counts years from 1900 and months from 0, so tm_mon 2 is March, and the names below
        // carry 20240315143005.
        fixed.tm_year = 2024 - 1900;
        fixed.tm_mon = 2;
        fixed.tm_mday = 15;
        fixed.tm_hour = 14;
        fixed.tm_min = 30;
        fixed.tm_sec = 5;
        vistrel::FixLocalTime(&fixed);
        // Set anew for each test, since the shared server would otherwise keep the failing reply
        // an earlier one left.
        server->SetUploadReply(200, "ok");
        AddRect(300, 200, 100, 50);
    }
    void TearDown() override
    {
        vistrel::FixLocalTime(nullptr);
        AutomationTest::TearDown();
    }
    // The body of the last request, or empty when none came since count.
    std::string LastBodySince(size_t count)
    {
        // Taken once, so that the size and the last element come from the same list. A request
        // with an empty body looks the same as none, so tests that expect nothing to be sent
        // compare counts instead.
        const auto requests = server->Requests();
        return requests.size() > count ? requests.back().body : std::string();
    }

    static test_servers::HttpTestServer* server;
};

test_servers::HttpTestServer* WebSave::server = nullptr;

} // namespace

TEST_F(WebSave, EachFormIsWrittenUnderTheTimeStampAndSent)
{
    TempDir dir;
    const std::string kvd = dir.File("same.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(kvd.c_str()));
    // Both references come from the same unchanged drawing, so forms 0 and 1 can be compared byte
    // for byte. The picture forms are checked by their opening bytes.
    const std::string archive = ReadText(kvd);
    const std::string xml = Doc()->WriteXmlDocument().str();
    struct Case {
        long type;
        const char* name;
        // A std::string and not a pointer, because the TIFF signature ends in a zero byte: built
        // with its length of 4 it is compared whole, where a plain literal would stop after three.
        std::string start; // the form's signature, or its whole text for 0 and 1
        bool whole;
    } cases[] = {
        {0, "KV_20240315143005.kvd", archive, true},
        {1, "KV_20240315143005.xml", xml, true},
        {2, "KV_20240315143005.bmp", "BM", false},
        {3, "KV_20240315143005.jpg", "\xFF\xD8\xFF", false},
        {4, "KV_20240315143005.gif", "GIF8", false},
        {5, "KV_20240315143005.tif", std::string("II*\0", 4), false},
        {6, "KV_20240315143005.png", "\x89PNG\r\n\x1a\n", false},
    };
    const std::string url = server->Url("/save.php?user=me");
    for (const Case& c : cases) {
        const size_t before = server->Requests().size();
        EXPECT_EQ(Call("SaveWebFile", {Str(url), L(c.type)}), B(true)) << c.type;
        const std::string written = ReadText(CKanvoDoc::WebFolder() + "/" + c.name);
        const std::string sent = LastBodySince(before);
        EXPECT_FALSE(sent.empty()) << c.type;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two binary files into the
        // log.
        EXPECT_TRUE(sent == written) << c.type;
        if (c.whole) {
            EXPECT_TRUE(sent == c.start) << c.type;
        } else {
            EXPECT_EQ(sent.substr(0, c.start.size()), c.start) << c.type;
        }
        EXPECT_EQ(server->Requests().back().line, "POST /save.php?user=me HTTP/1.1\r\n");
    }
    // A failed upload reply is the result.
    server->SetUploadReply(200, "-1940");
    // The status is still 200: the text of the reply alone turns the result to false.
    EXPECT_EQ(Call("SaveWebFile", {Str(url), L(6)}), B(false));
}

TEST_F(WebSave, ThePackageHoldsThePictureThePageAndTheArchive)
{
    CVectorRect* linked = AddRect(500, 500, 80, 40);
    // The comma splits the field: the part before it becomes the href of the area in the page, the
    // part after it the alt text.
    linked->Url = "http://h/x,Linked";
    TempDir dir;
    const std::string kvd = dir.File("same.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(kvd.c_str()));
    const size_t before = server->Requests().size();
    EXPECT_EQ(Call("SaveWebFile", {Str(server->Url("/save.php?form=zip")), L(7)}), B(true));
    const std::string sent = LastBodySince(before);
    // The signature of a zip entry's header, checked before the file is handed to Python.
    ASSERT_EQ(sent.substr(0, 4), "PK\x03\x04");
    doc_test::WriteText(dir.File("sent.zip"), sent);

    // Python's reader: CRCs good, three deflated entries in this order, under one bare name.
    const std::string out =
        test_python::Run({"-c",
                          "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nprint(z.testzip())\n"
                          "for i in z.infolist(): print(i.filename, i.compress_type)\nz.extractall(sys.argv[2])",
                          dir.File("sent.zip"), dir.File("out")});
    // testzip prints None when no entry is damaged, 5 characters with the newline. Each entry line
    // is an 8-character name, a 4-character extension, a space, the method digit and a newline, 15
    // in all, so 50 together. The length must hold before the name is cut out at position 5.
    ASSERT_EQ(out.size(), 5 + 3 * 15) << out;
    const std::string name = out.substr(5, 8);
    EXPECT_EQ(name.substr(0, 2), "kv");
    EXPECT_EQ(out, "None\n" + name + ".png 8\n" + name + ".htm 8\n" + name + ".kvd 8\n");

    // The entries are ExportHtml's files and the archive, the package lies beside them in the
    // scratch folder, and the web folder holds no package.
    const std::string base = vistrel::ScratchFolder() + "/" + name;
    EXPECT_TRUE(ReadText(base + ".zip") == sent);
    EXPECT_TRUE(ReadText(dir.File("out/" + name + ".kvd")) == ReadText(kvd));
    const std::string png = ReadText(dir.File("out/" + name + ".png"));
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(png == ReadText(base + ".png"));
    const std::string page = ReadText(dir.File("out/" + name + ".htm"));
    EXPECT_EQ(page, ReadText(base + ".htm"));
    // 271 to 351 is the width of 80 and 291 to 331 the height of 40. Both spans are centred on 311
    // and not on 500, so the area is in the picture's coordinates, not the document's.
    EXPECT_NE(page.find("<area shape=\"rect\" coords=\"271,291,351,331\" href=\"http://h/x\" alt=\"Linked\"/>"),
              std::string::npos);
    EXPECT_NE(page.find("<img src=\"" + name + ".png\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(CKanvoDoc::WebFolder() + "/KV_20240315143005.zip"));
    EXPECT_TRUE(backend->MessageBoxLog().empty());
}

TEST_F(WebSave, APackageThatCannotBeMadeIsNotSent)
{
    // Without a view there is no picture, so the package cannot take it.
    CKanvoDoc alone;
    const size_t before = server->Requests().size();
    // Called on the document itself, as the control's own document has a view. The failure comes
    // before any request and is told to the user in one message.
    EXPECT_FALSE(alone.SaveWebFile(server->Url("/save"), 7));
    EXPECT_EQ(server->Requests().size(), before);
    ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, "Create colorize zip failed!");
}

TEST_F(WebSave, UnknownFormsSendNothing)
{
    // A file of the unknown form's name left by an earlier save is not sent either.
    doc_test::WriteText(CKanvoDoc::WebFolder() + "/KV_20240315143005.kvd", "older");
    const size_t before = server->Requests().size();
    // The known forms run from 0 to 7, so -1 and 8 lie just outside at either end.
    for (long type : {9L, -1L, 8L})
        EXPECT_EQ(Call("SaveWebFile", {Str(server->Url("/save")), L(type)}), B(false)) << type;
    EXPECT_EQ(server->Requests().size(), before);
}

TEST_F(WebSave, TransferEntriesForwardToTheDocument)
{
    TempDir dir;
    server->Serve("entry.txt", "entry bytes");
    const std::string local = dir.File("entry.txt");
    EXPECT_EQ(Call("HttpDownloadFile", {Str(server->Url("/files/entry.txt")), Str(local)}), B(true));
    EXPECT_EQ(ReadText(local), "entry bytes");
    // Counted after the download, because its GET is recorded too.
    const size_t before = server->Requests().size();
    EXPECT_EQ(Call("HttpUploadFile", {Str(server->Url("/up")), Str(local)}), B(true));
    EXPECT_EQ(LastBodySince(before), "entry bytes");
    EXPECT_EQ(Call("OpenWebFile", {Str(server->Url("/files/missing.kvd"))}), B(false));
    EXPECT_EQ(Call("FTPDownloadFile", {Str(server->Url("/x")), Str(local), Str("u"), Str("p")}), B(false));
    EXPECT_EQ(Call("FTPUploadFile", {Str(""), Str(local), Str("u"), Str("p")}), B(false));
    // The refused FTP download has not touched the file that was already at its target path.
    EXPECT_EQ(ReadText(local), "entry bytes");
}

TEST_F(WebSave, AnOpenedWebDrawingComesWithTheSelectTool)
{
    server->Serve("plan.xml", ReadText(std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml"));
    Call("SetAddRectangleState", {});
    // Makes sure that a drawing tool is armed, since the 1 after opening would otherwise prove
    // nothing.
    ASSERT_EQ(View()->ToolId, 2);
    EXPECT_EQ(Call("OpenWebFile", {Str(server->Url("/files/plan.xml"))}), B(true));
    EXPECT_EQ(View()->ToolId, 1);
    EXPECT_EQ(View()->ActionState, ToolState::Idle);
    // A failed open leaves the armed tool alone.
    Call("SetAddEllipseState", {});
    EXPECT_EQ(Call("OpenWebFile", {Str(server->Url("/files/missing.xml"))}), B(false));
    EXPECT_EQ(View()->ToolId, 3);
}
