// HTTP and FTP transfers of the document against servers on loopback.

#include "document/http_downloader.h"
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/net/internet.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/extend_obj.h"
#include "support/archive_support.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"
#include "support/http_test_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using doc_test::ReadText;
using doc_test::TempDir;
using doc_test::WriteText;

namespace {

// Bytes of every value, with line ends and NULs among them.
std::string SampleBytes(size_t size, unsigned seed)
{
    // The standard fixes the output sequence of mt19937 for a given seed, so a failing transfer
    // can be repeated with the same bytes.
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = char(random() & 0xFF);
    return s;
}

// Sorted because directory iteration has no defined order. Comparing the whole listing also
// exposes a temporary file left beside the expected ones.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (const auto& m : vistrel::HeadlessBackend::Install().MessageBoxLog())
        texts.push_back(m.text);
    return texts;
}

// An archive of a document with two shapes, built as the archive lays it out: scheme name, page
// record, the shape list with the class named once, no guidelines.
std::string TwoShapeArchive()
{
    auto record = [](float cx) {
        CExtendObj s;
        s.CenterX = cx;
        s.Width = 40;
        return doc_test::RecordOf(s);
    };
    doc_test::Bytes b;
    b.u8(0).raw(doc_test::NewPageRecord().b).u8(0);
    // Two shapes follow. 0xFFFF announces a class not seen before, then come its schema number 0
    // and the length of its name, 10 for CExtendObj.
    b.u16(2).u16(0xFFFF).u16(0).u16(10);
    b.b.insert(b.b.end(), {'C', 'E', 'x', 't', 'e', 'n', 'd', 'O', 'b', 'j'});
    // The second shape refers back to the class instead of naming it again: 0x8000 marks a class
    // reference and 1 is the index the class got at its first use. The closing 0 is the count of
    // guidelines.
    b.raw(record(100)).u16(0x8001).raw(record(200)).u16(0);
    return std::string(b.b.begin(), b.b.end());
}

// One server serves all tests of a suite, so its request list keeps growing. Tests therefore look
// at the last request, count by path, or compare with a count taken beforehand. The folder dir is
// new for each test, since the fixture object is.
class WebTransfer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = test_servers::StartSuiteServer(); }
    static void TearDownTestSuite()
    {
        // Googletest finishes one suite before it starts the next. BoundedTransfer inherits these
        // functions and this pointer, so it starts a server of its own after this one is gone, or
        // the other way round.
        delete server;
        server = nullptr;
    }
    void SetUp() override { vistrel::HeadlessBackend::Install().Reset(); }

    static test_servers::HttpTestServer* server;
    TempDir dir;
};

test_servers::HttpTestServer* WebTransfer::server = nullptr;

} // namespace

// Each case starts with known text in the local file, so a replaced file and a kept one can be
// told apart. Redirects are followed to another http address, but not to ftp or file.
TEST_F(WebTransfer, DownloadsReplaceTheLocalFileOnlyWhenComplete)
{
    const std::string served = SampleBytes(100000, 1);
    server->Serve("plain.bin", served);
    const std::string old = "the file as it was";
    // The port is that of the HTTP server; only the scheme differs, which makes the scheme the
    // thing under test.
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(server->Port()) + "/x";
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {"/files/plain.bin", true},
        {"/status/404", false},
        {"/status/500", false},
        {"/redirect?to=" + server->Url("/files/plain.bin"), true},
        {"/redirect?to=" + ftpUrl, false},
        {"/redirect?to=file:///etc/hostname", false},
        {"/short", false},
    };
    for (const Case& c : cases) {
        TempDir here;
        const std::string local = here.File("local.bin");
        WriteText(local, old);
        CKanvoDoc doc;
        EXPECT_EQ(doc.HttpDownloadFile(server->Url(c.path), local), c.ok ? TRUE : FALSE) << c.path;
        EXPECT_EQ(ReadText(local), c.ok ? served : old) << c.path;
        // The single entry shows that neither a finished nor a failed download leaves a partial
        // file beside the target.
        EXPECT_EQ(FolderEntries(here.Path()), std::vector<std::string>{"local.bin"}) << c.path;
    }
    // A failed download of a file that was not there leaves nothing.
    CKanvoDoc doc;
    EXPECT_FALSE(doc.HttpDownloadFile(server->Url("/status/404"), dir.File("new.bin")));
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

