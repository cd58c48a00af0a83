#pragma once
// What the host's tests share: a registry file of their own, written by the harness's --register of the
// built control library, the host's resources, a fresh headless backend, and a run of the main dialog
// with a body that drives it while it is up.

#include "host/demo_dlg.h"
#include "platform/com/com_base.h"
#include "platform/win/headless/headless_backend.h"
#include "resources/host_resources.h"
#include "sdk/vistrel_ids.h"
#include "support/doc_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace host_test {

inline std::string ClassId()
{
    return vistrel::GuidToString(vistrel::ids::CLSID_Vistrel);
}

inline std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

// Runs the harness with VISTREL_REGISTRY pointing at registry; its standard output.
inline std::string RunHarness(const std::string& registry, const std::string& arguments)
{
    const std::string out = registry + ".out";
    const std::string command = "VISTREL_REGISTRY=" + Quoted(registry) + " " + Quoted(SCRIPT_TOOL) + " " + arguments +
                                " >" + Quoted(out) + " 2>&1";
    (void)std::system(command.c_str());
    return doc_test::ReadText(out);
}

// The registry file of this test program, with the built control registered in it; VISTREL_REGISTRY
// names it from the first call on.
inline const std::string& TestRegistry()
{
    static const std::string path = [] {
        static doc_test::TempDir dir;
        const std::string file = dir.File("registry.ini");
        const std::string reply = RunHarness(file, "--register " + Quoted(CONTROL_LIBRARY));
        EXPECT_EQ(reply, "0x00000000\n") << "registering " << CONTROL_LIBRARY;
        setenv("VISTREL_REGISTRY", file.c_str(), 1);
        return file;
    }();
    return path;
}

inline void ClearHostSettings()
{
    for (const char* v :
         {"VISTREL_HOST_PRODUCT", "VISTREL_HOST_HOME_URL", "VISTREL_HOST_SAMPLE_URL", "VISTREL_HOST_UPLOAD_URL"})
        unsetenv(v);
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestRegistry();
        ClearHostSettings();
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        vistrel::host::RegisterHostResources("Vistrel", ClassId());
    }
    void TearDown() override
    {
        backend->Reset();
        ClearHostSettings();
        EXPECT_TRUE(vistrel::TopLevelWindows().empty());
    }

    // Runs a main dialog modally; body runs once it is initialised, then the dialog is ended unless
    // body ended it. Other dialogs go to onOther (cancelled when it is empty). The DoModal result.
    INT_PTR RunDialog(const std::function<void(CDemoDlg&)>& body, std::function<void(CDialog&)> onOther = {})
    {
        CDemoDlg dlg;
        backend->onDialog = [&](CDialog& d) {
            if (&d == &dlg) {
                body(dlg);
                if (dlg.IsModalLoopRunning())
                    dlg.EndDialog(IDOK);
            } else if (onOther) {
                onOther(d);
            }
        };
        const INT_PTR result = dlg.DoModal();
        backend->onDialog = nullptr;
        return result;
    }

    // The control's GetLineWidth of a shape (0 when there is no such shape).
    static float LineWidth(CDemoDlg& dlg, long id)
    {
        return dlg.Control()->InvokeHelper(57, DISPATCH_METHOD, VT_R4, {VT_I4}, {VARIANT::Long(int32_t(id))}).fltVal;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : backend->MessageBoxLog())
            texts.push_back(m.text);
        return texts;
    }

    vistrel::HeadlessBackend* backend = nullptr;
};

} // namespace host_test
