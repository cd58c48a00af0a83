// The clipboard is the desktop's: what this program copies another program reads, and the other way,
// checked with a child process of this test program on the same display.

#include "platform/win/clipboard.h"

#include "gtk_test_support.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Tests the clipboard between two processes by starting this same test binary again, with a role
// and a temporary directory in its environment. The child then runs the ClipboardChild test, which
// either reads what the parent copied into files or offers a picture and a text until told to
// stop. Small files in the directory carry the signals: ready from the child, done from the
// parent. The side that owns the clipboard has to keep running its loop, since the other side's
// requests are answered there.
extern char** environ;

namespace {

// The 13 bytes have a zero in the middle and 0xFF at the end, so a transfer that stopped at a NUL
// or converted the bytes as text would not compare equal. Without the length the string would end
// after "shape".
const std::string kLumaplan("\x01\x02shape\0data\xff", 13);

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The picture the child offers: 3 x 2 pixels of distinct colours.
vistrel::PixelBuffer ChildPicture()
{
    // The fill supplies the sixth colour: (2, 1) is not set below and stays opaque black.
    vistrel::PixelBuffer p(3, 2, 0xFF000000u);
    p.SetPixel(0, 0, 0xFFFF0000u);
    p.SetPixel(1, 0, 0xFF00FF00u);
    p.SetPixel(2, 0, 0xFF0000FFu);
    p.SetPixel(0, 1, 0xFFFFFFFFu);
    p.SetPixel(1, 1, 0xFF808080u);
    return p;
}

// Makes a block of exactly these bytes, NULs included. By the Win32 rule the clipboard owns it
// once SetClipboardData takes it, so callers do not free it.
HGLOBAL Block(const std::string& bytes)
{
    HGLOBAL h = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Copies the whole block by its GlobalSize, so zeros inside it and at its end are kept; the
// expected texts below therefore count their NUL.
std::string BlockBytes(HANDLE h)
{
    auto* g = static_cast<HGLOBAL>(h);
    if (!g)
        return "<none>";
    std::string s(static_cast<const char*>(GlobalLock(g)), GlobalSize(g));
    GlobalUnlock(g);
    return s;
}

// A child process of this program in a role, with a directory to talk through.
struct Child {
    pid_t pid = -1;
    std::string dir;
    Child(const char* role)
    {
        char tmpl[] = "/tmp/vistrel-clip-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::string exe = "/proc/" + std::to_string(getpid()) + "/exe";
        std::string filter = "--gtest_filter=ClipboardChild.*";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string("VISTREL_CLIP_ROLE=") + role);
        env.push_back("VISTREL_CLIP_DIR=" + dir);
        std::vector<char*> envp;
        // The pointers are taken only when env is complete, because a growing vector moves its
        // strings and would leave earlier pointers dangling.
        for (auto& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        char* argv[] = {exe.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    std::string File(const char* name) const { return dir + "/" + name; }
    // Runs this program's loop (which answers the child's clipboard requests) until done() or a limit.
    template <class Done> bool RunUntil(vistrel::GtkBackend* backend, Done done, int limitMs = 15000)
    {
        uint64_t start = GetTickCount();
        while (!done() && GetTickCount() - start < uint64_t(limitMs))
            backend->RunUntilIdle();
        return done();
    }
    int Wait(vistrel::GtkBackend* backend)
    {
        int status = -1;
        // Polls with WNOHANG so the loop goes on serving the child; a blocking wait would leave
        // its clipboard requests unanswered. RunUntil's result is not used: after the child is
        // reaped, the final done() calls waitpid again, which fails. status then holds the exit
        // value, or is still -1 after a timeout, which WIFEXITED rejects.
        RunUntil(backend, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Child()
    {
        // Zero means the child still runs, as when an ASSERT left the test early; one already
        // reaped by Wait gives -1 and gets no signal. SIGCONT is needed because a stopped process
        // would not act on SIGTERM, and the blocking wait would hang.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGCONT);
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        for (const char* f : {"out", "text", "ready", "done"})
            std::remove(File(f).c_str());
        rmdir(dir.c_str());
    }
};

} // namespace

// The child's side; runs only when started by the tests below.
TEST(ClipboardChild, Role)
{
    const char* role = std::getenv("VISTREL_CLIP_ROLE");
    const char* dir = std::getenv("VISTREL_CLIP_DIR");
    if (!role || !dir)
        GTEST_SKIP() << "runs as a child process only";
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr);
    std::string d = dir;
    if (std::string(role) == "read") {
        UINT fmt = RegisterClipboardFormat("Lumaplan");
        ASSERT_TRUE(OpenClipboard(nullptr));
        WriteFile(d + "/out", BlockBytes(GetClipboardData(fmt)));
        WriteFile(d + "/text", BlockBytes(GetClipboardData(CF_TEXT)));
        CloseClipboard();
        return;
    }
    // "offer": a picture and a text, served until the parent is done.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    vistrel::SetClipboardPicture(ChildPicture());
    SetClipboardData(CF_TEXT, Block(std::string("from the child\0", 15)));
    CloseClipboard();
    // Written after CloseClipboard, so the parent looks only when both formats are offered.
    WriteFile(d + "/ready", "1");
    uint64_t start = GetTickCount();
    while (!Exists(d + "/done") && GetTickCount() - start < 20000)
        backend->RunUntilIdle();
}

TEST_F(GtkTest, ALumaplanBlockAndTextCopiedHereAreReadByAnotherProcess)
{
    UINT fmt = RegisterClipboardFormat("Lumaplan");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(fmt, Block(kLumaplan));
    // Seven bytes of UTF-8, as ß takes two, and the NUL make 8.
    SetClipboardData(CF_TEXT, Block(std::string("Straße\0", 8)));
    CloseClipboard();

    Child child("read");
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(child.Wait(backend), 0);
    EXPECT_EQ(ReadFile(child.File("out")), kLumaplan);
    EXPECT_EQ(ReadFile(child.File("text")), std::string("Straße\0", 8));

    // Our own copy reads back unchanged.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BlockBytes(GetClipboardData(fmt)), kLumaplan);
    CloseClipboard();
}

TEST_F(GtkTest, APictureAndTextOfferedByAnotherProcessArriveAsTheirFormats)
{
    Child child("offer");
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.RunUntil(backend, [&] { return Exists(child.File("ready")); }));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Lumaplan")));
    vistrel::PixelBuffer pixels;
    ASSERT_TRUE(vistrel::GetClipboardPicture(pixels));
    EXPECT_EQ(pixels, ChildPicture());
    EXPECT_EQ(BlockBytes(GetClipboardData(CF_TEXT)), std::string("from the child\0", 15));
    CloseClipboard();

    WriteFile(child.File("done"), "1");
    EXPECT_EQ(child.Wait(backend), 0);
}

TEST_F(GtkTest, AnOwnerThatNeverAnswersLeavesTheClipboardEmpty)
{
    Child child("offer");
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.RunUntil(backend, [&] { return Exists(child.File("ready")); }));
    // Stopped, the owner still holds the selection but answers nothing.
    kill(child.pid, SIGSTOP);
    uint64_t start = GetTickCount();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    EXPECT_LT(GetTickCount() - start, 10000u);
    // The child must run again before it can see the done file; still stopped, it would make Wait
    // run to its limit and return -1.
    kill(child.pid, SIGCONT);
    WriteFile(child.File("done"), "1");
    EXPECT_EQ(child.Wait(backend), 0);
}
