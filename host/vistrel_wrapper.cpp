/*
 * Turns typed calls into numbered dispatch calls on the control, packing arguments into VARIANTs
 * and unpacking results. During static initialisation the file also registers CVistrel for the
 * control's class identifier, so that the main dialog can find its control by casting the dialog
 * item to CVistrel.
 */
#include "host/vistrel_wrapper.h"

#include "sdk/vistrel_ids.h"

IMPLEMENT_DYNCREATE(CVistrel, COleControlWnd)

namespace {

// Dialog items naming the control's class get this window class.
struct Registration {
    Registration()
    {
        vistrel::RegisterControlWindowClass(vistrel::GuidToString(vistrel::ids::CLSID_Vistrel),
                                            RUNTIME_CLASS(CVistrel));
    }
} g_registration;

// Folds any nonzero lVal to exactly 1, so -1 also gives TRUE; OnSaveToServer depends on this when
// it compares the result with 1.
BOOL AsBool(const VARIANT& v)
{
    return v.lVal != 0 ? TRUE : FALSE;
}

} // namespace

BOOL CVistrel::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(vistrel::GuidToString(vistrel::ids::CLSID_Vistrel), lpszWindowName, dwStyle, rect, pParentWnd,
                         nID);
}

BOOL CVistrel::GetBShowToolBar() const
{
    return AsBool(GetProperty(1, VT_BOOL));
}

void CVistrel::SetBShowToolBar(BOOL bNewValue)
{
    SetProperty(1, VT_BOOL, VARIANT::Bool(bNewValue != FALSE));
}

void CVistrel::ShowToolBar(BOOL bShow)
{
    InvokeHelper(27, DISPATCH_METHOD, VT_EMPTY, {VT_BOOL}, {VARIANT::Bool(bShow != FALSE)});
}

BOOL CVistrel::IsDocumentModified()
{
    return AsBool(InvokeHelper(146, DISPATCH_METHOD, VT_BOOL, {}, {}));
}

BOOL CVistrel::OpenWebFile(LPCTSTR strPath)
{
    // A null path goes out as an empty string.
    return AsBool(InvokeHelper(172, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(strPath ? strPath : "")}));
}

BOOL CVistrel::SaveWebFile(LPCTSTR strPath, long nType)
{
    // VT_I4 carries 32 bits, so where long is wider, nType must fit in an int32_t to arrive
    // unchanged.
    return AsBool(InvokeHelper(173, DISPATCH_METHOD, VT_BOOL, {VT_BSTR, VT_I4},
                               {VARIANT::String(strPath ? strPath : ""), VARIANT::Long(int32_t(nType))}));
}

void CVistrel::ShowDialog(long nDialogType)
{
    InvokeHelper(178, DISPATCH_METHOD, VT_EMPTY, {VT_I4}, {VARIANT::Long(int32_t(nDialogType))});
}
