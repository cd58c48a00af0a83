#include "harness_support.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace harness_test;

TEST_F(HarnessTest, RegisterWritesEveryEntryAndUnregisterKeepsTheRest)
{
    std::ofstream(registry) << "[Unrelated]\nKey=1\nno equals sign here\n";
    Outcome r = Harness("--register " + kLibrary);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0x00000000\n");
    EXPECT_EQ(r.err, "");
    const std::string text = test_files::ReadText(registry);
    EXPECT_NE(text.find("[{0D00DB79-F2EF-4976-B5AF-75E00585D2D0}]\nProgID=VISTREL.VistrelCtrl.1\n"), std::string::npos);
    EXPECT_NE(text.find("MiscStatus=0x20191\n"), std::string::npos);
    EXPECT_NE(text.find("Library=" + fs::canonical(kLibrary).string() + "\n"), std::string::npos);
    EXPECT_NE(text.find("[{23F6F3DB-0A3D-4D53-A341-EDA9100A8563}]\nProgID=VISTREL.VistrelPropPage.1\n"),
              std::string::npos);
    EXPECT_NE(text.find("[TypeLib {5A14CD3B-F2F7-4162-AAF1-7AB2B8DFC371}]\nName=VISTRELLib\nVersion=1.0\n"),
              std::string::npos);
    // Safe for initialising only: the scripting category exists, the class is not in it.
    EXPECT_NE(text.find("Categories={7DD95802-9882-11CF-9FA9-00AA006C42C4}\n"), std::string::npos);
    EXPECT_NE(text.find("[Category {7DD95801-9882-11CF-9FA9-00AA006C42C4}]\n409=Controls safely scriptable!\n"),
              std::string::npos);

    r = Harness("--unregister " + kLibrary);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0x00000000\n");
    const std::string after = test_files::ReadText(registry);
    EXPECT_EQ(after.find("0D00DB79"), std::string::npos);
    EXPECT_EQ(after.find("23F6F3DB"), std::string::npos);
    EXPECT_EQ(after.find("TypeLib"), std::string::npos);
    EXPECT_EQ(after.find("[Unrelated]\nKey=1\nno equals sign here\n"), 0u);
}

TEST_F(HarnessTest, RegistryThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    std::string old = "[Unrelated]\n";
    for (int i = 0; i < 200; ++i)
        old += "Key" + std::to_string(i) + "=some value\n";
    std::ofstream(registry) << old;
    // No file may grow beyond one block: the new registry text, larger than that, cannot be written.
    const Outcome r = Harness("--register " + kLibrary, "", "ulimit -f 1;");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0x80040200\n");
    EXPECT_EQ(test_files::ReadText(registry), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4); // + stdin, stdout, stderr
}

TEST_F(HarnessTest, PropertiesThroughTheRegistryHeadless)
{
    ASSERT_EQ(Harness("--register " + kLibrary).status, 0);
    const Outcome r = Harness("", "bShowGrid\n"
                                  "BSHOWGRID = FALSE\n"
                                  "bShowGrid\n"
                                  "nLeftMargin = 2.5\n"
                                  "nLeftMargin\n"
                                  "clrPaper = 0x80000005\n"
                                  "clrPaper\n"
                                  "nTopMargin = \"x\"\n"
                                  "  # only a comment\n"
                                  "\n"
                                  "NoSuch\n"
                                  "bShowGrid = \n");
    EXPECT_EQ(r.out, "TRUE\n"
                     "void\n"
                     "FALSE\n"
                     "void\n"
                     "2\n"
                     "void\n"
                     "2147483653\n"
                     "error: type mismatch in parameter 1\n"
                     "error: unknown member NoSuch\n"
                     "error: syntax: expected a value\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Harness("", "nTopMargin\n").status, 0);
}

TEST_F(HarnessTest, ListPrintsTheTableInOrder)
{
    const Outcome r = Harness("--library " + kLibrary + " --list");
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string first, second, line;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "1\tbShowToolBar\tpropget\tBOOL()");
    EXPECT_EQ(second, "1\tbShowToolBar\tpropput\tvoid(BOOL value)");
    int n = 2;
    while (std::getline(lines, line))
        ++n;
    EXPECT_EQ(n, 24 + 167); // twelve properties with a get and a put each, then the methods
    EXPECT_NE(r.out.find("12\tclrTemplateBk\tpropput\tvoid(OLE_COLOR value)\n"), std::string::npos);
}

