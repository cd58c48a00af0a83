// vistrel-script: a headless container for tests, benchmarks and people. It creates the control as
// a container does (through the registry, or from --library PATH), sites it at 810 by 480 (--size WxH)
// and runs a script of dispatch calls, one a line, printing one line per statement. Other programs
// read this output byte for byte: it writes nothing else to standard output. Standard error carries
// its own failures and whatever the libraries print there (a sanitizer's report among them).
//
//   vistrel-script [--library PATH] [--size WxH] [SCRIPT]     runs SCRIPT, or standard input
//   vistrel-script [--library PATH] --list                    prints the dispatch table
//   vistrel-script --register LIB | --unregister LIB          calls the library's registration

#include "platform/base/folders.h"
#include "platform/base/text_lines.h"
#include "platform/com/container.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/registry.h"
#include "platform/gfx/startup.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"
#include "tools/heap_pages.h"
#include "tools/script_parser.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether AddressSanitizer is built in (gcc and clang each say so their own way).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string g_temp; // the temporary folder the control writes in, removed at the end

// Points TMPDIR at a private folder of the harness, so that whatever the control's libraries keep
// there (their scratch folders, which the quick exit does not remove) goes with it at the end.
void ClaimTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    g_temp = vistrel::MakePrivateFolder(tmp && *tmp ? tmp : "/tmp", "vistrel-script-");
    if (!g_temp.empty())
        setenv("TMPDIR", g_temp.c_str(), 1);
}

// The folder's path for the signal handler, which may not touch g_temp's memory.
char g_tempPath[4096];

// Removes what the open folder holds, folders depth levels down at most, with calls a signal
// handler may make only.
void RemoveFolderContents(int folder, int depth)
{
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (n <= 0)
            return;
        bool removed = false;
        for (long at = 0; at < n;) {
            // struct linux_dirent64: inode, offset, record length, type, name.
            const auto* entry = reinterpret_cast<const unsigned char*>(buffer + at);
            unsigned short length = 0;
            std::memcpy(&length, entry + 16, sizeof length);
            if (length == 0 || at + length > n)
                return;
            const unsigned char type = entry[18];
            const char* name = reinterpret_cast<const char*>(entry + 19);
            at += length;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (type == DT_DIR && depth > 0) {
                const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner >= 0) {
                    RemoveFolderContents(inner, depth - 1);
                    close(inner);
                }
            }
            if (unlinkat(folder, name, type == DT_DIR ? AT_REMOVEDIR : 0) == 0)
                removed = true;
        }
        // Entries went while the folder was read: read it again from its start.
        if (removed)
            lseek(folder, 0, SEEK_SET);
    }
}

// Ended by a signal: the folder goes, then the signal ends the program as it would have (its
// handler was reset as it ran, and it is delivered again once the handler returns).
void RemoveTemporaryFolderOnSignal(int signal)
{
    const int saved = errno;
    if (g_tempPath[0]) {
        const int folder = open(g_tempPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0) {
            RemoveFolderContents(folder, 16);
            close(folder);
        }
        rmdir(g_tempPath);
    }
    raise(signal);
    errno = saved;
}

// The signals that end a run from outside remove the folder too; one the harness was started
// with ignored stays ignored.
void RemoveTemporaryFolderOnSignals()
{
    if (g_temp.empty() || g_temp.size() >= sizeof g_tempPath)
        return;
    std::memcpy(g_tempPath, g_temp.c_str(), g_temp.size() + 1);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryFolderOnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

void RemoveTemporaryFolder()
{
    g_tempPath[0] = 0;
    if (g_temp.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_temp, ignored);
    g_temp.clear();
}

FILE* out = nullptr; // the harness's own standard output
FILE* err = stderr;  // and standard error, which the libraries share

// Keeps the real standard output for the harness and sends whatever the libraries print there to
// /dev/null; standard error stays, unbuffered, so that its lines keep their order.
void ClaimStandardStreams()
{
    std::fflush(stdout);
    const int o = dup(1);
    out = o >= 0 ? fdopen(o, "w") : stdout;
    std::setvbuf(err, nullptr, _IONBF, 0);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        close(null);
    }
}

