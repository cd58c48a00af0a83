#pragma once
// What the contract tests share: every registered class at each of its kinds, a shape of it placed
// at one test frame as its drawing tool places it, and its XML element with the ids blanked.

#include "lines/curve_line.h"
#include "shapes/base_obj.h"
#include "shapes/shape_registry.h"
#include "support/shape_xml_support.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace contract {

// One registered class at one of its kinds (0 for a class of one kind).
struct Subject {
    const ShapeClass* cls;
    int kind;
    std::string Name() const
    {
        return std::string(cls->runtimeClass->m_lpszClassName) + " kind " + std::to_string(kind);
    }
};

inline std::vector<Subject> EveryClassAndKind()
{
    std::vector<Subject> all;
    for (const ShapeClass* c : RegisteredShapeClasses()) {
        if (c->traits.kinds.empty())
            all.push_back({c, 0});
        for (int k : c->traits.kinds)
            all.push_back({c, k});
    }
    return all;
}

constexpr float kCenterX = 200, kCenterY = 150, kWidth = 120, kHeight = 70;

// A shape of the class at the test frame in the kind, bound to the document, with dress (when
// given) applied before it is placed. A class drawn between two ends is drawn across the frame's
// middle line from right to left (its angle is then 0) and released there, as its drawing tool does.
inline std::unique_ptr<CBaseObj> PlaceAtTestFrame(const Subject& s, IKanvoDoc* doc, void (*dress)(CBaseObj&) = nullptr)
{
    const bool byEnds = s.cls->traits.drawnBetweenEnds && s.cls->createAt;
    const CPoint from(int(kCenterX + kWidth / 2), int(kCenterY)), to(int(kCenterX - kWidth / 2), int(kCenterY));
    std::unique_ptr<CBaseObj> shape(byEnds ? s.cls->createAt(from, to) : s.cls->create());
    shape->SetDocument(doc);
    if (dress)
        dress(*shape);
    if (byEnds) {
        shape->TrackMouse(0, to.x, to.y);
        shape->EndTrack(0, to.x, to.y);
        // A curve takes clicked points until the right button finishes it, as its tool does.
        if (auto* curve = dynamic_cast<CCurveLine*>(shape.get())) {
            curve->AddCurvePoint(int(kCenterX), int(kCenterY - kHeight / 4), CPT_JOINT);
            curve->ShowContextMenu(0, to.x, to.y);
        }
    } else
        shape->SetPosition(Gdiplus::PointF(kCenterX, kCenterY), kWidth, kHeight, s.kind);
    shape->UpdateBounds();
    return shape;
}

// The text with every "guid" value blanked: ids come from a process-wide counter, and labels read
// back get ids of their own.
inline std::string WithoutIds(std::string text)
{
    for (size_t at = text.find("guid=\""); at != std::string::npos; at = text.find("guid=\"", at + 6)) {
        const size_t end = text.find('"', at + 6);
        if (end == std::string::npos)
            break;
        text.erase(at + 6, end - (at + 6));
    }
    return text;
}

// A test name made of the words: letters and digits kept, anything else one underscore.
inline std::string TestName(const std::string& words)
{
    std::string out;
    for (char c : words) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep)
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    return out;
}

// What a failing test prints of its subject.
inline void PrintTo(const Subject& s, std::ostream* os)
{
    *os << s.Name();
}

} // namespace contract
