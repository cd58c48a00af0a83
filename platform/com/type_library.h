#pragma once
// Type libraries: what a control library says about its interfaces and classes, for containers and
// tools. A dispatch interface's members are its dispatch table itself, so the description and the
// implementation cannot differ. Describe() writes the library in the layout of an object
// description language source.

#include "platform/com/dispatch.h"

#include <string>
#include <vector>

// Flags of a described type.
constexpr unsigned TYPEFLAG_FCANCREATE = 0x2;
constexpr unsigned TYPEFLAG_FHIDDEN = 0x10;
constexpr unsigned TYPEFLAG_FCONTROL = 0x20;
constexpr unsigned TYPEFLAG_FDISPATCHABLE = 0x1000;
// Flags of an interface that a class implements.
constexpr unsigned IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr unsigned IMPLTYPEFLAG_FSOURCE = 0x2;

namespace vistrel {

struct TypeLibInterface {
    std::string name;
    GUID iid{};
    std::string helpString;
    unsigned flags = 0;
    // The members; null for an interface without any.
    const DispatchTable* members = nullptr;
};

struct TypeLibImplemented {
    std::string name; // an interface of the library
    unsigned flags = 0;
};

struct TypeLibClass {
    std::string name;
    GUID clsid{};
    std::string helpString;
    unsigned flags = 0;
    std::vector<TypeLibImplemented> interfaces;
};

struct TypeLibrary {
    std::string name;
    GUID libid{};
    unsigned short major = 0;
    unsigned short minor = 0;
    std::string helpString;
    std::string helpFile;
    std::vector<TypeLibInterface> interfaces;
    std::vector<TypeLibClass> classes;

    // The interface of that name, or null.
    const TypeLibInterface* FindInterface(const std::string& interfaceName) const;
    // The library as object description text: attributes in brackets, a property line per
    // property ("[id(1)] BOOL bShowToolBar;"), a method line per method
    // ("[id(14)] BOOL OpenDocument(BSTR filename);").
    std::string Describe() const;
};

} // namespace vistrel