// Small bounds for the bound tests: a second to connect, 64 bytes a second for a second at least,
// 50,000 bytes a download at most; the suite's own settings come back at the end.
class BoundedTransfer : public WebTransfer {
protected:
    // The base runs first to clear the message log. The limits apply to the process and not to one
    // downloader, which is why they have to be put back afterwards.
    void SetUp() override
    {
        WebTransfer::SetUp();
        vistrel::net::SetTransferLimits({1, 1, 64, 50000});
    }
    // Googletest runs TearDown even when an ASSERT has ended the test early, so the small limits
    // can't leak into later tests.
    void TearDown() override { test_servers::UseLoopbackSettings(); }

    struct Case {
        const char* what;
        std::string url;
        bool ok;
    };
    // Each case downloads once over a local file; a failure keeps it as it was, alone in its folder.
    void Check(const std::vector<Case>& cases, const std::string& served)
    {
        const std::string old = "the file as it was";
        for (const Case& c : cases) {
            TempDir here;
            const std::string local = here.File("local.bin");
            WriteText(local, old);
            // Uses the downloader directly, without the retries of HttpDownloadFile, so a slow
            // case costs its time limit only once.
            CHttpDownloader downloader;
            EXPECT_EQ(downloader.Download(c.url, local, TRUE), c.ok ? TRUE : FALSE) << c.what;
            // served matters only for cases that succeed; callers whose cases all fail pass an
            // empty string.
            EXPECT_EQ(ReadText(local), c.ok ? served : old) << c.what;
            EXPECT_EQ(FolderEntries(here.Path()), std::vector<std::string>{"local.bin"}) << c.what;
        }
    }
};

// The bound is inclusive: 50,000 bytes pass and 50,001 fail. The endless route announces no
// length, so there the limit has to act on the bytes as they arrive.
TEST_F(BoundedTransfer, ADownloadLongerThanTheBoundFails)
{
    const std::string served = SampleBytes(50000, 4);
    server->Serve("most.bin", served);
    server->Serve("more.bin", SampleBytes(50001, 5));
    Check({{"at the bound", server->Url("/files/most.bin"), true},
           {"announced beyond it", server->Url("/files/more.bin"), false},
           {"without length and without end", server->Url("/endless"), false}},
          served);
    // OpenWebFile fails with the document and the file in the web folder as they were.
    const std::string kept = CKanvoDoc::WebFolder() + "/endless.xml";
    // The last part of the URL names the file in the web folder, so this one sits exactly where
    // the download would go.
    WriteText(kept, "kept");
    CKanvoDoc doc;
    EXPECT_FALSE(doc.OpenWebFile(server->Url("/endless/endless.xml")));
    EXPECT_EQ(ReadText(kept), "kept");
    EXPECT_EQ(doc.GetObjects().GetCount(), 0);
}

// Four bytes a second is under the limit of 64, and the silent route sends nothing at all; both
// count as stalled after a second.
TEST_F(BoundedTransfer, ATransferSlowerThanTheLowSpeedFails)
{
    Check({{"four bytes a second", server->Url("/slow"), false}, {"no reply", server->Url("/silent"), false}}, "");
}

TEST_F(BoundedTransfer, AConnectionNotMadeInTimeFails)
{
    // A listener whose queue one connection fills: the next one is never made.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int first = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    ASSERT_GE(first, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, so the system picks a free one.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0, Linux still holds one finished connection. Nobody calls accept, so the
    // one made below stays in the queue and keeps it full.
    ASSERT_EQ(::listen(listener, 0), 0);
    // Writes the chosen port back into address, which both the connect below and the URL need.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::connect(first, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/files/x.bin";
    // The connection attempt gets no answer, so only the connect limit of one second ends it.
    Check({{"queue full", url, false}}, "");
    ::close(first);
    ::close(listener);
}

