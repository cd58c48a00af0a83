#pragma once
// The one place where a shape class makes itself known: a registration written beside the class's
// IMPLEMENT_SERIAL gives its type code, the XML "type" words it is read from and what the contract
// test needs to know of it. The XML readers of the document and of groups, the template loader and
// the paste path make shapes through these lookups, so they include no concrete shape header and
// never change when a class is added.
//
// Registering a class (in its .cpp, after IMPLEMENT_SERIAL):
//
//     IMPLEMENT_SERIAL(CVectorRect, CVectorBase, 0)
//     REGISTER_SHAPE_CLASS(CVectorRect, ShapeClassTraits(TYPE_RECTANGLE).XmlType("Rectangle"));
//
// Only the type code is required. A class of several kinds lists them; one without a fill or an
// outline of its own says so:
//
//     REGISTER_SHAPE_CLASS(CFlowObj, ShapeClassTraits(TYPE_SRECT).KindRange(1, 90));
//     REGISTER_SHAPE_CLASS(CStraightLine,
//                          ShapeClassTraits(TYPE_STRAIGHT_LINE).XmlType("Beeline").NoFill().DrawnBetweenEnds().NoPivot());
//     REGISTER_SHAPE_CLASS(CTextObj, ShapeClassTraits(TYPE_TEXT).XmlType("Text").NoFill().NoOutline());
//
// The registration makes the default object with the class's default constructor and, when the
// class has one, a drawn object with its two-point constructor (T(CPoint, CPoint)). A program
// links the code libraries whole (cmake/Vistrel.cmake), so every registration is present.
//
// What a new shape class overrides (shapes/base_obj.h gives each operation's contract); deriving
// from CVectorBase (a closed outline built from the frame) or CExtendObj (a boxed shape with frame
// handles and connection points) brings the rest:
//   - Clone and CopyTo, and Serialize: the base first, then the class's own fields, in the same
//     order when writing and reading;
//   - BuildPath for a figure made from kind, frame and handles (UpdateCtrlPts when it has handles
//     or points of its own), or Render or DrawBody when it draws something other than its path;
//   - WriteXml and ReadXml, over the base's WriteXmlHead and ReadXmlHead, when it has a type word;
//   - UpdateBounds (and GetBounds) when it draws beyond its path's outline;
//   - HitTestHandle, GetHandleCursor and TrackHandle for handles of its own, and EndTrack when its
//     mouse operations leave a step of their own pending;
//   - a connector: Connect, Disconnect, HitFreeEnd and MoveConnectedEnd.

#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

class CBaseObj;
class IKanvoDoc;

// What a shape class says of itself.
struct ShapeClassTraits {
    explicit ShapeClassTraits(DWORD code) : typeCode(code) {}

    // Adds an XML "type" word (see xmlTypes).
    ShapeClassTraits& XmlType(const char* word)
    {
        xmlTypes.emplace_back(word);
        return *this;
    }
    // The kinds first..last (see kinds).
    ShapeClassTraits& KindRange(int first, int last)
    {
        for (int k = first; k <= last; ++k)
            kinds.push_back(k);
        return *this;
    }
    ShapeClassTraits& NoFill()
    {
        filled = false;
        return *this;
    }
    ShapeClassTraits& NoOutline()
    {
        outlined = false;
        return *this;
    }
    // Kinds that draw no figure of their own (an empty outline): neither painted nor hit.
    ShapeClassTraits& EmptyKinds(std::initializer_list<int> list)
    {
        emptyKinds.insert(emptyKinds.end(), list);
        return *this;
    }
    // Kinds whose figure leaves its centre open (a frame around a hole): not hit at the centre.
    ShapeClassTraits& HollowKinds(std::initializer_list<int> list)
    {
        hollowKinds.insert(hollowKinds.end(), list);
        return *this;
    }
    bool IsEmptyKind(int kind) const
    {
        return std::find(emptyKinds.begin(), emptyKinds.end(), kind) != emptyKinds.end();
    }
    bool IsHollowKind(int kind) const
    {
        return std::find(hollowKinds.begin(), hollowKinds.end(), kind) != hollowKinds.end();
    }
    ShapeClassTraits& FixedSize()
    {
        resizable = false;
        return *this;
    }
    ShapeClassTraits& DrawnBetweenEnds()
    {
        drawnBetweenEnds = true;
        return *this;
    }
    ShapeClassTraits& NoPivot()
    {
        turnsAboutPivot = false;
        return *this;
    }
    ShapeClassTraits& VeilsCanvas()
    {
        drawsOverCanvas = true;
        return *this;
    }
    ShapeClassTraits& ClonesAs(CRuntimeClass* other)
    {
        cloneClass = other;
        return *this;
    }

