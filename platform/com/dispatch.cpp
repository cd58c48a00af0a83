/*
 * Holds an object's callable members as table entries and runs calls against them. A name resolves
 * to a dispid, the dispid and the call flags pick an entry, the arguments are converted to the
 * declared types, and the entry's stored function runs on the object. Searches go in order of
 * addition, so the first match wins. Invoke turns what a member throws, such as the exception from
 * AfxThrowOleDispatchException, into a result code and an EXCEPINFO.
 */
#include "platform/com/dispatch.h"

#include <strings.h>

void AfxThrowOleDispatchException(WORD wCode, const std::string& description)
{
    throw COleDispatchException(description, wCode);
}

namespace vistrel {

const char* DispKindName(DispKind kind)
{
    switch (kind) {
    case DispKind::method:
        return "method";
    case DispKind::propget:
        return "propget";
    case DispKind::propput:
        return "propput";
    }
    return "?";
}

// The member's own name is not part of the text; without parameters it ends in "()".
std::string DispEntry::Signature() const
{
    std::string s = VarTypeName(result);
    s += '(';
    for (size_t i = 0; i < params.size(); ++i) {
        if (i)
            s += ", ";
        s += VarTypeName(params[i].type);
        s += ' ';
        s += params[i].name;
    }
    s += ')';
    return s;
}

DispatchTable& DispatchTable::Add(DispEntry entry)
{
    entries_.push_back(std::move(entry));
    return *this;
}

DispatchTable& DispatchTable::Method(DISPID dispid, std::string name, VARTYPE result, std::vector<DispParam> params,
                                     std::function<VARIANT(void*, const std::vector<VARIANT>&)> call)
{
    DispEntry e;
    e.dispid = dispid;
    e.name = std::move(name);
    e.kind = DispKind::method;
    e.result = result;
    e.params = std::move(params);
    e.call = std::move(call);
    return Add(std::move(e));
}

// Stores a property as two entries under one dispid: a getter without parameters and a setter with
// one. The name is copied into the first and moved only into the second, so that order matters.
DispatchTable& DispatchTable::Property(DISPID dispid, std::string name, VARTYPE type, std::function<VARIANT(void*)> get,
                                       std::function<void(void*, const VARIANT&)> put)
{
    DispEntry g;
    g.dispid = dispid;
    g.name = name;
    g.kind = DispKind::propget;
    g.result = type;
    g.call = [get](void* o, const std::vector<VARIANT>&) { return get(o); };
    Add(std::move(g));
    DispEntry p;
    p.dispid = dispid;
    p.name = std::move(name);
    p.kind = DispKind::propput;
    p.result = VT_EMPTY;
    p.params = {{type, "value"}};
    p.call = [put](void* o, const std::vector<VARIANT>& args) {
        // args[0] exists because Invoke has matched the argument count to the single declared
        // parameter.
        put(o, args[0]);
        return VARIANT();
    };
    return Add(std::move(p));
}

// Ignores case. A property's getter and setter share name and dispid, so stopping at the first of
// them is enough.
HRESULT DispatchTable::GetIDsOfNames(const std::string& name, DISPID* dispid) const
{
    for (const DispEntry& e : entries_)
        if (strcasecmp(e.name.c_str(), name.c_str()) == 0) {
            if (dispid)
                *dispid = e.dispid;
            return S_OK;
        }
    if (dispid)
        *dispid = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

// The pointer leads into entries_, so a later Add may invalidate it.
const DispEntry* DispatchTable::Find(DISPID dispid, DispKind kind) const
{
    for (const DispEntry& e : entries_)
        if (e.dispid == dispid && e.kind == kind)
            return &e;
    return nullptr;
}

HRESULT DispatchTable::Invoke(void* object, DISPID dispid, WORD flags, const std::vector<VARIANT>& args,
                              VARIANT* result, EXCEPINFO* excep, UINT* argErr) const
{
    // The entry for the kind of call.
    const DispEntry* entry = nullptr;
    // A put flag outweighs the others and never falls back to a method. A get tries the getter
    // first, then a method with the same dispid, so a method can also be reached by a caller that
    // asks for a property.
    if (flags & DISPATCH_PROPERTYPUT)
        entry = Find(dispid, DispKind::propput);
    else {
        if (flags & DISPATCH_PROPERTYGET)
            entry = Find(dispid, DispKind::propget);
        if (!entry && (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
            entry = Find(dispid, DispKind::method);
    }
    if (!entry || !entry->call)
        return DISP_E_MEMBERNOTFOUND;
    // The count, then every argument coerced before the member runs.
    if (args.size() != entry->params.size())
        return DISP_E_BADPARAMCOUNT;
    std::vector<VARIANT> coerced(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        if (FAILED(ChangeType(args[i], entry->params[i].type, &coerced[i]))) {
            // The index is zero-based: a wrong second argument reports 1.
            if (argErr)
                *argErr = UINT(i);
            return DISP_E_TYPEMISMATCH;
        }
    // The member; whatever it throws ends here.
    auto fail = [&](WORD code, std::string text) {
        if (excep) {
            excep->wCode = code;
            excep->bstrSource = name_;
            excep->bstrDescription = std::move(text);
            excep->scode = DISP_E_EXCEPTION;
        }
        return DISP_E_EXCEPTION;
    };
    VARIANT value;
    try {
        value = entry->call(object, coerced);
    } catch (const COleDispatchException& e) {
        // Stands before the general handlers so that the member's own code reaches the caller;
        // other exceptions report code 0.
        return fail(e.m_wCode, e.m_strDescription);
    } catch (const std::exception& e) {
        return fail(0, e.what());
    } catch (...) {
        return fail(0, "unknown exception");
    }
    // The result in the declared type.
    if (result) {
        // Reached only when the caller wants a result; otherwise the returned value is dropped
        // without a type check. A failed conversion is reported after the member has run, so its
        // effects remain.
        if (entry->result == VT_EMPTY)
            *result = VARIANT();
        else if (FAILED(ChangeType(value, entry->result, result)))
            return fail(0, "the member returned a value of the wrong type");
    }
    return S_OK;
}

} // namespace vistrel

IDispatch::~IDispatch() = default;