// The route answers properly on the third request only. The download must return that answer, and
// the request count shows that it stops there.
TEST_F(WebTransfer, DownloadRetriesUntilTheThirdAttemptServes)
{
    const std::string local = dir.File("flaky.txt");
    CKanvoDoc doc;
    EXPECT_TRUE(doc.HttpDownloadFile(server->Url("/flaky/retry"), local));
    EXPECT_EQ(ReadText(local), "served on the third attempt");
    int seen = 0;
    for (const auto& r : server->Requests())
        seen += r.line.rfind("GET /flaky/retry ", 0) == 0;
    EXPECT_EQ(seen, 3);
}

// The total time bound holds for the whole call, its retries included: with a bound of two seconds
// the trickle route (72 bytes in six seconds, quick enough for the low-speed rule) spends the whole
// bound on the first attempt, and no other attempt is begun, through HttpDownloadFile and
// OpenWebFile alike.
TEST_F(WebTransfer, RetriesShareTheTotalBoundOfTheCall)
{
    vistrel::net::TransferLimits limits;
    limits.connectTimeoutSeconds = 5;
    limits.stallSeconds = 30;
    // 72 bytes in six seconds is 12 a second, well above 1, so the stall rule can't end the
    // transfer before the total bound does.
    limits.lowSpeedBytes = 1;
    limits.totalSeconds = 2;
    vistrel::net::SetTransferLimits(limits);
    // Needs no capture because server is a static member. The two calls use different file names,
    // so each one's attempts are counted apart.
    auto attempts = [](const std::string& path) {
        int seen = 0;
        for (const auto& r : server->Requests())
            seen += r.line.rfind("GET " + path + " ", 0) == 0;
        return seen;
    };
    const std::string local = dir.File("slow.kvd");
    WriteText(local, "the file as it was");
    CKanvoDoc doc;
    EXPECT_FALSE(doc.HttpDownloadFile(server->Url("/trickle/slow.kvd"), local));
    EXPECT_EQ(ReadText(local), "the file as it was");
    EXPECT_EQ(attempts("/trickle/slow.kvd"), 1);
    EXPECT_FALSE(doc.OpenWebFile(server->Url("/trickle/slow.xml")));
    EXPECT_EQ(attempts("/trickle/slow.xml"), 1);
    // WebTransfer has no TearDown that restores the limits. The checks above are EXPECTs, which
    // don't leave the function, so this line is reached even when one fails.
    test_servers::UseLoopbackSettings();
}

// The URL carries the blank as %20, while the local path has real blanks in both folder and file
// name.
TEST_F(WebTransfer, DownloadSendsTheAgentLineAndPragmaAndTakesPathsWithBlanks)
{
    server->Serve("with blank.txt", "blank");
    std::filesystem::create_directory(dir.File("a folder"));
    const std::string local = dir.File("a folder/local copy.txt");
    CKanvoDoc doc;
    ASSERT_TRUE(doc.HttpDownloadFile(server->Url("/files/with%20blank.txt"), local));
    EXPECT_EQ(ReadText(local), "blank");
    // Held in a local copy, because the headers reference below points into it.
    const auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    const std::string& headers = requests.back().headers;
    EXPECT_NE(headers.find("User-Agent:Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)\r\n"), std::string::npos)
        << headers;
    // The download's agent line has no blank after the colon. A match with a blank would mean that
    // a second agent header was sent along.
    EXPECT_EQ(headers.find("User-Agent: "), std::string::npos) << headers;
    EXPECT_NE(headers.find("Pragma: no-cache\r\n"), std::string::npos) << headers;
    // Without this header the server isn't asked to compress the reply, so the bytes can go to the
    // file as they come.
    EXPECT_EQ(headers.find("Accept-Encoding"), std::string::npos) << headers;
}

