#include "platform/afx/object.h"

#include "platform/afx/archive.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, CRuntimeClass*> byName;
};

// Built on first use, so registrations from static constructors in any library are safe.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* className, UINT schema, CObject* (*create)(), CRuntimeClass* base,
                             size_t objectSize)
    : m_lpszClassName(className), m_wSchema(schema), m_pfnCreateObject(create), m_pBaseClass(base),
      m_nObjectSize(objectSize)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.byName.emplace(className, this);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byName.find(className);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<CRuntimeClass*> CRuntimeClass::RegisteredClasses()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::vector<CRuntimeClass*> all;
    all.reserve(r.byName.size());
    for (const auto& entry : r.byName)
        all.push_back(entry.second);
    return all;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

CRuntimeClass CObject::classCObject("CObject", 0xFFFF, nullptr, nullptr, sizeof(CObject));

CRuntimeClass* CObject::GetThisClass()
{
    return &classCObject;
}
CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}
void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
