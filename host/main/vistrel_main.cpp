// vistrel: the demo host program. Without arguments it shows its dialog with the drawing control and
// ends when the dialog closes.
//
//   vistrel                      runs the dialog
//   vistrel --screenshot FILE    shows the dialog, writes it as a PNG file once it and the control have
//                                painted, and closes it

#include "host/demo_app.h"
#include "host/demo_dlg.h"
#include "host/host_screenshot.h"
#include "platform/win/answer_hooks.h"
#include "platform/win/window_backend.h"
#include "resources/host_resources.h"
#include "sdk/vistrel_ids.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CDemoApp theApp;

[[noreturn]] void Finish(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // The control library stays loaded: the destructors of its static objects are skipped.
    std::_Exit(status);
}

[[noreturn]] void Usage(const std::string& why)
{
    std::fprintf(stderr, "vistrel: %s\nusage: vistrel [--screenshot FILE]\n", why.c_str());
    Finish(2);
}

} // namespace

int main(int argc, char** argv)
{
    // A file size limit fails the write instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot") {
            if (i + 1 >= argc || !*argv[i + 1])
                Usage("--screenshot needs a file");
            screenshot = argv[++i];
        } else {
            Usage("unknown argument " + a);
        }
    }
    const vistrel::host::HostSettings settings = vistrel::host::LoadHostSettings();
    vistrel::host::RegisterHostResources(settings.productName, vistrel::GuidToString(vistrel::ids::CLSID_Vistrel));

    int status = 0;
    if (!screenshot.empty()) {
        auto* hooks = dynamic_cast<vistrel::AnswerHooks*>(&vistrel::Backend());
        if (!hooks)
            Usage("the window backend takes no screenshots");
        status = 1;
        hooks->onDialog = [&](CDialog& dialog) {
            if (dialog.GetTemplateID() != vistrel::host::IDD_DEMO_DIALOG)
                return;
            std::string why;
            if (vistrel::host::WriteDialogScreenshot(dialog, screenshot, &why)) {
                std::printf("%s\n", screenshot.c_str());
                status = 0;
            } else {
                std::fprintf(stderr, "vistrel: no screenshot: %s\n", why.c_str());
            }
            dialog.EndDialog(IDCANCEL);
        };
    }
    theApp.InitInstance();
    Finish(status);
}
