// Automation: the page record (size, margins, colours, ruler and grid) and the change handlers of
// the control's twelve properties. The page methods record no undo step, leave the document's
// modified flag alone and do not repaint.

#include "editor/vistrel_ctrl_methods.h"

#include "document/kanvo_doc.h"
#include "editor/main_frame.h"

namespace vistrel::automation {

namespace {

PAGEINFO& Page(CVistrelCtrl& c)
{
    return c.RequireDoc()->m_PageInfo;
}

// Sizes, margins and the grid space are numbers a file holds and keeps as they are: sizes and the
// grid space above zero (PositiveArg), margins of either sign (a negative one puts the page's edge
// outside the canvas) within the file bound; others refuse the call.
void AddSizeMethods(MethodList& list)
{
    list.AddVoid(118, "SetPageMargin", {{VT_R4, "left"}, {VT_R4, "top"}, {VT_R4, "right"}, {VT_R4, "bottom"}},
                 [](CVistrelCtrl& c, const Args& a) {
                     const float left = BoundedArg(a, 0), top = BoundedArg(a, 1), right = BoundedArg(a, 2),
                                 bottom = BoundedArg(a, 3);
                     CKanvoDoc* doc = c.RequireDoc();
                     doc->m_PageInfo.LeftMargin = left;
                     doc->m_PageInfo.TopMargin = top;
                     doc->m_PageInfo.RightMargin = right;
                     doc->m_PageInfo.BottomMargin = bottom;
                     doc->ComputePageSize();
                 });
    list.Add(119, "GetPageLeftMargin", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).LeftMargin); });
    list.Add(120, "GetPageRightMargin", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).RightMargin); });
    list.Add(121, "GetPageTopMargin", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).TopMargin); });
    list.Add(122, "GetPageBottomMargin", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).BottomMargin); });
    // A standard paper code replaces the size again: the size holds only on a custom page.
    list.AddVoid(123, "SetPagePaperSize", {{VT_R4, "width"}, {VT_R4, "height"}}, [](CVistrelCtrl& c, const Args& a) {
        const float width = PositiveArg(a, 0), height = PositiveArg(a, 1);
        CKanvoDoc* doc = c.RequireDoc();
        doc->m_PageInfo.PageWidth = width;
        doc->m_PageInfo.PageHeight = height;
        doc->ComputePageSize();
    });
    list.Add(124, "GetPagePaperWidth", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).PageWidth); });
    list.Add(125, "GetPagePaperHeight", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).PageHeight); });
    list.AddVoid(126, "SetPaperSizeByPrint", {{VT_I2, "index"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        doc->m_PageInfo.PaperIndex = ShortArg(a, 0);
        doc->ComputePageSize();
    });
    list.AddVoid(127, "SetPageOrient", {{VT_I2, "bHorizon"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        doc->m_PageInfo.PageOrient = ShortArg(a, 0);
        doc->ComputePageSize();
    });
    list.Add(128, "GetPageOrient", VT_I2, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Short(int16_t(Page(c).PageOrient)); });
}

// A colour of the page record: stored opaque, read back without alpha.
void AddColorPair(MethodList& list, DISPID setId, const char* setName, const char* param, DISPID getId,
                  const char* getName, DWORD PAGEINFO::*field)
{
    list.AddVoid(setId, setName, {{VT_COLOR, param}},
                 [field](CVistrelCtrl& c, const Args& a) { Page(c).*field = ArgbFromOle(c, ColorArg(a, 0)); });
    list.Add(getId, getName, VT_COLOR, {},
             [field](CVistrelCtrl& c, const Args&) { return VARIANT::Color(OleFromArgb(Page(c).*field)); });
}

void AddColorRulerGridMethods(MethodList& list)
{
    AddColorPair(list, 129, "SetPagePaperBkColor", "clrBk", 130, "GetPagePaperBkColor", &PAGEINFO::PaperColor);
    AddColorPair(list, 131, "SetPageMarginColor", "clrMargin", 132, "GetPageMarginColor", &PAGEINFO::DeskColor);
    list.AddVoid(133, "SetRulerUnit", {{VT_I2, "unit"}},
                 [](CVistrelCtrl& c, const Args& a) { Page(c).RulerUnit = ShortArg(a, 0); });
    list.Add(134, "GetRulerUnit", VT_I2, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Short(int16_t(Page(c).RulerUnit)); });
    AddColorPair(list, 135, "SetGridColor", "clrGrid", 136, "GetGridColor", &PAGEINFO::GridColor);
    list.AddVoid(137, "SetGridSpace", {{VT_R4, "space"}}, [](CVistrelCtrl& c, const Args& a) {
        const float space = PositiveArg(a, 0);
        Page(c).GridSpace = space;
    });
    list.AddVoid(138, "SetSubGridNum", {{VT_I2, "num"}},
                 [](CVistrelCtrl& c, const Args& a) { Page(c).GridSubdivisions = ShortArg(a, 0); });
    list.Add(139, "GetSubGridNum", VT_I2, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Short(int16_t(Page(c).GridSubdivisions)); });
    list.AddVoid(140, "SetGridStyle", {{VT_I2, "style"}},
                 [](CVistrelCtrl& c, const Args& a) { Page(c).GridStyle = ShortArg(a, 0); });
    list.Add(141, "GetGridStyle", VT_I2, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Short(int16_t(Page(c).GridStyle)); });
    list.Add(142, "GetGridSpace", VT_R4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Float(Page(c).GridSpace); });
}

} // namespace

