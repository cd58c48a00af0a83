/*
 * Calls a dispatch interface by dispid and turns failures along the way into a thrown
 * DispatchError. A call runs through InvokeHelper: the arguments are coerced, the interface is
 * invoked, and the result is coerced to the type the caller asked for; the property calls are thin
 * forms of it. Failures found before the call and HRESULTs returned by it both go through
 * MakeDispatchError, so callers handle one error type. The attached pointer is released according
 * to the auto-release flag given with it.
 */
#include "platform/com/dispatch_driver.h"

#include "platform/base/number_text.h"

namespace vistrel {

DispatchError::DispatchError(Kind k, std::string text, HRESULT h, UINT a, WORD c, std::string d)
    : std::runtime_error(std::move(text)), kind(k), hr(h), argument(a), code(c), description(std::move(d))
{
}

// argErr counts from 0 while the error counts from 1: an argErr of 2 reads "type mismatch in
// parameter 3" and sets argument to 3. excep is used only for DISP_E_EXCEPTION, so other callers
// pass an empty one.
DispatchError MakeDispatchError(HRESULT hr, const std::string& name, UINT argErr, const EXCEPINFO& excep)
{
    using K = DispatchError::Kind;
    switch (hr) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
        return DispatchError(K::unknownMember, "unknown member " + name, hr);
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL:
        return DispatchError(K::badParamCount, "bad parameter count", hr);
    case DISP_E_TYPEMISMATCH:
    case DISP_E_OVERFLOW:
        return DispatchError(K::typeMismatch, "type mismatch in parameter " + FormatInt(argErr + 1), hr, argErr + 1);
    case DISP_E_EXCEPTION:
        return DispatchError(K::exception, "exception: " + excep.bstrDescription, hr, 0, excep.wCode,
                             excep.bstrDescription);
    // An HRESULT without a case of its own has no member text, so its hex form serves as message
    // and description alike.
    default: {
        const std::string text = FormatC("0x%08X", unsigned(hr));
        return DispatchError(K::exception, "exception: " + text, hr, 0, 0, text);
    }
    }
}

} // namespace vistrel

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, bool autoRelease)
{
    // No AddRef here: the driver takes over the caller's reference. The old interface is released
    // first, under its own flag, before that flag is overwritten.
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    // Cleared even when not released, so that the destructor or a second call cannot release the
    // same reference again.
    m_lpDispatch = nullptr;
}

DISPID COleDispatchDriver::GetDispId(const std::string& name) const
{
    DISPID id = DISPID_UNKNOWN;
    if (!m_lpDispatch || FAILED(m_lpDispatch->GetIDsOfNames(name, &id)))
        throw vistrel::MakeDispatchError(DISP_E_UNKNOWNNAME, name, 0, {});
    return id;
}

VARIANT COleDispatchDriver::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet,
                                         const std::vector<VARTYPE>& paramTypes, const std::vector<VARIANT>& args,
                                         const std::string& name) const
{
    if (!m_lpDispatch)
        throw vistrel::MakeDispatchError(DISP_E_MEMBERNOTFOUND, name, 0, {});
    // Starts as a copy, so that arguments go out unchanged when no parameter types are given; the
    // count is then left to the callee to check.
    std::vector<VARIANT> sent = args;
    if (!paramTypes.empty()) {
        if (paramTypes.size() != args.size())
            throw vistrel::MakeDispatchError(DISP_E_BADPARAMCOUNT, name, 0, {});
        for (size_t i = 0; i < args.size(); ++i)
            if (FAILED(vistrel::ChangeType(args[i], paramTypes[i], &sent[i])))
                throw vistrel::MakeDispatchError(DISP_E_TYPEMISMATCH, name, UINT(i), {});
    }
    VARIANT result;
    EXCEPINFO excep;
    UINT argErr = 0;
    const HRESULT hr = m_lpDispatch->Invoke(dispid, flags, sent, &result, &excep, &argErr);
    if (FAILED(hr))
        throw vistrel::MakeDispatchError(hr, name, argErr, excep);
    if (vtRet == VT_EMPTY)
        return VARIANT();
    VARIANT typed;
    // By now the member has run: a throw here reports an unusable result, not a call that did not
    // happen.
    if (FAILED(vistrel::ChangeType(result, vtRet, &typed)))
        throw vistrel::MakeDispatchError(DISP_E_TYPEMISMATCH, name, 0, {});
    return typed;
}

VARIANT COleDispatchDriver::GetProperty(DISPID dispid, VARTYPE vt) const
{
    return InvokeHelper(dispid, DISPATCH_PROPERTYGET, vt, {}, {});
}

void COleDispatchDriver::SetProperty(DISPID dispid, VARTYPE vt, const VARIANT& value) const
{
    // The value travels as the single argument, coerced to vt before the put.
    InvokeHelper(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, {vt}, {value});
}
