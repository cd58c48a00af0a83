#include "shapes/shape_registry.h"

#include "platform/base/number_text.h"
#include "shapes/kanvo_services.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<ShapeClass>> classes;
};

// Built on first use, so registrations from static constructors in any library are safe.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

bool ByClassName(const ShapeClass* a, const ShapeClass* b)
{
    return std::strcmp(a->runtimeClass->m_lpszClassName, b->runtimeClass->m_lpszClassName) < 0;
}

} // namespace

void RegisterShapeClass(const ShapeClass& shapeClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.classes.push_back(std::make_unique<ShapeClass>(shapeClass));
}

std::vector<const ShapeClass*> RegisteredShapeClasses()
{
    Registry& r = TheRegistry();
    std::vector<const ShapeClass*> all;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        for (const auto& c : r.classes)
            all.push_back(c.get());
    }
    std::sort(all.begin(), all.end(), ByClassName);
    return all;
}

const ShapeClass* FindShapeClassByXmlType(const char* type)
{
    if (!type)
        return nullptr;
    const CString word(type);
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const auto& c : r.classes)
        for (const std::string& t : c->traits.xmlTypes)
            if (word.CompareNoCase(t.c_str()) == 0)
                return c.get();
    return nullptr;
}

const ShapeClass* FindShapeClassByTypeCode(DWORD typeCode)
{
    for (const ShapeClass* c : RegisteredShapeClasses())
        if (c->traits.typeCode == typeCode)
            return c;
    return nullptr;
}

const ShapeClass* FindShapeClass(const CRuntimeClass* runtimeClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const auto& c : r.classes)
        if (c->runtimeClass == runtimeClass)
            return c.get();
    return nullptr;
}

CBaseObj* MakeShapeForXml(const CString& type, const CString& templateInfo, IKanvoDoc* document)
{
    if (type.CompareNoCase("BasicObject") == 0) {
        if (templateInfo.IsEmpty() || !document)
            return nullptr;
        const std::string& info = templateInfo.str();
        const size_t comma = info.find(',');
        const std::string library = comma == std::string::npos ? std::string() : info.substr(0, comma);
        const int item = vistrel::TextToInt(comma == std::string::npos ? info : info.substr(comma + 1));
        return document->LoadTemplateShape(CString(library.c_str()), item);
    }
    const ShapeClass* c = FindShapeClassByXmlType(type.c_str());
    return c ? c->create() : nullptr;
}
