// What every registered class keeps, whoever adds it: the factory makes an object of that very
// class, an archived object reads back as the same class and writes the same bytes again, and a
// shape's clone is of the shape's own class.

#include "platform/afx/object.h"
#include "shapes/base_obj.h"
#include "shapes/shape_registry.h"
#include "support/archive_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every serializable class but the container item of the system the format comes from, which is
// known only so that reading one refuses it with a message.
std::vector<CRuntimeClass*> SerializableClasses()
{
    std::vector<CRuntimeClass*> classes;
    for (CRuntimeClass* c : CRuntimeClass::RegisteredClasses())
        if (c->IsSerializable() && std::string(c->m_lpszClassName) != "CKanvoCntrItem")
            classes.push_back(c);
    return classes;
}

// Archives the object, reads it back, and expects the same class and the same bytes again.
void ExpectStableRecord(const CObject& object, CRuntimeClass* cls)
{
    const std::vector<BYTE> first = doc_test::ObjectRecordOf(&object);
    std::unique_ptr<CObject> back;
    try {
        back = doc_test::ReadObjectRecord(first);
    } catch (...) {
        ADD_FAILURE() << "its own record does not read back";
        return;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRuntimeClass(), cls);
    EXPECT_EQ(doc_test::ObjectRecordOf(back.get()), first) << "a second save differs from the first";
}

} // namespace

TEST(RegisteredClasses, TheShapeModelIsRegistered)
{
    // Linked whole, the code libraries register their classes without a test naming them.
    for (const char* name : {"CBaseObj", "CExtendObj", "CVectorBase", "CCtrlPt", "CPath", "LINEINFO"})
        EXPECT_NE(CRuntimeClass::FromName(name), nullptr) << name;
}

TEST(RegisteredClasses, FactoriesMakeTheirOwnClass)
{
    for (CRuntimeClass* cls : SerializableClasses()) {
        SCOPED_TRACE(cls->m_lpszClassName);
        std::unique_ptr<CObject> object(cls->CreateObject());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), cls);
        EXPECT_EQ(std::string(object->GetRuntimeClass()->m_lpszClassName), cls->m_lpszClassName);
    }
}

TEST(RegisteredClasses, RecordsReadBackAndWriteTheSameBytes)
{
    for (CRuntimeClass* cls : SerializableClasses()) {
        SCOPED_TRACE(cls->m_lpszClassName);
        std::unique_ptr<CObject> object(cls->CreateObject());
        ExpectStableRecord(*object, cls);
    }
}

TEST(RegisteredClasses, PlacedShapesKeepTheirRecordsAndCloneIntoTheirClass)
{
    for (CRuntimeClass* cls : SerializableClasses()) {
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(CBaseObj)))
            continue;
        SCOPED_TRACE(cls->m_lpszClassName);
        std::unique_ptr<CObject> object(cls->CreateObject());
        auto* shape = static_cast<CBaseObj*>(object.get());
        shape->SetPosition(Gdiplus::PointF(120, 80), 90, 40, 0);
        shape->RotateAboutCtrlPt(30);
        ExpectStableRecord(*shape, cls);

        // The root makes no clones; every class that does makes one of its own class, except the
        // image and glyph pictures, whose clones are plain bitmap pictures of the same type code.
        std::unique_ptr<CBaseObj> clone(shape->Clone(nullptr));
        if (!clone)
            continue;
        const ShapeClass* registered = FindShapeClass(cls);
        const std::string name = cls->m_lpszClassName;
        const bool clonesAsBitmap = name == "CImageObj" || name == "CCharObj";
        EXPECT_EQ(registered && registered->traits.cloneClass, clonesAsBitmap);
        CRuntimeClass* expected = clonesAsBitmap ? CRuntimeClass::FromName("CDdbObj") : cls;
        EXPECT_EQ(clone->GetRuntimeClass(), expected) << "the clone is of another class";
        EXPECT_EQ(clone->TypeCode, shape->TypeCode);
        EXPECT_NE(clone->ObjectId, shape->ObjectId);
    }
}