TEST_F(WebTransfer, DownloadRefusesASelfSignedCertificate)
{
    const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    const std::string command = "/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + cert + "' >/dev/null 2>&1";
    // A missing or failing openssl stops the test here; otherwise the later refusal could have the
    // wrong cause.
    ASSERT_EQ(std::system(command.c_str()), 0);
    test_servers::HttpTestServer tls;
    ASSERT_TRUE(tls.Start(cert, key));
    tls.Serve("secret.txt", "should not arrive");
    CKanvoDoc doc;
    EXPECT_FALSE(doc.HttpDownloadFile(tls.Url("/files/secret.txt", "https"), dir.File("secret.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("secret.txt")));
}

TEST_F(WebTransfer, UploadSendsTheFileAsItIsAndReadsTheReply)
{
    // Large enough that curl would ask for "Expect: 100-continue".
    const std::string body = SampleBytes(1500000, 2);
    const std::string local = dir.File("upload.bin");
    WriteText(local, body);
    // 250 characters with the marker at offset 100. The cases expect failure for the marker at
    // offset 0 and at 100 but success at offset 11, in "Error code -1940", so a plain search of
    // the whole reply would not meet them.
    const std::string longReply = std::string(100, 'a') + "-1940" + std::string(145, 'b');
    struct Case {
        int status;
        std::string reply;
        bool ok;
    } cases[] = {
        {200, "-1940", false}, {200, "Error code -1940", true},  {200, longReply, false},
        {200, "", true},       {200, "saved\r\nline two", true}, {500, "", false},
        {404, "fine", false},
    };
    // A status other than 200 fails whatever the reply says, as 404 with "fine" shows, while an
    // empty reply with 200 succeeds.
    for (const Case& c : cases) {
        server->SetUploadReply(c.status, c.reply);
        CKanvoDoc doc;
        EXPECT_EQ(doc.HttpUploadFile(server->Url("/upload/here.php?name=a%20b&x=1"), local), c.ok ? TRUE : FALSE)
            << c.status << " " << c.reply;
        const auto requests = server->Requests();
        ASSERT_FALSE(requests.empty());
        const test_servers::RecordedRequest& r = requests.back();
        // The query arrives exactly as written, with %20 neither decoded nor encoded a second
        // time.
        EXPECT_EQ(r.line, "POST /upload/here.php?name=a%20b&x=1 HTTP/1.1\r\n");
        // Compares with EXPECT_TRUE and reports only the size, since EXPECT_EQ would print 1.5
        // million bytes on failure.
        EXPECT_TRUE(r.body == body) << "body of " << r.body.size() << " bytes";
        EXPECT_NE(r.headers.find("Content-Type: multipart/form-data\r\n"), std::string::npos) << r.headers;
        EXPECT_NE(r.headers.find("User-Agent: Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)\r\n"),
                  std::string::npos)
            << r.headers;
        EXPECT_EQ(r.headers.find("Expect"), std::string::npos) << r.headers;
    }
    // A reply that means failure is told through the return value alone; the message box belongs
    // to the case where no connection is made.
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WebTransfer, UploadFailuresBeforeAnyReply)
{
    const std::string local = dir.File("small.txt");
    WriteText(local, "small");
    CKanvoDoc doc;
    // A port where nothing listens: the one of a server just stopped.
    int deadPort = 0;
    {
        // The destructor at the end of this block stops the server, which frees the port but
        // leaves its number known.
        test_servers::HttpTestServer gone;
        ASSERT_TRUE(gone.Start());
        deadPort = gone.Port();
    }
    EXPECT_FALSE(doc.HttpUploadFile("http://127.0.0.1:" + std::to_string(deadPort) + "/upload", local));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Connect Server Failed!"});

    // Clears the message about the connection, so the last check covers only the calls that
    // follow.
    vistrel::HeadlessBackend::Install().Reset();
    // The missing file, the malformed URL and the ftp URL must all be turned down before anything
    // is sent, so this count may not change.
    const size_t before = server->Requests().size();
    // The missing file is reported on standard output and not in a message box.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(doc.HttpUploadFile(server->Url("/upload"), dir.File("missing.txt")));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Can't open the file:" + dir.File("missing.txt") + ",maybe it doesn't exist!\n"),
              std::string::npos);
    EXPECT_FALSE(doc.HttpUploadFile("not a url", local));
    EXPECT_FALSE(doc.HttpUploadFile("ftp://127.0.0.1/upload", local));
    EXPECT_EQ(server->Requests().size(), before);
    EXPECT_TRUE(MessageTexts().empty());
}

// Each document starts with one shape, so a count of 1 afterwards means it was kept and 2 that the
// served drawing replaced it.
TEST_F(WebTransfer, OpenWebFileOpensArchivesAndXmlByTheName)
{
    const std::string archive = TwoShapeArchive();
    server->Serve("plan.kvd", archive);
    server->Serve("plan.kvd.xml", archive);
    server->Serve("plan.KVD", archive);
    server->Serve("plan.xml", ReadText(std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml"));
    server->Serve("junk.kvd", "this is no drawing");
    server->Serve("junk.xml", "<open");
    // A file that does not open leaves the drawing as it was.
    struct Case {
        const char* name;
        bool ok;
        int shapes; // after the call
        bool requested;
    } cases[] = {
        {"plan.kvd", true, 2, true},   {"plan.kvd.xml", true, 2, true}, {"plan.xml", true, 2, true},
        {"plan.KVD", false, 1, false}, {"gone.kvd", false, 1, true},    {"junk.kvd", false, 1, true},
        {"junk.xml", false, 1, true},
    };
    for (const Case& c : cases) {
        CKanvoDoc doc;
        auto* kept = new CExtendObj;
        doc.AddObject(kept);
        const size_t before = server->Requests().size();
        EXPECT_EQ(doc.OpenWebFile(server->Url(std::string("/files/") + c.name)), c.ok ? TRUE : FALSE) << c.name;
        EXPECT_EQ(doc.GetObjects().GetCount(), c.shapes) << c.name;
        // plan.KVD is served, yet no request may be made for it: the ending is compared with case
        // and refused before the network is used.
        EXPECT_EQ(server->Requests().size() > before, c.requested) << c.name;
        if (c.shapes == 1) {
            // The same pointer, not merely the same count: a failed open must not rebuild the
            // drawing.
            EXPECT_EQ(doc.GetObjects().GetHead(), kept) << c.name;
        }
        // The opened drawing is the base step, in both forms.
        if (c.ok) {
            // Opening leaves a single undo step, whose snapshot equals the full state of the
            // document, so undo has nothing older to go back to.
            ASSERT_EQ(doc.GetUndoStack().GetUndoList().size(), 1u) << c.name;
            EXPECT_EQ(doc.GetUndoStack().GetUndoList().back()->GetSnapshotBytes(), doc_test::FullSnapshot(doc))
                << c.name;
        }
    }
    CKanvoDoc doc;
    // Neither URL yields a usable file name: the first has no slash to take one after, and the
    // second ends in "..", which would mean the parent of the web folder.
    EXPECT_FALSE(doc.OpenWebFile("no-slash.kvd"));
    EXPECT_FALSE(doc.OpenWebFile(server->Url("/files/..")));
    // Downloads land in the private web folder.
    struct stat st {};
    ASSERT_EQ(::stat(CKanvoDoc::WebFolder().c_str(), &st), 0);
    // The mask drops the file type bits; what remains gives access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(CKanvoDoc::WebFolder() + "/plan.kvd"));
}

namespace {

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "pw-Zq81xLtr";

// home is the root that the server process serves and dir holds the local side, so each end of a
// transfer can be checked on disk. Members are destroyed in reverse order, so the server goes
// before the folders it uses.
class FtpTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_servers::UseLoopbackSettings();
        vistrel::HeadlessBackend::Install().Reset();
        std::filesystem::create_directory(home.File("sub"));
        ASSERT_TRUE(server.Start(test_servers::ServerScript("ftp_server.py"), {home.Path(), kUser, kPassword}));
    }
    std::string Url(const std::string& path) const { return server.Base("ftp") + path; }

    TempDir home, dir;
    test_servers::ServerProcess server;
};

} // namespace

// Runs transfers that succeed and six that fail, then checks that every failure showed its own
// message and that the password appears in none of the messages or output.
TEST_F(FtpTransfer, UploadAndDownloadFromTheServersRoot)
{
    // Capturing starts before the first transfer, so that anything printed along the way can be
    // searched for the password.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string bytes = SampleBytes(300000, 3);
    const std::string local = dir.File("f.kvd");
    WriteText(local, bytes);
    CKanvoDoc doc;
    EXPECT_TRUE(doc.FTPUploadFile(Url("/sub/f.kvd"), local, kUser, kPassword));
    // A plain comparison keeps 300,000 random bytes out of the failure report.
    EXPECT_TRUE(ReadText(home.File("sub/f.kvd")) == bytes);

    const std::string back = dir.File("back.kvd");
    WriteText(back, "older");
    EXPECT_TRUE(doc.FTPDownloadFile(Url("/sub/f.kvd"), back, kUser, kPassword));
    EXPECT_TRUE(ReadText(back) == bytes);

    // A wrong password fails both ways and keeps the local file.
    WriteText(back, "older");
    EXPECT_FALSE(doc.FTPUploadFile(Url("/sub/g.kvd"), local, kUser, "wrong"));
    EXPECT_FALSE(doc.FTPDownloadFile(Url("/sub/f.kvd"), back, kUser, "wrong"));
    EXPECT_EQ(ReadText(back), "older");
    EXPECT_FALSE(std::filesystem::exists(home.File("sub/g.kvd")));
    // A missing remote file keeps it too, and leaves no temporary file.
    EXPECT_FALSE(doc.FTPDownloadFile(Url("/sub/none.kvd"), back, kUser, kPassword));
    EXPECT_EQ(ReadText(back), "older");
    // The download takes ftp URLs with an object path only.
    EXPECT_FALSE(doc.FTPDownloadFile("http://127.0.0.1:" + std::to_string(server.Port()) + "/sub/f.kvd", back, kUser,
                                     kPassword));
    EXPECT_FALSE(doc.FTPDownloadFile(Url("/"), back, kUser, kPassword));
    EXPECT_FALSE(doc.FTPUploadFile("::", local, kUser, kPassword));
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"back.kvd", "f.kvd"}));
    // Ends the capture before the remaining checks, so their failure reports reach the console.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    // One box for each failure, in call order: the wrong password on upload, the same on download,
    // the missing remote file, then the http URL, the bare root and "::". The two successful
    // transfers add none.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Upload Failed!", "Download Failed!", "Download Failed!",
                                                        "Error URL!", "Error URL!", "Error URL!"}));
    for (const auto& m : vistrel::HeadlessBackend::Install().MessageBoxLog()) {
        EXPECT_EQ(m.text.find(kPassword), std::string::npos);
        EXPECT_EQ(m.caption.find(kPassword), std::string::npos);
    }
    EXPECT_EQ(out.find(kPassword), std::string::npos);
    EXPECT_EQ(err.find(kPassword), std::string::npos);
}