// Ends the program, its temporary folder removed. The control library stays loaded, so the
// destructors of its static objects are skipped, except in a sanitizer build: there the normal exit
// runs the leak check, and whatever it or the destructors report fails the run.
[[noreturn]] void Exit(int status)
{
    std::fflush(out);
    std::fflush(err);
    RemoveTemporaryFolder();
    if (kSanitized)
        std::exit(status);
    std::_Exit(status);
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(err, "vistrel-script: %s\n", what.c_str());
    Exit(2);
}

void Line(const std::string& text)
{
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

int RunRegistration(const std::string& library, bool reg)
{
    std::string why;
    void* handle = vistrel::LoadControlLibrary(library, &why);
    if (!handle)
        Fail("cannot load " + library + ": " + why);
    const char* name = reg ? "DllRegisterServer" : "DllUnregisterServer";
    auto entry = reinterpret_cast<vistrel::DllRegisterServerFn>(vistrel::LibrarySymbol(handle, name));
    if (!entry)
        Fail(std::string(name) + " not found in " + library);
    const HRESULT hr = entry();
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    Line(text);
    return SUCCEEDED(hr) ? 0 : 1;
}

// The answer of a message box: OK, or Yes where there is one; the text is printed first.
int AnswerMessageBox(const vistrel::MessageBoxRecord& box)
{
    Line("message: " + vistrel::script::EscapeNewlines(box.text));
    switch (box.type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case 2: // abort, retry, ignore
        return IDABORT;
    case 5: // retry, cancel
        return IDRETRY;
    default:
        return IDOK;
    }
}

const vistrel::DispEntry* EntryFor(const vistrel::DispatchTable* table, DISPID id, vistrel::DispKind kind)
{
    return table ? table->Find(id, kind) : nullptr;
}

// Runs one statement; false when it failed.
bool RunStatement(COleDispatchDriver& driver, const vistrel::DispatchTable* table, const vistrel::script::Statement& s)
{
    using vistrel::DispKind;
    using Kind = vistrel::script::Statement::Kind;
    try {
        const DISPID id = driver.GetDispId(s.name);
        VARIANT result;
        if (s.kind == Kind::put) {
            driver.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, {}, s.args, s.name);
        } else if (s.kind == Kind::call) {
            const vistrel::DispEntry* e = EntryFor(table, id, DispKind::method);
            result = driver.InvokeHelper(id, DISPATCH_METHOD, e ? e->result : VT_EMPTY, {}, s.args, s.name);
            if (!e)
                result = VARIANT();
        } else {
            const vistrel::DispEntry* e = EntryFor(table, id, DispKind::propget);
            if (!e)
                e = EntryFor(table, id, DispKind::method);
            result = driver.InvokeHelper(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, e ? e->result : VT_EMPTY, {}, {},
                                         s.name);
        }
        Line(vistrel::script::FormatResult(result));
        return true;
    } catch (const vistrel::DispatchError& e) {
        Line(std::string("error: ") + e.what());
        return false;
    }
}

