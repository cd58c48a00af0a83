/*
 * Implements an embeddable control as one reference-counted object that is a window, a dispatch
 * object, a site object and a persistent object at once. A container creates it, loads or resets
 * its properties, activates it into a parent window and sends it verbs; the last Release destroys
 * window and object. Loading, saving and resetting share one path, DoPropExchange, which tells
 * them apart by the mode of the exchange. The extent is kept apart from the window, so it can be
 * set and read while the control is inactive.
 */
#include "platform/com/ole_control.h"

#include "platform/win/dc.h"
#include "platform/win/toolbar.h" // AfxLoadString

BOOL COleControlModule::EnsureInitialized()
{
    // A failure is stored as -1, so InitInstance is not tried again and later calls keep returning
    // FALSE.
    if (m_initState == 0)
        m_initState = InitInstance() ? 1 : -1;
    return m_initState > 0;
}

BOOL COlePropertyPage::OnInitDialog()
{
    CString caption;
    if (m_nIDCaption && AfxLoadString(m_nIDCaption, caption))
        SetWindowText(caption.c_str());
    return CDialog::OnInitDialog();
}

IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

COleControl::COleControl() = default;

COleControl::~COleControl() = default;

HRESULT COleControl::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Several bases derive from IUnknown, so a plain cast would be ambiguous. IUnknown is answered
    // through IDispatch, the same pointer GetControllingUnknown returns, because COM compares
    // objects by that pointer.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iidPrimary)
        *ppv = static_cast<IDispatch*>(this);
    else if (riid == IID_IOleObject)
        *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IPersistPropertyBag)
        *ppv = static_cast<IPersistPropertyBag*>(this);
    else
        return E_NOINTERFACE;
    // The caller owns the reference added here; a refused interface leaves *ppv null and the count
    // unchanged.
    AddRef();
    return S_OK;
}

ULONG COleControl::AddRef()
{
    return m_refs.Add();
}

ULONG COleControl::Release()
{
    const ULONG n = m_refs.Drop();
    if (n == 0) {
        // The window goes first, while the derived control behind it is still whole.
        if (m_hWnd)
            DestroyWindow();
        // Copied to a local because the member is gone after the delete; n is a local for the same
        // reason.
        CComModuleState* module = m_pModuleState;
        m_pModuleState = nullptr;
        delete this;
        // The library stays locked until its object is gone.
        if (module)
            module->Unlock();
    }
    return n;
}

const vistrel::DispatchTable& COleControl::GetDispatchTable() const
{
    // One shared table without entries, for controls that do not override this. Being static, it
    // outlives the call, as GetTypeInfo hands out its address.
    static const vistrel::DispatchTable empty("IDispatch", IID_IDispatch);
    return empty;
}

HRESULT COleControl::GetTypeInfo(const vistrel::DispatchTable** info)
{
    if (!info)
        return E_POINTER;
    *info = &GetDispatchTable();
    return S_OK;
}

HRESULT COleControl::GetIDsOfNames(const std::string& name, DISPID* dispid)
{
    return GetDispatchTable().GetIDsOfNames(name, dispid);
}

HRESULT COleControl::Invoke(DISPID dispid, WORD flags, const std::vector<VARIANT>& args, VARIANT* result,
                            EXCEPINFO* excep, UINT* argErr)
{
    // The entries cast the object back from the control's own base.
    return GetDispatchTable().Invoke(static_cast<COleControl*>(this), dispid, flags, args, result, excep, argErr);
}

HRESULT COleControl::SetExtent(const SIZE& pixels)
{
    if (pixels.cx < 0 || pixels.cy < 0)
        return E_INVALIDARG;
    // Stored even without a window. Zero sizes are accepted, negative ones are refused above.
    m_extent = pixels;
    if (m_hWnd) {
        // GetWindowRect answers in screen coordinates, but a child is moved in its parent's. After
        // the conversion the position stays as it was and only the size changes.
        CRect r;
        GetWindowRect(&r);
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&r);
        MoveWindow(r.left, r.top, int(pixels.cx), int(pixels.cy));
    }
    return S_OK;
}

HRESULT COleControl::GetExtent(SIZE* pixels)
{
    if (!pixels)
        return E_POINTER;
    *pixels = m_extent;
    return S_OK;
}

HRESULT COleControl::Activate(CWnd* parent, const RECT& rect)
{
    // An active control stays where it is: neither the new parent nor the new rect is applied.
    if (m_hWnd)
        return S_OK;
    if (!parent || !parent->m_hWnd)
        return E_INVALIDARG;
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 0))
        return E_FAIL;
    // Set only once the window exists, replacing any earlier extent: a rect from (10, 10) to (210,
    // 110) gives 200 by 100.
    m_extent = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    return S_OK;
}

