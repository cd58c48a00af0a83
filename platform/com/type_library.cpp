#include "platform/com/type_library.h"

#include "platform/com/com_base.h"

namespace vistrel {

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Attributes(const GUID& id, const std::string& helpString, unsigned flags)
{
    std::string s = "[uuid(" + GuidToString(id).substr(1, 36) + ")";
    if (!helpString.empty())
        s += ", helpstring(" + Quoted(helpString) + ")";
    if (flags & TYPEFLAG_FHIDDEN)
        s += ", hidden";
    if (flags & TYPEFLAG_FCONTROL)
        s += ", control";
    return s + "]";
}

void DescribeMembers(const DispatchTable& table, std::string& out)
{
    out += "        properties:\n";
    for (const DispEntry& e : table.Entries())
        if (e.kind == DispKind::propget)
            out += "            [id(" + std::to_string(e.dispid) + ")] " + VarTypeName(e.result) + " " + e.name + ";\n";
    out += "        methods:\n";
    for (const DispEntry& e : table.Entries()) {
        if (e.kind != DispKind::method)
            continue;
        out += "            [id(" + std::to_string(e.dispid) + ")] " + VarTypeName(e.result) + " " + e.name + "(";
        for (size_t i = 0; i < e.params.size(); ++i) {
            if (i)
                out += ", ";
            out += std::string(VarTypeName(e.params[i].type)) + " " + e.params[i].name;
        }
        out += ");\n";
    }
}

} // namespace

const TypeLibInterface* TypeLibrary::FindInterface(const std::string& interfaceName) const
{
    for (const TypeLibInterface& i : interfaces)
        if (i.name == interfaceName)
            return &i;
    return nullptr;
}

std::string TypeLibrary::Describe() const
{
    std::string out = "[uuid(" + GuidToString(libid).substr(1, 36) + "), version(" + std::to_string(major) + "." +
                      std::to_string(minor) + ")";
    if (!helpString.empty())
        out += ", helpstring(" + Quoted(helpString) + ")";
    if (!helpFile.empty())
        out += ", helpfile(" + Quoted(helpFile) + ")";
    out += "]\nlibrary " + name + "\n{\n";
    for (const TypeLibInterface& i : interfaces) {
        out += "    " + Attributes(i.iid, i.helpString, i.flags) + "\n    dispinterface " + i.name + "\n    {\n";
        if (i.members)
            DescribeMembers(*i.members, out);
        else
            out += "        properties:\n        methods:\n";
        out += "    };\n";
    }
    for (const TypeLibClass& c : classes) {
        out += "    " + Attributes(c.clsid, c.helpString, c.flags) + "\n    coclass " + c.name + "\n    {\n";
        for (const TypeLibImplemented& i : c.interfaces) {
            std::string attrs;
            if (i.flags & IMPLTYPEFLAG_FDEFAULT)
                attrs = "default";
            if (i.flags & IMPLTYPEFLAG_FSOURCE)
                attrs += attrs.empty() ? "source" : ", source";
            out +=
                "        " + (attrs.empty() ? std::string() : "[" + attrs + "] ") + "dispinterface " + i.name + ";\n";
        }
        out += "    };\n";
    }
    return out + "};\n";
}

} // namespace vistrel
