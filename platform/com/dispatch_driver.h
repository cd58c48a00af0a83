#pragma once
// The caller's side of a dispatch interface, as the class library's dispatch driver: invoke a member
// by dispid with its kind, result type and parameter types, and get a typed error when it fails.

#include "platform/com/dispatch.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

// A failed invocation. what() is the error's one-line text:
// "unknown member NAME", "bad parameter count", "type mismatch in parameter N" (N from 1, left to
// right) or "exception: TEXT".
class DispatchError : public std::runtime_error {
public:
    enum class Kind { unknownMember, badParamCount, typeMismatch, exception };
    DispatchError(Kind kind, std::string text, HRESULT hr, UINT argument = 0, WORD code = 0,
                  std::string description = {});
    Kind kind;
    HRESULT hr;
    UINT argument;           // type mismatch: the position from 1
    WORD code;               // exception: the member's code
    std::string description; // exception: the member's own text
};

// The error of a failed Invoke, for the member named name.
DispatchError MakeDispatchError(HRESULT hr, const std::string& name, UINT argErr, const EXCEPINFO& excep);

} // namespace vistrel

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    // Takes over one reference of the interface (released with the driver when autoRelease).
    explicit COleDispatchDriver(IDispatch* dispatch, bool autoRelease = true)
        : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease)
    {
    }
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;
    ~COleDispatchDriver() { ReleaseDispatch(); }

    void AttachDispatch(IDispatch* dispatch, bool autoRelease = true);
    void ReleaseDispatch();

    // The dispid of a name, or throws an unknown-member error.
    DISPID GetDispId(const std::string& name) const;
    // Coerces the arguments to paramTypes (when given), invokes, and coerces the result to vtRet
    // (VT_EMPTY: none). Throws vistrel::DispatchError; name only labels an unknown member.
    VARIANT InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, const std::vector<VARTYPE>& paramTypes,
                         const std::vector<VARIANT>& args, const std::string& name = {}) const;
    VARIANT GetProperty(DISPID dispid, VARTYPE vt) const;
    void SetProperty(DISPID dispid, VARTYPE vt, const VARIANT& value) const;

    IDispatch* m_lpDispatch = nullptr;
    bool m_bAutoRelease = true;
};
