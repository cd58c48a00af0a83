// A headless process loads no display library: the GTK backend is a module loaded only when a
// display is asked for, so that the harness and export runs do without GTK, GDK and the X input
// libraries (the X libraries cairo itself links may stay). Nor, without a transfer, does it load
// libcurl or the libraries only libcurl brings: the network layer loads it at its first use.

#include "harness_support.h"

#include "platform/com/container.h"
#include "platform/com/dispatch_driver.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace harness_test;

namespace {

// Libraries that only the GTK backend needs (GTK and what GTK alone links).
const char* const kDisplayOnly[] = {
    "libgtk-3.so",       "libgdk-3.so",          "libgdk_pixbuf-2.0.so", "libXtst.so",        "libatk-1.0.so",
    "libatk-bridge-2.0", "libatspi.so",          "libepoxy.so",          "libXi.so",          "libXcomposite.so",
    "libXcursor.so",     "libXdamage.so",        "libXfixes.so",         "libXinerama.so",    "libXrandr.so",
    "libxkbcommon.so",   "libwayland-client.so", "libwayland-cursor.so", "libwayland-egl.so", "libcairo-gobject.so",
    "libdbus-1.so",
};

// libcurl and the libraries that only it links here (TLS, Kerberos, LDAP, SSH, HTTP/2, RTMP, PSL).
const char* const kNetworkOnly[] = {
    "libcurl.so", "libssl.so",     "libgssapi_krb5.so", "libldap-2.5.so",
    "libssh2.so", "libnghttp2.so", "librtmp.so",        "libpsl.so",
};

// The libraries of the list named in text (a memory map, the loader's log), each once.
template <size_t N> std::set<std::string> LibrariesIn(const std::string& text, const char* const (&names)[N])
{
    std::set<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        for (const char* name : names)
            if (line.find(std::string("/") + name) != std::string::npos ||
                line.find(std::string("=") + name) != std::string::npos)
                found.insert(name);
    return found;
}

} // namespace

// The harness's own steps in this process: the control made through its library, a drawing opened
// and its page exported; then this process's memory map holds no display or network library.
TEST(HeadlessStart, ScriptRunInProcessMapsNoDisplayOrNetworkLibrary)
{
    vistrel::HeadlessBackend::Install();
    const fs::path png = fs::temp_directory_path() / ("vistrel-headless-" + std::to_string(getpid()) + ".png");
    {
        CWnd container;
        ASSERT_TRUE(container.CreateEx(0, nullptr, "container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 810, 480),
                                       nullptr, 0));
        vistrel::ControlSite site;
        std::string why;
        ASSERT_TRUE(site.Create(vistrel::GuidToString(vistrel::ids::CLSID_Vistrel), kLibrary, &why)) << why;
        if (site.Persist())
            site.Persist()->InitNew();
        site.Object()->SetExtent(SIZE{810, 480});
        ASSERT_TRUE(site.Activate(&container, CRect(0, 0, 810, 480), &why)) << why;
        vistrel::PumpMessages();
        site.Dispatch()->AddRef();
        COleDispatchDriver driver(site.Dispatch());
        const std::string sample = VISTREL_SOURCE_DIR "/scripts/demo/flowchart.xml";
        VARIANT opened = driver.InvokeHelper(driver.GetDispId("OpenDocument"), DISPATCH_METHOD, VT_BOOL, {},
                                             {VARIANT::String(sample)}, "OpenDocument");
        EXPECT_NE(opened.lVal, 0);
        VARIANT exported = driver.InvokeHelper(driver.GetDispId("ExportDocAsImage"), DISPATCH_METHOD, VT_BOOL, {},
                                               {VARIANT::Long(5), VARIANT::String(png.string())}, "ExportDocAsImage");
        EXPECT_NE(exported.lVal, 0);
        vistrel::PumpMessages();
        driver.ReleaseDispatch();
        site.Destroy();
        container.DestroyWindow();
        vistrel::PumpMessages();
    }
    EXPECT_TRUE(fs::exists(png));
    fs::remove(png);

    const std::string maps = test_files::ReadText("/proc/self/maps");
    ASSERT_NE(maps.find("libvistrel.so"), std::string::npos) << "the control library was not loaded";
    EXPECT_EQ(LibrariesIn(maps, kDisplayOnly), std::set<std::string>{});
    EXPECT_EQ(LibrariesIn(maps, kNetworkOnly), std::set<std::string>{});
}

// The harness program itself, asked for the GTK backend (it runs headless whatever it is asked): the
// loader's log of every library it loads names none that only the GTK backend needs.
TEST_F(HarnessTest, HarnessLoadsNoDisplayOrNetworkLibrary)
{
    const fs::path log = dir / "loader";
    const std::string sample = VISTREL_SOURCE_DIR "/scripts/demo/flowchart.xml";
    const Outcome r =
        Harness("--library " + kLibrary,
                "OpenDocument(\"" + sample + "\")\nExportDocAsImage(5, \"" + (dir / "p.png").string() + "\")\n",
                "LD_DEBUG=files LD_DEBUG_OUTPUT='" + log.string() + "'");
    EXPECT_EQ(r.out, "TRUE\nTRUE\n");
    // One log per process: the harness's is the one that loaded the control library. Others are not
    // its own (the sanitizer build's symbolizer, for one, links a libcurl of its own).
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("loader", 0) == 0) {
            const std::string log = test_files::ReadText(entry.path());
            if (log.find("libvistrel.so") != std::string::npos)
                loaded += log;
        }
    ASSERT_NE(loaded.find("libvistrel.so"), std::string::npos) << "no loader log";
    EXPECT_EQ(LibrariesIn(loaded, kDisplayOnly), std::set<std::string>{});
    EXPECT_EQ(LibrariesIn(loaded, kNetworkOnly), std::set<std::string>{});
}
