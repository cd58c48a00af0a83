/*
 * Takes a control from class name to living object: registry lookup, library, class factory, then
 * the interfaces the site keeps. Create fills the interface pointers, Activate needs the
 * IOleObject among them, and Destroy gives them all back. Create starts with Destroy and also ends
 * in it on failure, so a site can be reused and never holds half a control.
 */
#include "platform/com/container.h"

#include "platform/base/number_text.h"
#include "platform/base/trusted_library.h"
#include "platform/com/registry.h"

#include <dlfcn.h>

namespace vistrel {

void* LoadControlLibrary(const std::string& path, std::string* error)
{
    return LoadTrustedLibrary(path, error);
}

void* LibrarySymbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

namespace {

std::string HrText(HRESULT hr)
{
    return FormatC("0x%08X", unsigned(hr));
}

} // namespace

bool ControlSite::Create(const std::string& classIdOrProgId, const std::string& library, std::string* error)
{
    Destroy();
    // Releases whatever interfaces were already obtained and returns false, so each failing step
    // can simply return its result.
    auto fail = [&](const std::string& step, const std::string& why) {
        if (error)
            *error = step + ": " + why;
        Destroy();
        return false;
    };
    // The class: its id and its library.
    CLSID clsid;
    ClassRecord record;
    // When the text is not an id, clsid is still unset here; the branches below fill it from the
    // class record or from the ProgID.
    const bool isId = GuidFromString(classIdOrProgId, &clsid);
    if (library.empty()) {
        std::string refused;
        const bool found =
            isId ? FindClass(clsid, &record, &refused) : FindClassByProgID(classIdOrProgId, &record, &refused);
        if (!found)
            return fail("registry", "no entry for " + classIdOrProgId + " in " + RegistryPath() +
                                        (refused.empty() ? "" : "; " + refused));
        clsid = record.clsid;
        m_libraryPath = record.library;
    } else {
        if (!isId) {
            // A given library replaces only the search for the file; a ProgID must still be
            // resolved, because the factory is asked for by class id.
            if (FAILED(CLSIDFromProgID(classIdOrProgId, &clsid)))
                return fail("registry", "no class id for " + classIdOrProgId);
        }
        m_libraryPath = library;
    }
    // The library and its entry point.
    std::string why;
    void* handle = LoadControlLibrary(m_libraryPath, &why);
    if (!handle)
        return fail("load library", why);
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(LibrarySymbol(handle, "DllGetClassObject"));
    if (!getClassObject)
        return fail("entry point", "DllGetClassObject not found in " + m_libraryPath);
    // The class factory.
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr) || !factory)
        return fail("class factory", "DllGetClassObject returned " + HrText(hr));
    // The control and its interfaces.
    IUnknown* unknown = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown));
    factory->Release();
    if (FAILED(hr) || !unknown)
        return fail("create", "CreateInstance returned " + HrText(hr));
    // hr carries the first failure through the two required interfaces. The property bag's result
    // is left out of hr, so a control without one is accepted and users of Persist() must test for
    // null.
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));
    if (SUCCEEDED(hr))
        hr = unknown->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_object));
    if (SUCCEEDED(hr))
        unknown->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&m_persist));
    // Drops the creation reference; from here the control lives by the interfaces queried above.
    unknown->Release();
    if (FAILED(hr))
        return fail("create", "the object is not a control (" + HrText(hr) + ")");
    return true;
}

bool ControlSite::Activate(CWnd* parent, const RECT& rect, std::string* error)
{
    if (!m_object) {
        if (error)
            *error = "site: no control";
        return false;
    }
    RECT r = rect;
    // One empty dimension is enough to replace both. With left 10, top 20 and an extent of 120 by
    // 40, the control gets right 130 and bottom 60.
    if (r.right <= r.left || r.bottom <= r.top) {
        SIZE extent{0, 0};
        m_object->GetExtent(&extent);
        r.right = r.left + extent.cx;
        r.bottom = r.top + extent.cy;
    }
    const HRESULT hr = m_object->Activate(parent, r);
    if (FAILED(hr)) {
        if (error)
            *error = "site: activation returned " + HrText(hr);
        Destroy();
        return false;
    }
    return true;
}

void ControlSite::Deactivate()
{
    if (m_object)
        m_object->Deactivate();
}

void ControlSite::Destroy()
{
    // Must come before the releases, since it calls through m_object. The nulls at the end let
    // Destroy run again without effect.
    Deactivate();
    if (m_persist)
        m_persist->Release();
    if (m_object)
        m_object->Release();
    if (m_dispatch)
        m_dispatch->Release();
    m_persist = nullptr;
    m_object = nullptr;
    m_dispatch = nullptr;
}

} // namespace vistrel
