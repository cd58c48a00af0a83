#pragma once
// The control side of embedding: the site contract a container drives (extent, activation into a
// parent window, verbs), persistence through property bags, and the class library's control module,
// control and property page built on them.

#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"
#include "platform/com/ole_verbs.h"
#include "platform/com/property_bag.h"
#include "platform/win/dialog.h"
#include "platform/win/win_app.h"

// Miscellaneous status bits of a control class.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// The site contract. The container gives a parent window and an extent; activating creates the
// control's window as a child there, deactivating destroys it.
class IOleObject : public IUnknown {
public:
    virtual HRESULT SetExtent(const SIZE& pixels) = 0;
    virtual HRESULT GetExtent(SIZE* pixels) = 0;
    virtual HRESULT Activate(CWnd* parent, const RECT& rect) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT DoVerb(LONG verb) = 0;
    // The control's window, null while it is not active.
    virtual HRESULT GetControlWindow(HWND* hwnd) = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~IOleObject();
};

class IPersistPropertyBag : public IUnknown {
public:
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(const CPropertyBag& bag) = 0;
    virtual HRESULT Save(CPropertyBag& bag, BOOL clearDirty) = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~IPersistPropertyBag();
};

// The module's application object: one per control library, initialised at the first call of an
// entry point.
class COleControlModule : public CWinApp {
public:
    explicit COleControlModule(CComModuleState& state) : m_moduleState(state) {}
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Runs InitInstance on the first call and keeps its answer.
    BOOL EnsureInitialized();
    CComModuleState& ModuleState() const { return m_moduleState; }

protected:
    CComModuleState& m_moduleState;
    int m_initState = 0; // 0 not yet, 1 succeeded, -1 failed
};

// A property page of a control: a dialog on its template with a caption string.
class COlePropertyPage : public CDialog {
public:
    COlePropertyPage(UINT idTemplate, UINT idCaption) : CDialog(idTemplate), m_nIDCaption(idCaption) {}
    UINT GetCaptionID() const { return m_nIDCaption; }
    BOOL OnInitDialog() override;

protected:
    UINT m_nIDCaption;
};

class COleControl : public CWnd,
                    public IDispatch,
                    public IOleObject,
                    public IPersistPropertyBag,
                    public CComModuleObject {
    DECLARE_DYNAMIC(COleControl)

public:
    COleControl();
    ~COleControl() override;

    // IUnknown: the last release destroys the window, then the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    IUnknown* GetControllingUnknown() override { return static_cast<IDispatch*>(this); }

    // IDispatch over the control's dispatch table.
    HRESULT GetTypeInfo(const vistrel::DispatchTable** info) override;
    HRESULT GetIDsOfNames(const std::string& name, DISPID* dispid) override;
    HRESULT Invoke(DISPID dispid, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override;
    virtual const vistrel::DispatchTable& GetDispatchTable() const;

    // The site contract.
    HRESULT SetExtent(const SIZE& pixels) override;
    HRESULT GetExtent(SIZE* pixels) override;
    HRESULT Activate(CWnd* parent, const RECT& rect) override;
    HRESULT Deactivate() override;
    HRESULT DoVerb(LONG verb) override;
    HRESULT GetControlWindow(HWND* hwnd) override;

    // Persistence.
    HRESULT InitNew() override;
    HRESULT Load(const CPropertyBag& bag) override;
    HRESULT Save(CPropertyBag& bag, BOOL clearDirty) override;
    virtual void DoPropExchange(CPropExchange* pPX);
    // The "_Version" entry: written as dwVersionDefault, read back into the exchange.
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);
    // The stock properties this control keeps (none of them persist here).
    void ExchangeStockProps(CPropExchange* pPX);
    virtual void OnResetState();

    // Tells the class library the ids of the dispatch and event interfaces.
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    void SetInitialSize(int cx, int cy);
    SIZE GetInitialSize() const { return m_initialSize; }
    short GetBorderStyle() const { return m_sBorderStyle; }
    void SetBorderStyle(short style);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    // System-colour references (0x80000000 | index) through the window layer's system colours;
    // palette references (0x01 and 0x02 in the high byte) to their RGB; there is no palette.
    COLORREF TranslateColor(OLE_COLOR color, void* hPalette = nullptr) const;

    // Draws the control into its window; the base draws nothing.
    virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);
    // The Edit verb: in-place activation (the window takes the focus).
    virtual BOOL OnEdit();
    // The Properties verb: shows the control's property pages modally.
    virtual BOOL OnProperties();
    virtual int GetPropPageCount() const { return 0; }
    virtual COlePropertyPage* CreatePropPage(int) { return nullptr; }

    void OnPaint();
    // A control asks for every key that reaches its windows, Tab, Enter and Escape among them: the
    // dialog it sits in does not take them for its own buttons.
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()

protected:
    CRefCount m_refs;
    SIZE m_initialSize{100, 50};
    SIZE m_extent{100, 50};
    short m_sBorderStyle = 0;
    BOOL m_bModified = FALSE;
    IID m_iidPrimary;
    IID m_iidEvents;
};

namespace vistrel {
// A dispatch property bound to a member of the control class T, with a change handler run after a
// put. BOOL members are VT_BOOL, short members VT_I2, OLE_COLOR members VT_COLOR, long VT_I4.
template <class T, class M>
void AddMemberProperty(DispatchTable& table, DISPID dispid, const char* name, VARTYPE vt, M T::*member,
                       void (T::*onChanged)())
{
    table.Property(
        dispid, name, vt,
        [member, vt](void* o) {
            const M& m = static_cast<T*>(static_cast<COleControl*>(o))->*member;
            VARIANT v;
            v.vt = vt;
            v.lVal = vt == VT_BOOL ? (m ? VARIANT_TRUE : VARIANT_FALSE) : int32_t(m);
            return v;
        },
        [member, onChanged, vt](void* o, const VARIANT& v) {
            T* self = static_cast<T*>(static_cast<COleControl*>(o));
            self->*member = vt == VT_BOOL ? M(v.lVal ? TRUE : FALSE) : M(v.lVal);
            if (onChanged)
                (self->*onChanged)();
        });
}
} // namespace vistrel