HRESULT COleControl::Deactivate()
{
    if (m_hWnd)
        DestroyWindow();
    return S_OK;
}

HRESULT COleControl::DoVerb(LONG verb)
{
    // The editing verbs do not activate the control; without a window OnEdit fails and the caller
    // gets OLE_E_NOWINDOW. OLEIVERB_OPEN has no case and ends in the default.
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        return OnEdit() ? S_OK : OLE_E_NOWINDOW;
    case OLEIVERB_PROPERTIES:
        return OnProperties() ? S_OK : E_FAIL;
    default:
        return OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT COleControl::GetControlWindow(HWND* hwnd)
{
    if (!hwnd)
        return E_POINTER;
    *hwnd = m_hWnd;
    return m_hWnd ? S_OK : OLE_E_NOWINDOW;
}

HRESULT COleControl::InitNew()
{
    OnResetState();
    return S_OK;
}

HRESULT COleControl::Load(const CPropertyBag& bag)
{
    // The exchange takes a non-const bag, so it works on a copy and the caller's bag stays
    // untouched. Missing or unparsable values do not change the S_OK.
    CPropertyBag copy = bag;
    CPropExchange px(CPropExchange::Mode::load, &copy);
    DoPropExchange(&px);
    return S_OK;
}

HRESULT COleControl::Save(CPropertyBag& bag, BOOL clearDirty)
{
    // The bag is not cleared first: entries of the same name are replaced, others stay.
    CPropExchange px(CPropExchange::Mode::save, &bag);
    DoPropExchange(&px);
    if (clearDirty)
        m_bModified = FALSE;
    return S_OK;
}

void COleControl::DoPropExchange(CPropExchange* pPX)
{
    ExchangeStockProps(pPX);
}

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL)
{
    if (!pPX)
        return FALSE;
    // Stays the default when saving, resetting, or loading a bag without a readable "_Version". A
    // stored 3 against a default of 5 gives 3. Call this before exchanges that depend on
    // GetVersion.
    long version = long(dwVersionDefault);
    if (pPX->GetMode() == CPropExchange::Mode::load) {
        // An older stored version reads as it is; the members that follow convert themselves.
        if (!PX_Long(pPX, "_Version", version))
            version = long(dwVersionDefault);
    } else {
        PX_Long(pPX, "_Version", version);
    }
    pPX->m_dwVersion = DWORD(version);
    return TRUE;
}

void COleControl::ExchangeStockProps(CPropExchange*) {}

void COleControl::OnResetState()
{
    // A reset has no bag, so an override of DoPropExchange must not use Bag() unchecked; the PX_
    // functions return before they reach it.
    CPropExchange px(CPropExchange::Mode::reset, nullptr);
    DoPropExchange(&px);
}

void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents)
{
    if (piidPrimary)
        m_iidPrimary = *piidPrimary;
    if (piidEvents)
        m_iidEvents = *piidEvents;
}

void COleControl::SetInitialSize(int cx, int cy)
{
    // Also overwrites the current extent, but does not resize an existing window.
    m_initialSize = SIZE{cx, cy};
    m_extent = m_initialSize;
}

void COleControl::SetBorderStyle(short style)
{
    if (m_sBorderStyle == style)
        return;
    m_sBorderStyle = style;
    if (m_hWnd) {
        // The first argument is removed, the second added. Any non-zero style gives the same
        // WS_BORDER.
        ModifyStyle(style ? 0 : WS_BORDER, style ? WS_BORDER : 0);
        Invalidate();
    }
}

COLORREF COleControl::TranslateColor(OLE_COLOR color, void*) const
{
    // The high byte selects the kind of colour: 0x80000005 asks for system colour 5, while
    // 0x02112233 gives 0x112233.
    switch (color >> 24) {
    case 0x80:
        return GetSysColor(int(color & 0xFF));
    case 0x01:
    case 0x02:
        return COLORREF(color & 0x00FFFFFF);
    default:
        return COLORREF(color & 0x00FFFFFF);
    }
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::OnPaint()
{
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    // The whole client area is passed as the invalid part too, so OnDraw repaints everything.
    OnDraw(&dc, bounds, bounds);
}

BOOL COleControl::OnEdit()
{
    if (!m_hWnd)
        return FALSE;
    SetFocus();
    return TRUE;
}

BOOL COleControl::OnProperties()
{
    // Pages appear one after another, each modal. CreatePropPage must return a page allocated with
    // new, as it is deleted here; a null page is skipped, and having no pages still counts as
    // success.
    for (int i = 0; i < GetPropPageCount(); ++i) {
        COlePropertyPage* page = CreatePropPage(i);
        if (!page)
            continue;
        page->DoModal();
        delete page;
    }
    return TRUE;
}

IOleObject::~IOleObject() = default;
IPersistPropertyBag::~IPersistPropertyBag() = default;