void AddPageMethods(MethodList& list)
{
    AddSizeMethods(list);
    AddColorRulerGridMethods(list);
}

} // namespace vistrel::automation

// ---------------------------------------------------------------------------------------------
// Change handlers of the twelve properties. The dispatch layer has stored the value already.
// Without a window there is no editor to apply it to: the value is only stored. Every handler ends
// by marking the persistent state modified, also when applying the value failed.

namespace {

// Applies a stored property value to the editor while there is one; marks the control modified.
// A value whose command has no handler yet stays stored, as without a window.
template <class Apply> void ApplyProperty(CVistrelCtrl& c, Apply apply)
{
    struct MarkModified {
        CVistrelCtrl& c;
        ~MarkModified() { c.SetModifiedFlag(); }
    } mark{c};
    if (!c.GetKanvoView())
        return;
    try {
        apply();
    } catch (const COleDispatchException& e) {
        if (e.m_strDescription != vistrel::kNotAvailableText)
            throw;
    }
}

// One margin of the page from a property, the other three kept.
void SetOneMargin(CVistrelCtrl& c, float PAGEINFO::*margin, short value)
{
    ApplyProperty(c, [&] {
        CKanvoDoc* doc = c.RequireDoc();
        doc->m_PageInfo.*margin = float(value);
        doc->ComputePageSize();
    });
}

} // namespace

void CVistrelCtrl::OnbShowToolBarChanged()
{
    ApplyProperty(*this, [this] { vistrel::automation::ShowToolBar(*this, bShowToolBar); });
}

void CVistrelCtrl::OnbShowRulerChanged()
{
    ApplyProperty(*this, [this] { vistrel::automation::ShowRuler(*this, bShowRuler); });
}

void CVistrelCtrl::OnbShowTemplateChanged()
{
    ApplyProperty(*this, [this] { vistrel::automation::ShowTemplates(*this, bShowTemplate); });
}

void CVistrelCtrl::OnbShowGridChanged()
{
    ApplyProperty(*this, [this] { vistrel::automation::ShowGrid(*this, bShowGrid); });
}

void CVistrelCtrl::OnclrPaperChanged()
{
    ApplyProperty(*this,
                  [this] { RequireDoc()->m_PageInfo.PaperColor = vistrel::automation::ArgbFromOle(*this, clrPaper); });
}

void CVistrelCtrl::OnclrMarginChanged()
{
    ApplyProperty(*this,
                  [this] { RequireDoc()->m_PageInfo.DeskColor = vistrel::automation::ArgbFromOle(*this, clrMargin); });
}

void CVistrelCtrl::OnclrGridChanged()
{
    ApplyProperty(*this,
                  [this] { RequireDoc()->m_PageInfo.GridColor = vistrel::automation::ArgbFromOle(*this, clrGrid); });
}

void CVistrelCtrl::OnnLeftMarginChanged()
{
    SetOneMargin(*this, &PAGEINFO::LeftMargin, nLeftMargin);
}

// Each margin property sets its own margin.
void CVistrelCtrl::OnnRightMarginChanged()
{
    SetOneMargin(*this, &PAGEINFO::RightMargin, nRightMargin);
}

void CVistrelCtrl::OnnTopMarginChanged()
{
    SetOneMargin(*this, &PAGEINFO::TopMargin, nTopMargin);
}

void CVistrelCtrl::OnnBottomMarginChanged()
{
    SetOneMargin(*this, &PAGEINFO::BottomMargin, nBottomMargin);
}

void CVistrelCtrl::OnclrTemplateBkChanged()
{
    // The frame keeps the OLE colour as it is, untranslated.
    ApplyProperty(*this, [this] { RequireFrame()->clrTemplateBk = COLORREF(clrTemplateBk); });
}
