// The shape registry: lookups by XML type word, type code and run-time class, and the making of the
// shape an XML "object" element stands for.

#include "shapes/base_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document whose library hands out a rectangle for every item of library "lib" and notes what
// was asked of it.
class LibraryDoc : public IKanvoDoc {
public:
    IKanvoView* GetView() override { return nullptr; }
    std::vector<CBaseObj*> GetShapeList() override { return {}; }
    void AddObject(CBaseObj*) override {}
    void RemoveObject(CBaseObj*) override {}
    CBaseObj* FindObjectByIdDeep(int) override { return nullptr; }
    Gdiplus::PointF SnapToGuidelines(float, float) override { return Gdiplus::PointF(-1, -1); }
    Gdiplus::SizeF GetPageExtent() override { return Gdiplus::SizeF(1000, 1000); }
    bool IsGridSnapOn() override { return false; }
    bool IsGuidelineSnapOn() override { return false; }
    float GetZoom() override { return 1.0f; }
    float GetLastRescaleZoom() override { return 1.0f; }
    void AddActionById(UINT) override {}
    CBaseObj* LoadTemplateShape(const CString& libraryId, int item) override
    {
        Requests.push_back(std::string(libraryId.GetString()) + "#" + std::to_string(item));
        return libraryId == "lib" ? new CVectorRect : nullptr;
    }
    std::vector<std::string> Requests;
};

} // namespace

TEST(ShapeRegistry, XmlTypeWordsFindTheirClassInAnyLetterCase)
{
    struct Case {
        const char* type;
        CRuntimeClass* expected; // null: skipped
    };
    const Case cases[] = {
        {"Rectangle", RUNTIME_CLASS(CVectorRect)},
        {"RECTANGLE", RUNTIME_CLASS(CVectorRect)},
        {"ellipse", RUNTIME_CLASS(CVectorEllipse)},
        {"Text", RUNTIME_CLASS(CTextObj)},
        {"packobject", RUNTIME_CLASS(CPackObj)},
        {"Rectangl", nullptr},
        {"Rectangles", nullptr},
        {"", nullptr},
        {"BasicObject", nullptr}, // a template, never a class of its own
        {"CVectorRect", nullptr}, // class names are not type words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ShapeClass* found = FindShapeClassByXmlType(c.type);
        EXPECT_EQ(found ? found->runtimeClass : nullptr, c.expected);
        std::unique_ptr<CBaseObj> made(MakeShapeForXml(c.type, "", nullptr));
        EXPECT_EQ(made ? made->GetRuntimeClass() : nullptr, c.expected);
    }
    EXPECT_EQ(FindShapeClassByXmlType(nullptr), nullptr);
}

TEST(ShapeRegistry, TypeCodesAndRunTimeClassesFindTheirRegistration)
{
    for (CRuntimeClass* cls : {RUNTIME_CLASS(CVectorRect), RUNTIME_CLASS(CVectorEllipse), RUNTIME_CLASS(CTextObj),
                               RUNTIME_CLASS(CPackObj)}) {
        SCOPED_TRACE(cls->m_lpszClassName);
        const ShapeClass* c = FindShapeClass(cls);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<CBaseObj> made(c->create());
        EXPECT_EQ(made->GetRuntimeClass(), cls);
        EXPECT_EQ(made->TypeCode, c->traits.typeCode) << "the registered code is not the one the object carries";
        EXPECT_EQ(FindShapeClassByTypeCode(c->traits.typeCode), c);
    }
    // Bases of shapes and records are no shape classes of their own.
    EXPECT_EQ(FindShapeClass(RUNTIME_CLASS(CBaseObj)), nullptr);
    EXPECT_EQ(FindShapeClass(RUNTIME_CLASS(LINEINFO)), nullptr);
    EXPECT_EQ(FindShapeClassByTypeCode(0x12345678), nullptr);
}

TEST(ShapeRegistry, TwoPointConstructorsAreOfferedWhereTheClassHasOne)
{
    const ShapeClass* rect = FindShapeClass(RUNTIME_CLASS(CVectorRect));
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(rect->createAt, nullptr);
    std::unique_ptr<CBaseObj> drawn(rect->createAt(CPoint(10, 20), CPoint(10, 20)));
    EXPECT_EQ(drawn->GetRuntimeClass(), RUNTIME_CLASS(CVectorRect));
    EXPECT_TRUE(static_cast<CVectorRect*>(drawn.get())->bCreating);
}

TEST(ShapeRegistry, TemplateElementsAskTheDocumentForTheLibraryItem)
{
    struct Case {
        const char* info;
        const char* request; // null: the document is not asked
        bool made;
    };
    const Case cases[] = {
        {"lib,3", "lib#3", true},
        {"lib,0", "lib#0", true},
        {"other,2", "other#2", false}, // the library has no such item
        {"lib,1,2", "lib#1", true},    // the index is the number after the first comma
        {"7", "#7", false},            // without a comma: an empty id and the whole text as index
        {",5", "#5", false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        LibraryDoc doc;
        std::unique_ptr<CBaseObj> made(MakeShapeForXml("basicobject", c.info, &doc));
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(doc.Requests, c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{});
    }
    // Without a document a template cannot be loaded.
    EXPECT_EQ(MakeShapeForXml("BasicObject", "lib,1", nullptr), nullptr);
}
