// A small control library that stands in for the real one in the harness's tests: the four entry
// points, and members of every type, one that throws and one that shows a message box.

#include "platform/com/ole_control.h"
#include "platform/win/dialog.h"
#include "sdk/vistrel_ids.h"

#include <cstdio>

namespace {

// Serves one control class through the C entry points at the end. A static factory ties the class
// to the module state, and the entry points pass that same state on for registration, class lookup
// and the unload check. Calls on a control are answered from one dispatch table shared by its
// instances, whose handlers get the object as an untyped pointer and the arguments as a vector.
// Only the Count property reads or writes the object.
CComModuleState& StandInModule()
{
    // Built on the first call, so the factory finds it ready during static initialization.
    static CComModuleState state(reinterpret_cast<const void*>(&StandInModule));
    return state;
}

class CStandIn : public COleControl {
    DECLARE_DYNCREATE(CStandIn)

public:
    long count = 0;
    const vistrel::DispatchTable& GetDispatchTable() const override;
};

IMPLEMENT_DYNCREATE(CStandIn, COleControl)

using Args = std::vector<VARIANT>;

const vistrel::DispatchTable& CStandIn::GetDispatchTable() const
{
    // Built once; the handlers capture nothing, so all instances can share it.
    static const vistrel::DispatchTable table = [] {
        vistrel::DispatchTable t("_DStandIn", vistrel::ids::DIID__DVistrel);
        // Adding as unsigned makes an overflow wrap: 2147483647 + 1 gives -2147483648.
        t.Method(1, "Add", VT_I4, {{VT_I4, "a"}, {VT_I4, "b"}}, [](void*, const Args& a) {
            return VARIANT::Long(int32_t(uint32_t(a[0].lVal) + uint32_t(a[1].lVal)));
        });
        t.Method(2, "Half", VT_R4, {{VT_R4, "x"}},
                 [](void*, const Args& a) { return VARIANT::Float(a[0].fltVal / 2); });
        t.Method(3, "Echo", VT_BSTR, {{VT_BSTR, "text"}}, [](void*, const Args& a) { return a[0]; });
        t.Method(4, "Not", VT_BOOL, {{VT_BOOL, "flag"}},
                 [](void*, const Args& a) { return VARIANT::Bool(!a[0].lVal); });
        // Returns its argument as it came: the handler itself checks no 16-bit range.
        t.Method(5, "Narrow", VT_I2, {{VT_I2, "n"}}, [](void*, const Args& a) { return a[0]; });
        t.Method(6, "Tint", VT_COLOR, {{VT_COLOR, "color"}}, [](void*, const Args& a) { return a[0]; });
        t.Method(7, "Nothing", VT_EMPTY, {}, [](void*, const Args&) { return VARIANT(); });
        t.Method(8, "Lines", VT_BSTR, {{VT_BSTR, "a"}, {VT_BSTR, "b"}},
                 [](void*, const Args& a) { return VARIANT::String(a[0].bstrVal + "\n" + a[1].bstrVal); });
        // The return type is spelled out because a body that only throws would deduce void.
        t.Method(9, "Throw", VT_EMPTY, {},
                 [](void*, const Args&) -> VARIANT { AfxThrowOleDispatchException(1, "it broke \"here\""); });
        // Any answer other than Yes gives FALSE.
        t.Method(10, "Ask", VT_BOOL, {{VT_BSTR, "question"}}, [](void*, const Args& a) {
            return VARIANT::Bool(AfxMessageBox((a[0].bstrVal + "\n(yes or no)").c_str(), MB_YESNO) == IDYES);
        });
        // What a control prints on standard error, and memory it loses.
        t.Method(12, "Complain", VT_EMPTY, {{VT_BSTR, "text"}}, [](void*, const Args& a) {
            std::fputs((a[0].bstrVal + "\n").c_str(), stderr);
            return VARIANT();
        });
        t.Method(13, "Lose", VT_EMPTY, {}, [](void*, const Args&) {
            // The only pointer to the block is overwritten, so the leak check finds it lost.
            static char* volatile kept = nullptr;
            // The pointer is volatile so that neither store is optimized away; each call loses
            // another 64 bytes.
            kept = new char[64];
            kept = nullptr;
            (void)kept;
            return VARIANT();
        });
        // The void pointer goes back to COleControl first, then down to the derived class.
        t.Property(
            11, "Count", VT_I4,
            [](void* o) { return VARIANT::Long(int32_t(static_cast<CStandIn*>(static_cast<COleControl*>(o))->count)); },
            [](void* o, const VARIANT& v) { static_cast<CStandIn*>(static_cast<COleControl*>(o))->count = v.lVal; });
        return t;
    }();
    return table;
}

class CStandInFactory : public COleObjectFactory {
public:
    // Uses the real control's class id, so callers asking for that id get this class.
    CStandInFactory()
        : COleObjectFactory(StandInModule(), vistrel::ids::CLSID_Vistrel, RUNTIME_CLASS(CStandIn), "StandIn.Control.1")
    {
    }
};

// Constructed while the library loads, before an entry point can be called.
CStandInFactory factory;

} // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return COleObjectFactory::UpdateRegistryAll(StandInModule(), TRUE) ? S_OK : SELFREG_E_CLASS;
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return COleObjectFactory::UpdateRegistryAll(StandInModule(), FALSE) ? S_OK : SELFREG_E_CLASS;
}

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return AfxDllGetClassObject(StandInModule(), clsid, riid, ppv);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return AfxDllCanUnloadNow(StandInModule());
}

} // extern "C"
