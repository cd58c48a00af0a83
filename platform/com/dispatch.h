#pragma once
// Dispatch interfaces: a table per interface (dispid, name, kind, result type, typed and named
// parameters) from which name lookup (ignoring case), invocation with argument checking and
// coercion, and the type information all come. A member that throws never unwinds into the caller:
// its exception becomes a dispatch exception with its text.

#include "platform/afx/exception.h"
#include "platform/com/variant.h"

#include <functional>
#include <string>
#include <vector>

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr DISPID DISPID_UNKNOWN = -1;

// What a dispatch exception reports.
struct EXCEPINFO {
    WORD wCode = 0;
    std::string bstrSource;
    std::string bstrDescription;
    HRESULT scode = 0;
};

// Thrown by a member to report a failure to the caller as a dispatch exception.
class COleDispatchException : public CException {
public:
    COleDispatchException(std::string description, WORD code) : m_strDescription(std::move(description)), m_wCode(code)
    {
    }
    const char* what() const noexcept override { return m_strDescription.c_str(); }
    std::string m_strDescription;
    WORD m_wCode;
};
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, const std::string& description);

namespace vistrel {

enum class DispKind { method, propget, propput };
// "method", "propget", "propput".
const char* DispKindName(DispKind kind);

struct DispParam {
    VARTYPE type = VT_EMPTY;
    std::string name;
};

// One member of a dispatch interface. call receives the object and the arguments, already counted
// and coerced to the parameter types, left to right; it returns the result (VT_EMPTY for none).
struct DispEntry {
    DISPID dispid = 0;
    std::string name;
    DispKind kind = DispKind::method;
    VARTYPE result = VT_EMPTY;
    std::vector<DispParam> params;
    std::function<VARIANT(void* object, const std::vector<VARIANT>& args)> call;

    // "BOOL(BSTR filename)": the result type and the typed, named parameters.
    std::string Signature() const;
};

class DispatchTable {
public:
    DispatchTable(std::string interfaceName, const IID& iid) : name_(std::move(interfaceName)), iid_(iid) {}

    const std::string& InterfaceName() const { return name_; }
    const IID& InterfaceId() const { return iid_; }
    // Entries in table order.
    const std::vector<DispEntry>& Entries() const { return entries_; }

    DispatchTable& Add(DispEntry entry);
    DispatchTable& Method(DISPID dispid, std::string name, VARTYPE result, std::vector<DispParam> params,
                          std::function<VARIANT(void*, const std::vector<VARIANT>&)> call);
    // A property as a get and a put entry under one dispid.
    DispatchTable& Property(DISPID dispid, std::string name, VARTYPE type, std::function<VARIANT(void*)> get,
                            std::function<void(void*, const VARIANT&)> put);

    // The dispid of a member name, ignoring case; DISP_E_UNKNOWNNAME when there is none.
    HRESULT GetIDsOfNames(const std::string& name, DISPID* dispid) const;
    // The entry of a dispid and kind, or null.
    const DispEntry* Find(DISPID dispid, DispKind kind) const;

    // Invokes a member on object. flags as automation's: a get (alone or together with the method
    // flag) prefers the property's get entry and falls back to a method; a put needs the put entry.
    // Arguments come left to right. Errors: DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT,
    // DISP_E_TYPEMISMATCH (argErr = the argument's position from 0, left to right) and
    // DISP_E_EXCEPTION (excep filled from the member's exception).
    HRESULT Invoke(void* object, DISPID dispid, WORD flags, const std::vector<VARIANT>& args, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr) const;

private:
    std::string name_;
    IID iid_;
    std::vector<DispEntry> entries_;
};

} // namespace vistrel

class IDispatch : public IUnknown {
public:
    // The type information: the interface's table.
    virtual HRESULT GetTypeInfo(const vistrel::DispatchTable** info) = 0;
    virtual HRESULT GetIDsOfNames(const std::string& name, DISPID* dispid) = 0;
    // See vistrel::DispatchTable::Invoke.
    virtual HRESULT Invoke(DISPID dispid, WORD flags, const std::vector<VARIANT>& args, VARIANT* result,
                           EXCEPINFO* excep, UINT* argErr) = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~IDispatch();
};