// An undefined dialog number is the message box, and nothing else.
TEST_F(HarnessTest, AnUndefinedDialogNumberShowsTheMessageOnly)
{
    const Outcome r = Harness("--library " + kLibrary, "ShowDialog(9)\nGetSelObjectID\n");
    EXPECT_EQ(r.out, "message: The dialog type hasn't defined!\nvoid\n-1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Both About methods open the About box; with nobody to answer it ends as cancelled.
TEST_F(HarnessTest, TheAboutMethodsOpenTheAboutBox)
{
    const Outcome r = Harness("--library " + kLibrary, "AboutDlg\nAboutBox\nGetSelObjectID\n");
    EXPECT_EQ(r.out, "void\nvoid\n-1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The Fill and Shadow dialog and the Shadow dialog open; with nobody to answer them they end as
// cancelled and change nothing.
TEST_F(HarnessTest, FillDlgAndShowDialog6RunTheirDialogs)
{
    const Outcome r = Harness("--library " + kLibrary, "FillDlg\nShowDialog(6)\nGetSelObjectID\n");
    EXPECT_EQ(r.out, "void\nvoid\n-1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Page Setup opens from both of its methods; with nobody to answer, the dialog is cancelled and
// the call returns at once.
TEST_F(HarnessTest, PageSetupMethodsReturnWhenTheDialogIsLeftUnanswered)
{
    const Outcome r = Harness("--library " + kLibrary, "PageSetupDlg\nShowDialog(4)\n");
    EXPECT_EQ(r.out, "void\nvoid\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The Line dialog opens from both entries; without an answer it is cancelled at once, and the
// script goes on.
TEST_F(HarnessTest, LineDialogWithoutAnAnswerIsCancelledAtOnce)
{
    const Outcome r = Harness("--library " + kLibrary, "ShowDialog(5)\nLineDlg\nGetSelObjectID\n");
    EXPECT_EQ(r.out, "void\nvoid\n-1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The arrange methods reach the view's commands and answer as void methods do, also with nothing
// selected.
TEST_F(HarnessTest, ArrangeMethodsRunTheirCommands)
{
    const std::vector<std::string> methods = {
        "Group",   "UnGroup",   "SendToTopLayer", "SendToBottomLayer", "SendToHigherLayer", "SendToLowerLayer",
        "NudgeUp", "NudgeDown", "NudgeLeft",      "NudgeRight",        "AdjustPosVCenter",  "AdjustPosHCenter",
    };
    std::string script, expected;
    for (const std::string& call : methods) {
        script += call + "\n";
        expected += "void\n";
    }
    const Outcome r = Harness("--library " + kLibrary, script);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The automation tool methods reach the view's tool commands and answer as void methods do.
TEST_F(HarnessTest, ToolMethodsArmTheirTools)
{
    const std::string script = "SetAddRectangleState\nSetAddEllipseState\nSetAddLineState\nSetAddArcState\n"
                               "SetAddBezierState\nSetAddConnectLineState\nSetAddConnectDotState\n"
                               "SetAddTextState\nSetStateNone\n";
    const Outcome r = Harness("--library " + kLibrary, script);
    std::string expected;
    for (int i = 0; i < 9; ++i)
        expected += "void\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The page of a small drawing, exported as a PNG through the harness.
TEST_F(HarnessTest, DrawingIsOpenedAndItsPageExported)
{
    const fs::path png = dir / "page.png";
    const std::string sample = std::string(VISTREL_SOURCE_DIR) + "/scripts/demo/flowchart.xml";
    const Outcome r =
        Harness("--library " + kLibrary, "OpenDocument(\"" + sample + "\")\nExportDocAsImage(5, \"" + png.string() +
                                             "\")\nExportDocAsImage(6, \"" + png.string() + "6\")\n");
    EXPECT_EQ(r.out, "TRUE\nTRUE\nFALSE\n");
    EXPECT_EQ(r.status, 0);
    const std::string bytes = test_files::ReadText(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(fs::exists(png.string() + "6"));
}

// The built-in libraries through the harness; without Config.xml in the system folder the control
// says so once, as it starts.
TEST_F(HarnessTest, BuiltInLibrariesAndAMissingConfig)
{
    const std::string script =
        "LoadTemplate(\"3007\", \"Blocks\")\nLoadTemplate(\"3007\", \"Blocks\")\nUnloadTemplate(241)\n";
    Outcome r = Harness("--library " + kLibrary, script);
    EXPECT_EQ(r.out, "1\n0\nvoid\n");
    EXPECT_EQ(r.status, 0);
    const fs::path empty = dir / "system";
    fs::create_directories(empty);
    r = Harness("--library " + kLibrary, script, "VISTREL_SYSTEM_DIR='" + empty.string() + "'");
    EXPECT_EQ(r.out, "message: file: not found\n1\n0\nvoid\n");
    EXPECT_EQ(r.status, 0);
}

// What the control writes on the way (here the copy of the drawing that SaveWebFile uploads) goes
// under TMPDIR and is gone when the harness ends, whether the script failed or the harness did.
TEST_F(HarnessTest, NothingIsLeftInTheTemporaryFolderAtTheEnd)
{
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    const std::string prefix = "TMPDIR='" + tmp.string() + "'";
    const std::string script = "SaveWebFile(\"http://127.0.0.1:9/up\", 0)\nNoSuchName\n";
    Outcome r = Harness("--library " + kLibrary, script, prefix);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FALSE\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::begin(fs::directory_iterator(tmp))->path();
    r = Harness("--library " + kLibrary + " --size 0x0", "", prefix);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(HarnessTest, HarnessFailuresSayWhyAndExitTwo)
{
    Outcome r = Harness("", "bShowGrid\n"); // nothing registered
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("vistrel-script: control not created: registry: ", 0), 0u) << r.err;
    r = Harness("'" + (dir / "missing.txt").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vistrel-script: cannot read ", 0), 0u) << r.err;
    r = Harness("--register /no/such/lib.so");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vistrel-script: cannot load /no/such/lib.so", 0), 0u) << r.err;
}

TEST_F(HarnessTest, ScriptAgainstAStandInCoversTheLanguage)
{
    const std::string script = "# every literal\n"
                               "Add(2, 3)\n"
                               "Add(-0x10, +7)\n"
                               "add(0xFFFFFFFF,1)\n"
                               "Half(3)\n"
                               "Half(-2.5)\n"
                               "Half(1e-7)\n"
                               "Echo(\"a \\\"q\\\" \\\\ b\")\n"
                               "Echo(\"# not a comment\")   # a comment\n"
                               "Not(TRUE)\n"
                               "Not(FALSE)\n"
                               "Not(5)\n"
                               "Narrow(2.5)\n"
                               "Tint(0x80000005)\n"
                               "Nothing\n"
                               "Nothing()\n"
                               "Count = 7\n"
                               "   count\n"
                               "Lines(\"x\", \"y\")\n"
                               "\n"
                               "    # indented comment\n"
                               "Add(1)\n"
                               "Add(1, \"z\")\n"
                               "Narrow(40000)\n"
                               "Missing(1)\n"
                               "Throw\n"
                               "Ask(\"Really?\")\n"
                               "Add(1,\n"
                               "Echo(\"open\n"
                               "Add(1 2)\n"
                               "Echo(\"\\t\")\n"
                               "Add(99999999999, 1)\n"
                               "Count = \n"
                               "3 = Count\n"
                               "Not(maybe)\n";
    const Outcome r = Harness("--library " STAND_IN_LIBRARY, script);
    const std::string expected = "5\n"
                                 "-9\n"
                                 "0\n"
                                 "1.5\n"
                                 "-1.25\n"
                                 "5e-08\n"
                                 "\"a \\\"q\\\" \\\\ b\"\n"
                                 "\"# not a comment\"\n"
                                 "FALSE\n"
                                 "TRUE\n"
                                 "FALSE\n"
                                 "2\n"
                                 "2147483653\n"
                                 "void\n"
                                 "void\n"
                                 "void\n"
                                 "7\n"
                                 "\"x\\ny\"\n"
                                 "error: bad parameter count\n"
                                 "error: type mismatch in parameter 2\n"
                                 "error: type mismatch in parameter 1\n"
                                 "error: unknown member Missing\n"
                                 "error: exception: it broke \"here\"\n"
                                 "message: Really?\\n(yes or no)\n"
                                 "TRUE\n"
                                 "error: syntax: expected a value\n"
                                 "error: syntax: unterminated string\n"
                                 "error: syntax: expected ',' or ')'\n"
                                 "error: syntax: unknown escape \\t\n"
                                 "error: syntax: integer out of range\n"
                                 "error: syntax: expected a value\n"
                                 "error: syntax: expected a name\n"
                                 "error: syntax: unknown literal maybe\n";
    std::istringstream got(r.out), want(expected);
    std::string g, w;
    int line = 0;
    while (std::getline(want, w)) {
        ++line;
        ASSERT_TRUE(std::getline(got, g)) << "missing line " << line << ": " << w;
        EXPECT_EQ(g, w) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, g)) << "extra line: " << g;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

TEST_F(HarnessTest, MessageLineComesBeforeTheStatementsOwnAndYesIsTheAnswer)
{
    const Outcome r = Harness("--library " STAND_IN_LIBRARY, "Ask(\"Save?\")\nCount = 1\n");
    EXPECT_EQ(r.out, "message: Save?\\n(yes or no)\nTRUE\nvoid\n");
    EXPECT_EQ(r.status, 0);
}

// What the control prints on standard error reaches the harness's, after the lines printed before it;
// standard output stays the harness's alone.
TEST_F(HarnessTest, TheControlsStandardErrorIsKept)
{
    const Outcome r = Harness("--library " STAND_IN_LIBRARY, "Complain(\"first\")\nAdd(1, 2)\nComplain(\"second\")\n");
    EXPECT_EQ(r.out, "void\n3\nvoid\n");
    EXPECT_EQ(r.err, "first\nsecond\n");
    EXPECT_EQ(r.status, 0);
}

// In a sanitizer build the harness ends normally, so that the leak check runs and its report fails
// the run.
TEST_F(HarnessTest, MemoryTheControlLosesFailsASanitizerRun)
{
#if defined(__SANITIZE_ADDRESS__)
    const bool sanitized = true;
#elif defined(__has_feature)
    const bool sanitized = __has_feature(address_sanitizer);
#else
    const bool sanitized = false;
#endif
    if (!sanitized)
        GTEST_SKIP() << "only a sanitizer build checks for leaks";
    const Outcome r = Harness("--library " STAND_IN_LIBRARY, "Lose\n");
    EXPECT_EQ(r.out, "void\n");
    EXPECT_NE(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
    EXPECT_NE(r.status, 0);
    // Without the loss the same run is clean.
    const Outcome clean = Harness("--library " STAND_IN_LIBRARY, "Add(1, 2)\n");
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.status, 0);
}

TEST(ControlLibrary, ExportsExactlyTheFourEntryPoints)
{
    FILE* p = popen(("nm -D --defined-only '" + kLibrary + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> names;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        fields >> address >> kind >> name;
        // Version nodes of the linker are not symbols of the library.
        if (kind != "A" && !name.empty())
            names.push_back(name);
    }
    ASSERT_EQ(pclose(p), 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                               "DllUnregisterServer"}));
}

// A registry whose library is named relative to the current folder is refused, as a bare name is,
// wherever the container runs; a registry file refused as a whole says why, not only that the class
// has no entry. A library named on the command line is the one the person meant, from their folder.
TEST_F(HarnessTest, RelativeLibrariesAndRefusedRegistriesSayWhy)
{
    fs::copy_file(kLibrary, dir / "libvistrel.so");
    const std::string entry = "[{0D00DB79-F2EF-4976-B5AF-75E00585D2D0}]\nProgID=VISTREL.VistrelCtrl.1\nLibrary=";
    const std::string cd = "cd '" + dir.string() + "' &&";
    for (const char* relative : {"./libvistrel.so", "libvistrel.so", "sub/../libvistrel.so"}) {
        SCOPED_TRACE(relative);
        std::ofstream(registry) << entry << relative << "\n";
        const Outcome r = Harness("", "bShowGrid\n", cd);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("vistrel-script: control not created: load library: ") + relative +
                             ": not an absolute path\n");
    }
    std::ofstream(registry) << entry << (dir / "libvistrel.so").string() << "\n";
    fs::permissions(registry, fs::perms(0666));
    Outcome r = Harness("", "bShowGrid\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vistrel-script: control not created: registry: no entry for "
                          "{0D00DB79-F2EF-4976-B5AF-75E00585D2D0} in " +
                              registry.string() + "; " + registry.string() + " refused: writable by others\n",
                          0),
              0u)
        << r.err;
    fs::permissions(registry, fs::perms(0644));
    r = Harness("", "bShowGrid\n", cd);
    EXPECT_EQ(r.out, "TRUE\n") << r.err;
    // From the command line, relative to the current folder.
    r = Harness("--library libvistrel.so", "bShowGrid\n", cd);
    EXPECT_EQ(r.out, "TRUE\n") << r.err;
    EXPECT_EQ(r.status, 0);
}

// Ended from outside by a signal, the harness removes its temporary folder, with whatever the
// libraries left in it, and ends as that signal ends a program.
TEST_F(HarnessTest, ItsTemporaryFolderGoesWhenASignalEndsIt)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path tmp = dir / ("tmp-" + std::to_string(signal));
        fs::create_directories(tmp);
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // The harness reads its script to the end first: it waits on the pipe until signalled.
            dup2(input[0], 0);
            close(input[0]);
            close(input[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            for (const int s : {SIGTERM, SIGINT, SIGHUP})
                ::signal(s, SIG_DFL);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("VISTREL_REGISTRY", registry.c_str(), 1);
            execl(kHarness.c_str(), kHarness.c_str(), "--library", kLibrary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        ASSERT_GT(pid, 0);
        // Its private folder, once made, with what a library would keep there.
        fs::path folder;
        for (int i = 0; i < 1000 && folder.empty(); ++i) {
            for (const auto& e : fs::directory_iterator(tmp))
                folder = e.path();
            if (folder.empty())
                usleep(10000);
        }
        ASSERT_FALSE(folder.empty());
        fs::create_directories(folder / "scratch" / "deeper");
        std::ofstream(folder / "scratch" / "deeper" / "file") << std::string(100000, 'x');
        std::ofstream(folder / "top.tmp") << "x";
        for (int i = 0; i < 300; ++i)
            std::ofstream(folder / "scratch" / ("f" + std::to_string(i))) << i;
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(input[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_TRUE(fs::is_empty(tmp));
    }
}

// Under a limit on address space a little above the heap's usual room (1 GiB), the harness reserves
// less and runs: it opens a drawing and exports it, which starts the drawing layer's threads.
TEST_F(HarnessTest, RunsUnderALimitOnAddressSpaceJustAboveItsHeapRoom)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under such a limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under such a limit";
#endif
#endif
    const std::string sample = std::string(VISTREL_SOURCE_DIR) + "/scripts/demo/flowchart.xml";
    const fs::path png = dir / "out.png";
    const std::string script = "OpenDocument(\"" + sample + "\")\nExportDocAsImage(5, \"" + png.string() + "\")\n";
    for (const char* limit : {"1080000", "1100000", "1140000", "1300000"}) {
        SCOPED_TRACE(limit);
        fs::remove(png);
        const Outcome r = Harness("--library " + kLibrary, script, std::string("ulimit -v ") + limit + ";");
        EXPECT_EQ(r.out, "TRUE\nTRUE\n") << r.err;
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(fs::exists(png));
    }
}
