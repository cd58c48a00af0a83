#pragma once
// The component model's ground floor: result codes, interface ids, reference-counted objects with
// lookup by interface id, and class identifiers as registry text ("{xxxxxxxx-xxxx-...}").

#include "platform/base/guid.h"
#include "platform/base/win_types.h"

#include <atomic>
#include <string>

using HRESULT = int32_t;
using GUID = vistrel::GUID;
using IID = vistrel::GUID;
using CLSID = vistrel::GUID;
using CATID = vistrel::GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using DISPID = LONG;
using LCID = DWORD;

constexpr HRESULT MakeHResult(uint32_t code)
{
    return HRESULT(code);
}
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResult(0x80040151u);
constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150u);
constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200u);
constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201u);
constexpr HRESULT OLE_E_NOWINDOW = MakeHResult(0x80040007u);
constexpr HRESULT OLEOBJ_S_INVALIDVERB = MakeHResult(0x00040180u);
constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHResult(0x80040180u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000Fu);

namespace vistrel {

// "{01234567-89AB-CDEF-0123-456789ABCDEF}", upper-case hexadecimal, as the registry writes it.
std::string GuidToString(const GUID& guid);
// Reads the same form (either case, braces required); false for anything else.
bool GuidFromString(const std::string& text, GUID* guid);

} // namespace vistrel

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_IOleObject;
extern const IID IID_IPersistPropertyBag;
extern const IID IID_ICatRegister;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~IUnknown();
};

// A reference count that starts at one for the creator and deletes the object at zero.
class CRefCount {
public:
    ULONG Add() { return ULONG(++count_); }
    // The count after the release; the caller deletes the object at zero.
    ULONG Drop() { return ULONG(--count_); }
    ULONG Get() const { return ULONG(count_.load()); }

private:
    std::atomic<long> count_{1};
};

// Releases an interface pointer when it goes out of scope.
template <class T> class CComPtr {
public:
    CComPtr() = default;
    explicit CComPtr(T* p) : p_(p) {}
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    ~CComPtr() { Reset(); }
    void Reset(T* p = nullptr)
    {
        if (p_)
            p_->Release();
        p_ = p;
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** Out()
    {
        Reset();
        return &p_;
    }
    T* Detach()
    {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_ = nullptr;
};
