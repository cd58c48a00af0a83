#pragma once
// Class factories and the module that holds them: a library's factories register themselves with
// its module state, which also keeps the library's lock count behind DllCanUnloadNow.

#include "platform/afx/object.h"
#include "platform/com/com_base.h"

#include <atomic>
#include <string>
#include <vector>

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~IClassFactory();
};

class COleObjectFactory;

// One per library. anchor is any address inside the library; it tells the library's own path.
class CComModuleState {
public:
    explicit CComModuleState(const void* anchor) : m_anchor(anchor) {}
    CComModuleState(const CComModuleState&) = delete;
    CComModuleState& operator=(const CComModuleState&) = delete;

    // The file of the library that holds anchor (empty when unknown).
    std::string LibraryPath() const;
    void Lock() { ++m_locks; }
    void Unlock() { --m_locks; }
    long LockCount() const { return m_locks.load(); }

    std::vector<COleObjectFactory*> m_factories;
    const void* m_anchor;

private:
    std::atomic<long> m_locks{0};
};

// Objects made by a factory name their IUnknown and keep their library locked until their last release.
class CComModuleObject {
public:
    virtual ~CComModuleObject();
    virtual IUnknown* GetControllingUnknown() = 0;
    void AttachModule(CComModuleState* module)
    {
        if (module)
            module->Lock();
        m_pModuleState = module;
    }
    void DetachModule()
    {
        if (m_pModuleState)
            m_pModuleState->Unlock();
        m_pModuleState = nullptr;
    }
    CComModuleState* m_pModuleState = nullptr;
};

class COleObjectFactory : public IClassFactory {
public:
    // Registers itself with the module. The factory is a static object of the library.
    COleObjectFactory(CComModuleState& module, const CLSID& clsid, CRuntimeClass* runtimeClass, std::string progId);
    virtual ~COleObjectFactory();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // Static factories live as long as their library.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;

    // A new object of the class, holding one reference, or null.
    virtual IUnknown* OnCreateObject();
    // Writes (TRUE) or removes (FALSE) the class's registry entries. The base class writes the ProgID
    // and the library path.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    // Every factory of the module; FALSE when any of them fails.
    static BOOL UpdateRegistryAll(CComModuleState& module, BOOL bRegister);

    const CLSID& GetClassID() const { return m_clsid; }
    const std::string& GetProgID() const { return m_progId; }
    CComModuleState& Module() const { return m_module; }

protected:
    CComModuleState& m_module;
    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    std::string m_progId;
};

// The standard forwarding behind a library's DllGetClassObject and DllCanUnloadNow.
HRESULT AfxDllGetClassObject(CComModuleState& module, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT AfxDllCanUnloadNow(CComModuleState& module);

// Registry entries of classes, type libraries and controls.
BOOL AfxOleRegisterServerClass(REFCLSID clsid, const std::string& progId, const std::string& userTypeName,
                               const std::string& library);
BOOL AfxOleUnregisterClass(REFCLSID clsid, const std::string& progId);
BOOL AfxOleRegisterTypeLib(const GUID& libid, const std::string& name, WORD major, WORD minor,
                           const std::string& library);
BOOL AfxOleUnregisterTypeLib(const GUID& libid, WORD major, WORD minor);

constexpr DWORD afxRegInsertable = 0x0001;
constexpr DWORD afxRegApartmentThreading = 0x0002;
BOOL AfxOleRegisterControlClass(const std::string& library, REFCLSID clsid, const std::string& progId,
                                const std::string& userTypeName, UINT toolboxBitmapId, DWORD regFlags, DWORD miscStatus,
                                const GUID& libid, WORD major, WORD minor);
BOOL AfxOleRegisterPropertyPageClass(const std::string& library, REFCLSID clsid, const std::string& progId,
                                     const std::string& userTypeName);