// Whether the script has a line to run (a line that does not parse counts: it reports an error).
bool HasStatements(const std::string& text)
{
    for (const std::string& line : vistrel::SplitLines(text)) {
        vistrel::script::Statement statement;
        std::string error;
        if (!vistrel::script::ParseLine(line, &statement, &error) ||
            statement.kind != vistrel::script::Statement::Kind::none)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A run reads a drawing and draws it once, filling its heap front to back: on huge pages that
    // takes a fault every 2 MiB rather than every 4 KiB.
    vistrel::BackHeapWithHugePages();
    // Always headless, whatever DISPLAY and VISTREL_BACKEND say.
    setenv("VISTREL_BACKEND", "headless", 1);
    // A file size limit fails the write instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    ClaimStandardStreams();
    ClaimTemporaryFolder();
    RemoveTemporaryFolderOnSignals();

    std::string library, script, registerLib;
    bool list = false, unregister = false, haveRegister = false;
    int width = 810, height = 480;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--library")
            library = value();
        else if (a == "--size") {
            const std::string v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 32767 || h > 32767)
                Fail("bad size " + v + " (WxH expected)");
            width = w;
            height = h;
        } else if (a == "--list")
            list = true;
        else if (a == "--register" || a == "--unregister") {
            registerLib = value();
            haveRegister = true;
            unregister = a == "--unregister";
        } else if (a.size() > 1 && a[0] == '-')
            Fail("unknown option " + a);
        else if (script.empty())
            script = a;
        else
            Fail("more than one script given");
    }
    // A library named on the command line is taken from the current folder, as the one who named it
    // meant; the loader is given it absolute (a relative path is refused wherever else it comes from).
    for (std::string* path : {&library, &registerLib})
        if (!path->empty() && (*path)[0] != '/') {
            std::error_code failed;
            const std::filesystem::path absolute = std::filesystem::absolute(*path, failed);
            if (!failed)
                *path = absolute.string();
        }
    if (haveRegister) {
        const int registered = RunRegistration(registerLib, !unregister);
        RemoveTemporaryFolder();
        return registered;
    }

    // The script first: an unreadable one fails before any control is made.
    std::string text;
    if (!list) {
        std::stringstream buffer;
        if (script.empty() || script == "-") {
            buffer << std::cin.rdbuf();
        } else {
            std::ifstream in(script, std::ios::binary);
            if (!in)
                Fail("cannot read " + script);
            buffer << in.rdbuf();
            if (in.bad())
                Fail("cannot read " + script);
        }
        text = buffer.str();
    }
    // The drawing layer starts now, and stays started for the run, so that fontconfig is loaded
    // while the control's library loads. A run with nothing to do draws no text, and its start
    // loads no fonts (the frame's layout takes the dialog font's measure kept from an earlier run).
    if (!HasStatements(text))
        vistrel::Gdiplus::SetFontPreparationAhead(false);
    uintptr_t drawing = 0;
    const vistrel::Gdiplus::GdiplusStartupInput drawingInput;
    vistrel::Gdiplus::GdiplusStartup(&drawing, &drawingInput, nullptr);

    vistrel::HeadlessBackend& backend = vistrel::HeadlessBackend::Install();
    backend.onMessageBox = AnswerMessageBox;

    // The container's window and the control sited in it.
    CWnd container;
    if (!container.CreateEx(0, nullptr, "vistrel-script", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height),
                            nullptr, 0))
        Fail("cannot create the container window");
    vistrel::ControlSite site;
    std::string why;
    if (!site.Create(vistrel::GuidToString(vistrel::ids::CLSID_Vistrel), library, &why))
        Fail("control not created: " + why);
    if (site.Persist())
        site.Persist()->InitNew();
    site.Object()->SetExtent(SIZE{width, height});
    if (!site.Activate(&container, CRect(0, 0, width, height), &why))
        Fail("control not created: " + why);
    vistrel::PumpMessages();

    site.Dispatch()->AddRef();
    COleDispatchDriver driver(site.Dispatch());
    const vistrel::DispatchTable* table = nullptr;
    site.Dispatch()->GetTypeInfo(&table);

    int status = 0;
    if (list) {
        if (table)
            for (const vistrel::DispEntry& e : table->Entries())
                Line(std::to_string(e.dispid) + "\t" + e.name + "\t" + vistrel::DispKindName(e.kind) + "\t" +
                     e.Signature());
    } else {
        for (const std::string& line : vistrel::SplitLines(text)) {
            vistrel::script::Statement statement;
            std::string error;
            if (!vistrel::script::ParseLine(line, &statement, &error)) {
                Line("error: syntax: " + error);
                status = 1;
                continue;
            }
            if (statement.kind == vistrel::script::Statement::Kind::none)
                continue;
            if (!RunStatement(driver, table, statement))
                status = 1;
            vistrel::PumpMessages();
        }
    }

    driver.ReleaseDispatch();
    site.Destroy();
    container.DestroyWindow();
    vistrel::PumpMessages();
    Exit(status);
}
