#pragma once
// The object root with run-time class information: every registered class has a CRuntimeClass
// record (name, schema, factory, base class), found by name in a process-wide registry, so that an
// archive can create objects from the class names it reads.

#include "platform/base/win_types.h"

#include <cstddef>
#include <type_traits>
#include <vector>

class CArchive;
class CObject;

struct CRuntimeClass {
    // Registers the class under its name. A schema of 0xFFFF marks a class that cannot be read
    // from an archive; objectSize is sizeof the class.
    CRuntimeClass(const char* className, UINT schema, CObject* (*create)(), CRuntimeClass* base, size_t objectSize);

    const char* m_lpszClassName;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    // Bytes of a whole object of the class, from its start (its image, as a hash of its state reads it).
    size_t m_nObjectSize;

    // A new default object, or nullptr when the class has no factory.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    BOOL IsSerializable() const { return m_wSchema != 0xFFFF && m_pfnCreateObject != nullptr; }

    // The registered class of that exact name, or nullptr.
    static CRuntimeClass* FromName(const char* className);
    static CObject* CreateObject(const char* className);
    // Every registered class, in order of name.
    static std::vector<CRuntimeClass*> RegisteredClasses();
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    static CRuntimeClass* GetThisClass();

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    static CRuntimeClass* GetThisClass();                                                                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

// A serialisable class also gets a checked `ar >> pointer` that refuses objects of other classes.
#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    [[maybe_unused]] friend CArchive& operator>>(CArchive& ar, class_name*& pOb)                                       \
    {                                                                                                                  \
        pOb = static_cast<class_name*>(ReadObjectOfClass(ar, RUNTIME_CLASS(class_name)));                              \
        return ar;                                                                                                     \
    }

#define VISTREL_IMPLEMENT_RUNTIME(class_name, base_name, schema, create)                                               \
    CRuntimeClass class_name::class##class_name(#class_name, schema, create, RUNTIME_CLASS(base_name),                 \
                                                sizeof(class_name));                                                   \
    CRuntimeClass* class_name::GetThisClass()                                                                          \
    {                                                                                                                  \
        return &class_name::class##class_name;                                                                         \
    }                                                                                                                  \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return &class_name::class##class_name;                                                                         \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_name) VISTREL_IMPLEMENT_RUNTIME(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                                                                     \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    VISTREL_IMPLEMENT_RUNTIME(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                                                \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    VISTREL_IMPLEMENT_RUNTIME(class_name, base_name, schema, class_name::CreateObject)

// Reads one object reference and checks it is of cls (defined with the archive).
CObject* ReadObjectOfClass(CArchive& ar, const CRuntimeClass* cls);

// The object as a T when it is one (by run-time class), else nullptr.
template <class T> T* DynamicDowncast(CObject* p)
{
    return p && p->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(p) : nullptr;
}
template <class T> const T* DynamicDowncast(const CObject* p)
{
    return p && p->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<const T*>(p) : nullptr;
}

#define DYNAMIC_DOWNCAST(class_name, object) (DynamicDowncast<class_name>(object))
