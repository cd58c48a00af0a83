#pragma once
// The container's side of embedding: find a control class in the registry (or take a library path),
// load its library, ask its class factory for the control and site it in a parent window. A failing
// step leaves no control and says which step failed and why.

#include "platform/com/ole_control.h"

#include <string>

namespace vistrel {

// The four entry points a control library exports with C linkage.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

// Loads a library (kept loaded for the life of the process: its classes stay registered with the
// platform). Null, with the loader's reason in error, on failure; a path that is not absolute, or a
// file that is not a regular file of the user's or root's that only its owner can write, is refused
// (LoadTrustedLibrary).
void* LoadControlLibrary(const std::string& path, std::string* error);
// An exported symbol of a loaded library, or null.
void* LibrarySymbol(void* library, const char* name);

class ControlSite {
public:
    ControlSite() = default;
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;
    ~ControlSite() { Destroy(); }

    // The class by class id text or ProgID through the registry, or from library when it is not
    // empty. On failure returns false and error reads "STEP: REASON".
    bool Create(const std::string& classIdOrProgId, const std::string& library, std::string* error);
    // Creates the control's window as a child of parent at the extent (and the control's own extent
    // when extent is empty).
    bool Activate(CWnd* parent, const RECT& rect, std::string* error);
    void Deactivate();
    // Deactivates and releases the control.
    void Destroy();

    IDispatch* Dispatch() const { return m_dispatch; }
    IOleObject* Object() const { return m_object; }
    IPersistPropertyBag* Persist() const { return m_persist; }
    const std::string& LibraryPath() const { return m_libraryPath; }

private:
    IDispatch* m_dispatch = nullptr;
    IOleObject* m_object = nullptr;
    IPersistPropertyBag* m_persist = nullptr;
    std::string m_libraryPath;
};

} // namespace vistrel
