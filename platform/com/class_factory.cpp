#include "platform/com/class_factory.h"

#include "platform/base/number_text.h"
#include "platform/com/registry.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

std::string CComModuleState::LibraryPath() const
{
    Dl_info info{};
    if (!m_anchor || !dladdr(m_anchor, &info) || !info.dli_fname)
        return {};
    // Absolute, so that the registry entry holds wherever the container runs.
    char* real = realpath(info.dli_fname, nullptr);
    std::string path = real ? real : info.dli_fname;
    free(real);
    return path;
}

COleObjectFactory::COleObjectFactory(CComModuleState& module, const CLSID& clsid, CRuntimeClass* runtimeClass,
                                     std::string progId)
    : m_module(module), m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_progId(std::move(progId))
{
    m_module.m_factories.push_back(this);
}

COleObjectFactory::~COleObjectFactory()
{
    std::erase(m_module.m_factories, this);
}

HRESULT COleObjectFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

IUnknown* COleObjectFactory::OnCreateObject()
{
    CObject* object = m_pRuntimeClass ? m_pRuntimeClass->CreateObject() : nullptr;
    // An object made by a factory names its own IUnknown: a class with several interfaces has one
    // IUnknown base per interface, so a cast could not choose.
    auto* counted = dynamic_cast<CComModuleObject*>(object);
    IUnknown* unknown = counted ? counted->GetControllingUnknown() : nullptr;
    if (!unknown) {
        delete object;
        return nullptr;
    }
    counted->AttachModule(&m_module);
    return unknown;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    try {
        object = OnCreateObject();
    } catch (...) {
        object = nullptr;
    }
    if (!object)
        return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL lock)
{
    if (lock)
        m_module.Lock();
    else
        m_module.Unlock();
    return S_OK;
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister)
{
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, m_progId);
    return AfxOleRegisterServerClass(m_clsid, m_progId, m_progId, m_module.LibraryPath());
}

BOOL COleObjectFactory::UpdateRegistryAll(CComModuleState& module, BOOL bRegister)
{
    for (COleObjectFactory* f : module.m_factories)
        if (!f->UpdateRegistry(bRegister))
            return FALSE;
    return TRUE;
}

HRESULT AfxDllGetClassObject(CComModuleState& module, REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (COleObjectFactory* f : module.m_factories)
        if (f->GetClassID() == clsid)
            return f->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow(CComModuleState& module)
{
    return module.LockCount() == 0 ? S_OK : S_FALSE;
}

namespace {

// The entries every registered class has: its ProgID, user type name and library.
void WriteClassBasics(vistrel::RegistryFile& f, const std::string& section, const std::string& progId,
                      const std::string& userTypeName, const std::string& library)
{
    f.Set(section, "ProgID", progId);
    f.Set(section, "UserType", userTypeName);
    f.Set(section, "Library", library);
}

} // namespace

BOOL AfxOleRegisterServerClass(REFCLSID clsid, const std::string& progId, const std::string& userTypeName,
                               const std::string& library)
{
    if (library.empty())
        return FALSE;
    return SUCCEEDED(vistrel::EditRegistry([&](vistrel::RegistryFile& f) {
        const std::string s = vistrel::ClassSection(clsid);
        WriteClassBasics(f, s, progId, userTypeName, library);
    }));
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, const std::string&)
{
    return SUCCEEDED(
        vistrel::EditRegistry([&](vistrel::RegistryFile& f) { f.RemoveSection(vistrel::ClassSection(clsid)); }));
}

BOOL AfxOleRegisterTypeLib(const GUID& libid, const std::string& name, WORD major, WORD minor,
                           const std::string& library)
{
    if (library.empty())
        return FALSE;
    return SUCCEEDED(vistrel::EditRegistry([&](vistrel::RegistryFile& f) {
        const std::string s = vistrel::TypeLibSection(libid);
        f.Set(s, "Name", name);
        f.Set(s, "Version", vistrel::FormatC("%u.%u", unsigned(major), unsigned(minor)));
        f.Set(s, "Library", library);
    }));
}

BOOL AfxOleUnregisterTypeLib(const GUID& libid, WORD major, WORD minor)
{
    return SUCCEEDED(vistrel::EditRegistry([&](vistrel::RegistryFile& f) {
        const std::string s = vistrel::TypeLibSection(libid);
        const std::string v = f.Get(s, "Version");
        if (v.empty() || v == vistrel::FormatC("%u.%u", unsigned(major), unsigned(minor)))
            f.RemoveSection(s);
    }));
}

BOOL AfxOleRegisterControlClass(const std::string& library, REFCLSID clsid, const std::string& progId,
                                const std::string& userTypeName, UINT toolboxBitmapId, DWORD regFlags, DWORD miscStatus,
                                const GUID& libid, WORD major, WORD minor)
{
    if (library.empty())
        return FALSE;
    return SUCCEEDED(vistrel::EditRegistry([&](vistrel::RegistryFile& f) {
        const std::string s = vistrel::ClassSection(clsid);
        WriteClassBasics(f, s, progId, userTypeName, library);
        f.Set(s, "TypeLib", vistrel::GuidToString(libid));
        f.Set(s, "Version", vistrel::FormatC("%u.%u", unsigned(major), unsigned(minor)));
        f.Set(s, "MiscStatus", vistrel::FormatC("0x%X", unsigned(miscStatus)));
        f.Set(s, "ToolboxBitmap", vistrel::FormatInt(toolboxBitmapId));
        f.Set(s, "Control", "1");
        if (regFlags & afxRegInsertable)
            f.Set(s, "Insertable", "1");
        f.Set(s, "ThreadingModel", (regFlags & afxRegApartmentThreading) ? "Apartment" : "Single");
    }));
}

BOOL AfxOleRegisterPropertyPageClass(const std::string& library, REFCLSID clsid, const std::string& progId,
                                     const std::string& userTypeName)
{
    if (library.empty())
        return FALSE;
    return SUCCEEDED(vistrel::EditRegistry([&](vistrel::RegistryFile& f) {
        const std::string s = vistrel::ClassSection(clsid);
        WriteClassBasics(f, s, progId, userTypeName, library);
        f.Set(s, "PropertyPage", "1");
    }));
}

IClassFactory::~IClassFactory() = default;
CComModuleObject::~CComModuleObject() = default;