    // The TypeCode its objects carry. Two classes may share one (a lookup by code then gives the
    // one registered under the lower class name).
    DWORD typeCode;
    // The "type" words of the XML "object" elements that are read as this class, compared without
    // regard to letter case; a word belongs to one class only. Empty for a class that is written as
    // "BasicObject" (rebuilt from its template, or a generic element without its own parts, as
    // chains and freehand shapes are) or never read from XML.
    std::vector<std::string> xmlTypes;
    // The kinds (SubID values given to SetPosition) the class draws; empty for a class of one kind.
    std::vector<int> kinds;
    // False for a class without a fill of its own (lines, text boxes): its inside is neither
    // painted nor hit.
    bool filled = true;
    // False for a class that strokes no outline of its own (text boxes).
    bool outlined = true;
    std::vector<int> emptyKinds;
    std::vector<int> hollowKinds;
    // False for a class whose size stays as it is when a handle, a group or a frame resizes it
    // (freehand strokes).
    bool resizable = true;
    // True for a class placed by its two ends rather than by a frame (lines): it is made by its
    // two-point constructor from one end to the other and finished by the release of the drawing
    // drag; SetPosition only fits the frame to ends already placed.
    bool drawnBetweenEnds = false;
    // False for a class without a rotation pivot (lines): the Rotate command (RotateAboutCtrlPt)
    // leaves it as it is; groups and callers turn it with RotateAt.
    bool turnsAboutPivot = true;
    // True for a class that draws over the whole canvas outside its frame (the clip frame's veil):
    // its drawing is not held inside its bounds.
    bool drawsOverCanvas = false;
    // The class its Clone makes when that is not the class itself; null: its own.
    CRuntimeClass* cloneClass = nullptr;
};

// One registered shape class.
struct ShapeClass {
    CRuntimeClass* runtimeClass;
    ShapeClassTraits traits;
    // A new default object.
    CBaseObj* (*create)() = nullptr;
    // A new object drawn from p1 to p2, or null when the class has no two-point constructor.
    CBaseObj* (*createAt)(CPoint p1, CPoint p2) = nullptr;
};

// Adds a class to the registry (REGISTER_SHAPE_CLASS calls it at start-up).
void RegisterShapeClass(const ShapeClass& shapeClass);

// Every registered class, in order of class name.
std::vector<const ShapeClass*> RegisteredShapeClasses();
// The class read for an XML "type" word (any letter case), or null.
const ShapeClass* FindShapeClassByXmlType(const char* type);
// The class with that type code, or null.
const ShapeClass* FindShapeClassByTypeCode(DWORD typeCode);
// The registration of a run-time class, or null when it is no registered shape class.
const ShapeClass* FindShapeClass(const CRuntimeClass* runtimeClass);

// The shape an XML "object" element stands for, by its "type" and "TemplateInfo" attributes; the
// caller owns it. "BasicObject" is the copy of a library template that the document loads (the
// library id before the first comma of templateInfo, the item index after it; without a comma an
// empty id and the whole text as the index); any other type is a new object of the class that
// registers it. Null when the element is to be skipped: no class registers the type, a template
// shape without template information or document, or a template that cannot be loaded.
CBaseObj* MakeShapeForXml(const CString& type, const CString& templateInfo, IKanvoDoc* document);

// What REGISTER_SHAPE_CLASS declares: a static object that registers class T when it is built.
template <class T> class ShapeRegistration {
public:
    ShapeRegistration(CRuntimeClass* runtimeClass, const ShapeClassTraits& traits)
    {
        ShapeClass c{runtimeClass, traits, [] { return static_cast<CBaseObj*>(new T); }, nullptr};
        if constexpr (std::is_constructible_v<T, CPoint, CPoint>)
            c.createAt = [](CPoint p1, CPoint p2) { return static_cast<CBaseObj*>(new T(p1, p2)); };
        RegisterShapeClass(c);
    }
};

#define REGISTER_SHAPE_CLASS(class_name, ...)                                                                          \
    static const ShapeRegistration<class_name> shapeRegistration##class_name(RUNTIME_CLASS(class_name), __VA_ARGS__)
