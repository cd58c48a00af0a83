// The XML element every registered class writes, kept byte for byte: each class at each kind is
// placed, styled, locked, selected and labelled, and its element is compared with the stored one
// in tests/fixtures/xml/every_class.txt. A group holding a frame shape and a line stands for the
// groups. Ids are blanked, since they come from a process-wide counter.
//
// A deliberate change of an element is stored by running the test once with
// VISTREL_STORE_XML_FIXTURE=1, which rewrites the file instead of comparing.

#include "contract/contract_support.h"
#include "shapes/base_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

using Gdiplus::PointF;

namespace {

using namespace contract;

const std::string kFixture = std::string(VISTREL_FIXTURES_DIR) + "/xml/every_class.txt";

// A shape of the class at the test frame in the kind, styled, with template information and a
// link, locked and selected.
std::unique_ptr<CBaseObj> Place(const ShapeClass* c, int kind, IKanvoDoc* doc)
{
    std::unique_ptr<CBaseObj> shape = PlaceAtTestFrame({c, kind}, doc);
    shape->FillInfo.Mode = 1;
    shape->FillInfo.BackColor = 0xFFFF0000;
    shape->LineInfo.Color = 0xFF0000FF;
    shape->LineInfo.Width = 3;
    shape->TemplateInfo = "lib,7";
    shape->Url = "http://example.invalid/a";
    shape->LockState = 0x15;
    shape->SelectState = 0x2;
    shape->UpdateBounds();
    return shape;
}

void AddLabel(CBaseObj& shape, IKanvoDoc* doc)
{
    auto* label = new CTextObj;
    label->SetDocument(doc);
    label->SelectState |= SELECT_LABEL;
    label->Text = "Label";
    label->SetPositionMarked(PointF(shape.CenterX, shape.CenterY), 40, 16, 0);
    shape.Labels.AddTail(label);
}

std::string Element(CBaseObj& shape)
{
    return WithoutIds(WriteShapeXml(shape));
}

// Every class at every kind, and a group, by name.
std::map<std::string, std::string> EveryElement()
{
    StackDoc doc;
    std::map<std::string, std::string> out;
    const ShapeClass* box = nullptr;
    const ShapeClass* line = nullptr;
    for (const Subject& s : EveryClassAndKind()) {
        const std::string name = s.cls->runtimeClass->m_lpszClassName;
        if (name == "CVectorRect")
            box = s.cls;
        if (name == "CStraightLine")
            line = s.cls;
        std::unique_ptr<CBaseObj> shape = Place(s.cls, s.kind, &doc);
        AddLabel(*shape, &doc);
        out[s.Name()] = Element(*shape);
    }
    if (box && line) {
        CPackObj group;
        group.SetDocument(&doc);
        group.AppendMember(Place(box, 0, &doc).release());
        group.AppendMember(Place(line, 0, &doc).release());
        group.AssignPackCode();
        group.SetPosition(PointF(kCenterX, kCenterY), kWidth, kHeight, 0);
        group.LockState = 0x15;
        group.SelectState = 0x2;
        out["group of CVectorRect and CStraightLine"] = Element(group);
    }
    return out;
}

std::map<std::string, std::string> ReadFixture()
{
    std::map<std::string, std::string> out;
    std::ifstream in(kFixture, std::ios::binary);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0)
            name = line.substr(3);
        else if (!name.empty())
            out[name] += out[name].empty() ? line : "\n" + line;
    }
    return out;
}

} // namespace

TEST(StoredXml, EveryClassWritesItsStoredElement)
{
    const std::map<std::string, std::string> now = EveryElement();
    ASSERT_FALSE(now.empty());
    ASSERT_TRUE(now.count("group of CVectorRect and CStraightLine")) << "no group among the elements";
    if (std::getenv("VISTREL_STORE_XML_FIXTURE")) {
        std::ofstream out(kFixture, std::ios::binary);
        for (const auto& [name, text] : now)
            out << "== " << name << "\n" << text << "\n";
        GTEST_SKIP() << "stored " << kFixture;
    }
    const std::map<std::string, std::string> stored = ReadFixture();
    ASSERT_FALSE(stored.empty()) << "no fixture at " << kFixture;
    for (const auto& [name, text] : now) {
        const auto it = stored.find(name);
        if (it == stored.end()) {
            ADD_FAILURE() << name << " has no stored element";
            continue;
        }
        EXPECT_EQ(text, it->second) << name;
    }
    for (const auto& [name, text] : stored)
        EXPECT_TRUE(now.count(name)) << name << " is stored but no longer registered";
}
