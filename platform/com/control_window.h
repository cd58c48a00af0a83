#pragma once
// The container's window for a control made by class identifier, as the class library's control
// container makes one for a dialog item that names the control's class: the window stands at the
// item's place with its id, the control is sited and activated in it, and calls go to the control
// through its dispatch interface. The component layer registers the dialog manager's maker of such
// items; a program may name the window class (a kind of COleControlWnd) made for a class identifier.

#include "platform/com/container.h"
#include "platform/com/dispatch_driver.h"
#include "platform/win/wnd.h"

#include <string>
#include <vector>

class COleControlWnd : public CWnd {
    DECLARE_DYNCREATE(COleControlWnd)

public:
    ~COleControlWnd() override;

    // The container's steps: the class identifier looked up in the registry, the library its entry names
    // loaded, the control made by the library's class factory (DllGetClassObject), then this window made
    // at rect (the parent's client pixels) with nID and the control sited and activated in it. FALSE
    // when a step fails, with "STEP: REASON" in error; there is then no window.
    BOOL CreateControl(const std::string& classId, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, std::string* error = nullptr);
    // The control's dispatch interface (not added to), or null before CreateControl.
    IDispatch* GetControlDispatch() const { return m_site.Dispatch(); }

    // The class library's invoke helper on the control: by dispid, with the kind, the result type and
    // the parameter types (strings as UTF-8). A failed call, or one without a control, throws a
    // COleDispatchException (a class-library exception) with the error's text.
    VARIANT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, const std::vector<VARTYPE>& paramTypes,
                         const std::vector<VARIANT>& args) const;
    VARIANT GetProperty(DISPID dwDispID, VARTYPE vtProp) const;
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, const VARIANT& value) const;

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnDestroyControl(WPARAM, LPARAM);

    vistrel::ControlSite m_site;
};

namespace vistrel {

// The window class made for dialog items of this class identifier (text with braces; it must be a
// kind of COleControlWnd). Others get a COleControlWnd.
void RegisterControlWindowClass(const std::string& classId, CRuntimeClass* windowClass);

} // namespace vistrel
