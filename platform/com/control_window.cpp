/*
 * Gives a control a child window of its own, passes property and method calls to the control's
 * dispatch interface, and makes such windows for dialog items. CreateControl has to succeed before
 * a call can reach a control; WM_DESTROY or the destructor releases it. For dialogs, a map from
 * class id text to window class decides which kind of window MakeDialogControl creates, with
 * COleControlWnd as the default.
 */
#include "platform/com/control_window.h"

#include "platform/win/dialog.h"

#include <cstdio>
#include <map>
#include <memory>
#include <strings.h>

IMPLEMENT_DYNCREATE(COleControlWnd, CWnd)

BEGIN_MESSAGE_MAP(COleControlWnd, CWnd)
ON_MESSAGE(WM_DESTROY, OnDestroyControl)
END_MESSAGE_MAP()

COleControlWnd::~COleControlWnd()
{
    m_site.Destroy();
}

BOOL COleControlWnd::CreateControl(const std::string& classId, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                   CWnd* pParentWnd, UINT nID, std::string* error)
{
    std::string why;
    // Expects why to be filled in already. The control is released before the window it sits in is
    // destroyed.
    auto fail = [&]() {
        if (error)
            *error = why;
        m_site.Destroy();
        if (m_hWnd)
            CWnd::DestroyWindow();
        return FALSE;
    };
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) {
        why = "site: no parent window";
        return fail();
    }
    // The registry entry, the library and the control made by its class factory.
    if (!m_site.Create(classId, "", &why))
        return fail();
    // This window at the item's place, the control sited in it with no persisted state.
    const CRect r(rect);
    if (!CreateEx(0, "VistrelControlSite", lpszWindowName ? lpszWindowName : "", dwStyle | WS_CHILD, r, pParentWnd,
                  nID)) {
        why = "site: cannot create the control's window";
        return fail();
    }
    // The new state and the extent are set before activation, so the control knows its size when
    // its window is made. Object() needs no test, as a successful Create guarantees it.
    if (m_site.Persist())
        m_site.Persist()->InitNew();
    m_site.Object()->SetExtent(SIZE{r.Width(), r.Height()});
    // The control is placed in this window's coordinates, not the parent's: an item at
    // (10,20)-(110,60) gives it (0,0)-(100,40).
    if (!m_site.Activate(this, CRect(0, 0, r.Width(), r.Height()), &why))
        return fail();
    return TRUE;
}

LRESULT COleControlWnd::OnDestroyControl(WPARAM, LPARAM)
{
    // The control goes with its window, before the window's children are destroyed.
    m_site.Destroy();
    return Default();
}

VARIANT COleControlWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet,
                                     const std::vector<VARTYPE>& paramTypes, const std::vector<VARIANT>& args) const
{
    if (!m_site.Dispatch())
        throw COleDispatchException("There is no control.", 0);
    COleDispatchDriver driver(m_site.Dispatch(), false);
    try {
        return driver.InvokeHelper(dwDispID, wFlags, vtRet, paramTypes, args);
    } catch (const vistrel::DispatchError& e) {
        // As the class library's invoke helper: a class-library exception with the member's own text when
        // it gave one.
        throw COleDispatchException(e.description.empty() ? e.what() : e.description, e.code);
    }
}

VARIANT COleControlWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp) const
{
    return InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, {}, {});
}

void COleControlWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, const VARIANT& value) const
{
    InvokeHelper(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, {vtProp}, {value});
}

namespace {

// Ignores case, so a class id registered in lower-case hexadecimal is found by its upper-case
// form.
struct Caseless {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Made on first use, so static initializers may register classes in whatever order they run, and
// never deleted, so it stays valid during shutdown.
std::map<std::string, CRuntimeClass*, Caseless>& WindowClasses()
{
    static auto* m = new std::map<std::string, CRuntimeClass*, Caseless>;
    return *m;
}

// The dialog manager's maker of items that name a class identifier.
std::unique_ptr<CWnd> MakeDialogControl(CWnd* parent, const DialogItemTemplate& item, const RECT& rect)
{
    CRuntimeClass* cls = RUNTIME_CLASS(COleControlWnd);
    if (auto it = WindowClasses().find(item.className); it != WindowClasses().end())
        cls = it->second;
    // Owns the object until it is known to be a working control window; on failure it deletes it
    // on return.
    std::unique_ptr<CObject> made(cls->CreateObject());
    auto* window = dynamic_cast<COleControlWnd*>(made.get());
    // Stands as the reason when the cast gives null; a failing CreateControl overwrites it with
    // its own.
    std::string why = "site: " + std::string(cls->m_lpszClassName) + " is not a control window";
    if (window && window->CreateControl(item.className, item.text.c_str(), item.style | WS_VISIBLE, rect, parent,
                                        UINT(item.id), &why)) {
        // Ownership moves to the returned pointer; without this release the window would be
        // deleted twice.
        made.release();
        return std::unique_ptr<CWnd>(window);
    }
    std::fprintf(stderr, "dialog item %d: no control %s: %s\n", item.id, item.className.c_str(), why.c_str());
    return nullptr;
}

// The static object's constructor installs the maker during static initialization, with no
// explicit call.
struct Registration {
    Registration() { vistrel::SetClassIdControlMaker(&MakeDialogControl); }
} g_registration;

} // namespace

// Keeps the pointer itself, so the runtime class must outlive the map. A second registration for
// the same id replaces the first, and null is ignored.
void vistrel::RegisterControlWindowClass(const std::string& classId, CRuntimeClass* windowClass)
{
    if (windowClass)
        WindowClasses()[classId] = windowClass;
}
