#include "editor/control_module.h"

#include "editor/vistrel_ctrl.h"
#include "platform/base/named_objects.h"
#include "platform/base/number_text.h"
#include "platform/com/registry.h"
#include "platform/gfx/gdiplus.h"
#include "platform/net/socket_init.h"
#include "platform/win/dialog_template.h"
#include "platform/win/printing.h"
#include "platform/win/resources.h"
#include "platform/win/toolbar.h" // AfxLoadString
#include "sdk/vistrel_ids.h"

#include <cstring>
#include <vector>

CComModuleState& VistrelModuleState()
{
    static CComModuleState state(reinterpret_cast<const void*>(&VistrelModuleState));
    return state;
}

namespace {

const vistrel::StringResource kControlStrings[] = {
    {IDS_VISTREL, "Vistrel Control"},
    {IDS_VISTREL_PPG, "Vistrel Property Page"},
    {IDS_VISTREL_PPG_CAPTION, "General"},
    {IDS_SOCKETS_INIT_FAILED, "Unable to start the network layer."},
};

// The toolbox picture is compiled into the control library.
const vistrel::BitmapResource kControlBitmaps[] = {
    {IDB_VISTREL, "vistrel_toolbox"},
};

const DialogTemplate kPropPageDialog = {
    IDD_PROPPAGE_VISTREL,
    "General",
    WS_CHILD,
    0,
    0,
    250,
    62,
    "MS Sans Serif",
    8,
    {{"STATIC", "There are no properties to set here.", -1, 0, 7, 25, 236, 8}},
};

CString LoadText(UINT id)
{
    RegisterControlResources();
    CString s;
    AfxLoadString(id, s);
    return s;
}

} // namespace

void RegisterControlResources()
{
    static const bool done = [] {
        vistrel::RegisterStringTable(kControlStrings);
        vistrel::RegisterBitmapResources(kControlBitmaps);
        vistrel::RegisterDialogTemplate(&kPropPageDialog);
        return true;
    }();
    (void)done;
}

// ---------------------------------------------------------------------------------------------
// The application object

CControlModuleApp::CControlModuleApp() : COleControlModule(VistrelModuleState()) {}

CControlModuleApp::~CControlModuleApp()
{
    if (m_initState > 0)
        ExitInstance();
}

CControlModuleApp& ControlModuleApp()
{
    static CControlModuleApp app;
    return app;
}

BOOL CControlModuleApp::InitInstance()
{
    RegisterControlResources();
    const BOOL base = COleControlModule::InitInstance();
    if (!AfxSocketInit()) {
        AfxMessageBox(LoadText(IDS_SOCKETS_INIT_FAILED), MB_OK);
        return FALSE;
    }
    return base;
}

int CControlModuleApp::ExitInstance()
{
    return COleControlModule::ExitInstance();
}

void CControlModuleApp::PrintSetup()
{
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}

// ---------------------------------------------------------------------------------------------
// The drawing layer's start-up guard

CGdiplusStartupGuard& GdiplusGuard()
{
    static CGdiplusStartupGuard guard;
    return guard;
}

void CGdiplusStartupGuard::AddInstance()
{
    // The first control of the module claims the process's start-up by the mapping name.
    if (!m_bStarted) {
        const std::string name = vistrel::FormatC("GDIPlusInitID=%x", unsigned(GetCurrentProcessId()));
        HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, 4, name.c_str());
        if (h) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) {
                // Another module started it and keeps it running.
                CloseHandle(h);
            } else {
                m_hMap = h;
                m_bStarted = true;
                Gdiplus::GdiplusStartupInput input;
                input.GdiplusVersion = m_input.GdiplusVersion;
                input.DebugEventCallback = m_input.DebugEventCallback;
                input.SuppressBackgroundThread = m_input.SuppressBackgroundThread;
                input.SuppressExternalCodecs = m_input.SuppressExternalCodecs;
                Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
            }
        }
    }
    // One more live control.
    ++m_nInstances;
}