// The URL says http but carries the port of the FTP server, so the file can arrive only if the
// upload ignores the scheme. FTPDownloadFile refuses such a URL.
TEST_F(FtpTransfer, UploadSpeaksFtpWhateverTheScheme)
{
    const std::string local = dir.File("h.txt");
    WriteText(local, "over ftp");
    CKanvoDoc doc;
    EXPECT_TRUE(
        doc.FTPUploadFile("http://127.0.0.1:" + std::to_string(server.Port()) + "/sub/h.txt", local, kUser, kPassword));
    EXPECT_EQ(ReadText(home.File("sub/h.txt")), "over ftp");
}

TEST_F(FtpTransfer, ADownloadLongerThanTheBoundFailsAndKeepsTheLocalFile)
{
    const std::string bytes = SampleBytes(300000, 6);
    WriteText(home.File("sub/big.kvd"), bytes);
    const std::string back = dir.File("back.kvd");
    WriteText(back, "older");
    CKanvoDoc doc;
    // One byte below the size of the file. The second try allows exactly 300,000 and succeeds, so
    // the bound is inclusive for FTP as it is for HTTP.
    vistrel::net::SetTransferLimits({5, 5, 10, 299999});
    EXPECT_FALSE(doc.FTPDownloadFile(Url("/sub/big.kvd"), back, kUser, kPassword));
    EXPECT_TRUE(ReadText(back) == "older");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"back.kvd"});
    vistrel::net::SetTransferLimits({5, 5, 10, 300000});
    EXPECT_TRUE(doc.FTPDownloadFile(Url("/sub/big.kvd"), back, kUser, kPassword));
    EXPECT_TRUE(ReadText(back) == bytes);
    // This fixture has no TearDown, so the test itself puts the process-wide limits back.
    test_servers::UseLoopbackSettings();
}
