#pragma once
// The control library as a whole: its application object and start-up, self-registration with the
// component categories, the per-process guard that starts and stops the drawing layer for all
// controls of the module, the image-encoder lookup and the control's property page.

#include "common/image_encoders.h"
#include "platform/com/ole_control.h"

// String and dialog resources of the module.
constexpr UINT IDS_VISTREL = 131;
constexpr UINT IDS_VISTREL_PPG = 132;
constexpr UINT IDS_VISTREL_PPG_CAPTION = 133;
constexpr UINT IDD_PROPPAGE_VISTREL = 134;
constexpr UINT IDB_VISTREL = 135;
constexpr UINT IDS_SOCKETS_INIT_FAILED = 137;

// The module state of this library: its factories and lock count.
CComModuleState& VistrelModuleState();
// Registers the module's strings and dialogs (once).
void RegisterControlResources();

class CControlModuleApp : public COleControlModule {
public:
    CControlModuleApp();
    ~CControlModuleApp() override;
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The printer set-up dialog.
    void PrintSetup();
};

// The one application object of the module.
CControlModuleApp& ControlModuleApp();

// Starts the drawing layer with the module's first control and stops it with its last, unless
// another module of the process holds the named mapping.
struct CGdiplusStartupGuard {
    void* m_hMap = nullptr;
    bool m_bStarted = false;
    uintptr_t m_token = 0;
    struct {
        uint32_t GdiplusVersion = 1;
        void* DebugEventCallback = nullptr;
        int SuppressBackgroundThread = 0;
        int SuppressExternalCodecs = 0;
    } m_input;
    int32_t m_nInstances = 0;

    void AddInstance();
    void RemoveInstance();
};

// The module's guard record.
CGdiplusStartupGuard& GdiplusGuard();

HRESULT CreateComponentCategory(const CATID& catid, const char* description);
HRESULT RegisterClassInCategory(REFCLSID clsid, const CATID& catid);
HRESULT UnregisterClassInCategory(REFCLSID clsid, const CATID& catid);

// The four entry points, with C linkage.
extern "C" {
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
HRESULT DllCanUnloadNow();
}

class CVistrelPropPage : public COlePropertyPage {
public:
    CVistrelPropPage();
    void DoDataExchange(CDataExchange* pDX) override;
};