void CGdiplusStartupGuard::RemoveInstance()
{
    --m_nInstances;
    if (m_bStarted && m_nInstances == 0) {
        Gdiplus::GdiplusShutdown(m_token);
        CloseHandle(m_hMap);
        m_hMap = nullptr;
        m_bStarted = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Component categories and encoders

HRESULT CreateComponentCategory(const CATID& catid, const char* description)
{
    ICatRegister* manager = nullptr;
    HRESULT hr = CoCreateCategoryManager(IID_ICatRegister, reinterpret_cast<void**>(&manager));
    if (FAILED(hr))
        return hr;
    CATEGORYINFO info;
    info.catid = catid;
    info.lcid = 0x0409;
    // At most 127 characters, always terminated.
    const size_t n = description ? strnlen(description, 127) : 0;
    if (n)
        std::memcpy(info.szDescription, description, n);
    info.szDescription[n] = '\0';
    hr = manager->RegisterCategories(1, &info);
    manager->Release();
    return hr;
}

HRESULT RegisterClassInCategory(REFCLSID clsid, const CATID& catid)
{
    ICatRegister* manager = nullptr;
    HRESULT hr = CoCreateCategoryManager(IID_ICatRegister, reinterpret_cast<void**>(&manager));
    if (SUCCEEDED(hr)) {
        const CATID list[1] = {catid};
        hr = manager->RegisterClassImplCategories(clsid, 1, list);
        manager->Release();
    }
    return hr;
}

HRESULT UnregisterClassInCategory(REFCLSID clsid, const CATID& catid)
{
    ICatRegister* manager = nullptr;
    HRESULT hr = CoCreateCategoryManager(IID_ICatRegister, reinterpret_cast<void**>(&manager));
    if (SUCCEEDED(hr)) {
        const CATID list[1] = {catid};
        hr = manager->UnRegisterClassImplCategories(clsid, 1, list);
        manager->Release();
    }
    return hr;
}

// ---------------------------------------------------------------------------------------------
// The property page

namespace {

class CVistrelPropPageFactory : public COleObjectFactory {
public:
    CVistrelPropPageFactory()
        : COleObjectFactory(VistrelModuleState(), vistrel::ids::CLSID_VistrelPropPage, nullptr,
                            vistrel::ids::ProgID_VistrelPropPage)
    {
    }
    BOOL UpdateRegistry(BOOL bRegister) override
    {
        if (bRegister)
            return AfxOleRegisterPropertyPageClass(m_module.LibraryPath(), m_clsid, m_progId,
                                                   LoadText(IDS_VISTREL_PPG).str());
        return AfxOleUnregisterClass(m_clsid, m_progId);
    }
};

CVistrelPropPageFactory propPageFactory;

} // namespace

CVistrelPropPage::CVistrelPropPage() : COlePropertyPage(IDD_PROPPAGE_VISTREL, IDS_VISTREL_PPG_CAPTION)
{
    RegisterControlResources();
}

void CVistrelPropPage::DoDataExchange(CDataExchange* pDX)
{
    // The class library's post-processing only: the page shows and changes nothing.
    COlePropertyPage::DoDataExchange(pDX);
}

// ---------------------------------------------------------------------------------------------
// The entry points

namespace {

// Every entry point first initialises the module; a failed start-up fails them all.
bool ModuleReady()
{
    return ControlModuleApp().EnsureInitialized();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    if (!ModuleReady())
        return E_FAIL;
    const std::string library = VistrelModuleState().LibraryPath();
    // The type library.
    if (!AfxOleRegisterTypeLib(vistrel::ids::LIBID_VISTRELLib, "VISTRELLib", vistrel::ids::VISTRELLib_Major,
                               vistrel::ids::VISTRELLib_Minor, library))
        return SELFREG_E_TYPELIB;
    // Every class factory of the module.
    if (!COleObjectFactory::UpdateRegistryAll(VistrelModuleState(), TRUE))
        return SELFREG_E_CLASS;
    // and 4. Safe for initialising from persistent data.
    HRESULT hr =
        CreateComponentCategory(CATID_SafeForInitializing, "Controls safely initializable from persistent data!");
    if (FAILED(hr))
        return hr;
    hr = RegisterClassInCategory(vistrel::ids::CLSID_Vistrel, CATID_SafeForInitializing);
    if (FAILED(hr))
        return hr;
    // The category for controls safe for scripting is created ...
    hr = CreateComponentCategory(CATID_SafeForScripting, "Controls safely scriptable!");
    if (FAILED(hr))
        return hr;
    // ... but the control is not marked: its methods read, write and upload any file they are
    // given, so an untrusted page must not drive it unprompted.
    // Registered.
    return S_OK;
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    if (!ModuleReady())
        return E_FAIL;
    // The type library.
    if (!AfxOleUnregisterTypeLib(vistrel::ids::LIBID_VISTRELLib, vistrel::ids::VISTRELLib_Major,
                                 vistrel::ids::VISTRELLib_Minor))
        return SELFREG_E_TYPELIB;
    // Every class factory's entries.
    if (!COleObjectFactory::UpdateRegistryAll(VistrelModuleState(), FALSE))
        return SELFREG_E_CLASS;
    // Safe for initialising.
    const HRESULT hr = UnregisterClassInCategory(vistrel::ids::CLSID_Vistrel, CATID_SafeForInitializing);
    if (FAILED(hr))
        return hr;
    // Safe for scripting, wherever the mark came from; the result is not looked at.
    UnregisterClassInCategory(vistrel::ids::CLSID_Vistrel, CATID_SafeForScripting);
    // Unregistered.
    return S_OK;
}

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (ppv)
        *ppv = nullptr;
    if (!ModuleReady())
        return E_FAIL;
    return AfxDllGetClassObject(VistrelModuleState(), rclsid, riid, ppv);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    if (!ModuleReady())
        return S_FALSE;
    return AfxDllCanUnloadNow(VistrelModuleState());
}

} // extern "C"
