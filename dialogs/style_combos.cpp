// The owner-drawn style combo boxes: each item is a selection mark, a framed sample area, its label
// and the class's sample (a dash style, a width, a colour swatch or an arrowhead), drawn with the
// graphics layer on the draw request's device context.

#include "dialogs/style_combos.h"

#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"
#include "platform/win/toolbar.h"
#include "shapes/pen_factory.h"

#include <algorithm>

namespace {

using Gdiplus::Color;
using Gdiplus::RectF;

CString LoadText(UINT id)
{
    CString text;
    AfxLoadString(id, text);
    return text;
}

// The face of every item text: string 51447, regular.
Gdiplus::Font ItemFont(float points)
{
    return Gdiplus::Font(LoadText(51447).str(), points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
}

struct ItemBox {
    int left, top, right, bottom;
    int W() const { return right - left; }
    int H() const { return bottom - top; }
    int Mid() const { return top + H() / 2; }
    RectF Whole() const { return RectF(float(left), float(top), float(W()), float(H())); }
};

ItemBox BoxOf(const DRAWITEMSTRUCT* request)
{
    return {request->rcItem.left, request->rcItem.top, request->rcItem.right, request->rcItem.bottom};
}

// Black text, 8 points, centred both ways in the whole item.
void DrawContentText(Gdiplus::Graphics& g, const ItemBox& box, const CString& text)
{
    Gdiplus::Font font = ItemFont(8.0f);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush black{Color(Color::Black)};
    g.DrawString(text.c_str(), -1, &font, box.Whole(), &format, &black);
}

// A sample line along the item's middle with a pen made from a line record.
void DrawSampleLine(Gdiplus::Graphics& g, const LINEINFO& line, float x1, float x2, float y)
{
    Gdiplus::Pen* pen = CreatePenFromLineInfo(&line);
    if (!pen)
        return;
    g.DrawLine(pen, x1, y, x2, y);
    delete pen;
}

// Whether a draw request asks for anything drawn: not the empty face, not the focus alone.
bool Wanted(const DRAWITEMSTRUCT* request)
{
    return request && request->itemID != UINT(-1) && (request->itemAction & (ODA_DRAWENTIRE | ODA_SELECT));
}

} // namespace

namespace vistrel {

template <typename Record> void OwnedItemCombo<Record>::MeasureItem(LPMEASUREITEMSTRUCT request)
{
    if (request)
        request->itemHeight = kStyleComboItemHeight;
}

template <typename Record> const Record* OwnedItemCombo<Record>::ItemAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const auto* item = reinterpret_cast<const Record*>(GetItemData(nIndex));
    // Only records this box made count: item data set from outside is not ours to read.
    for (const auto& own : m_records)
        if (own.get() == item)
            return item;
    return nullptr;
}

template <typename Record> int OwnedItemCombo<Record>::AppendItem(std::unique_ptr<Record> item)
{
    // Owner-drawn without strings: the "string" is the item data. A box keeping strings gets the
    // label as its text and the record as item data.
    const int position =
        HasStrings() ? AddString(item->Label.c_str()) : AddString(reinterpret_cast<LPCTSTR>(item.get()));
    if (position < 0)
        return -1; // refused: the record goes now
    if (HasStrings())
        SetItemData(position, reinterpret_cast<DWORD_PTR>(item.get()));
    m_records.push_back(std::move(item));
    return position;
}

template <typename Record> bool OwnedItemCombo<Record>::DrawFrame(LPDRAWITEMSTRUCT request, float labelPoints) const
{
    if (!Wanted(request))
        return false;
    const Record* item = reinterpret_cast<const Record*>(request->itemData);
    const bool known = std::any_of(m_records.begin(), m_records.end(), [&](auto& own) { return own.get() == item; });
    if (!known)
        return false;
    const ItemBox box = BoxOf(request);
    Gdiplus::Graphics g(request->hDC);
    // Block and text colours by the selected state.
    const bool selected = (request->itemState & ODS_SELECTED) != 0;
    Color block, text;
    block.SetFromCOLORREF(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    text.SetFromCOLORREF(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The selection mark at the left end.
    Gdiplus::SolidBrush blockBrush(block);
    g.FillRectangle(&blockBrush, box.left + 1, box.top + 1, 20, box.H() - 2);
    // The frame of the sample area.
    if (selected) {
        Gdiplus::Pen black(Color(Color::Black), 2.0f);
        g.DrawRectangle(&black, box.left + 22, box.top + 2, box.W() - 26, box.H() - 4);
    } else {
        Gdiplus::Pen grey(Color(0xFFDEDEDE), 2.0f);
        g.DrawRectangle(&grey, box.left + 22, box.top + 2, box.W() - 26, box.H() - 4);
        Gdiplus::Pen black(Color(Color::Black), 1.0f);
        g.DrawRectangle(&black, box.left + 22, box.top + 2, box.W() - 27, box.H() - 5);
    }
    // "Label: " in the text colour, left-aligned and vertically centred.
    Gdiplus::Font font = ItemFont(labelPoints);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush textBrush(text);
    const CString label = item->Label + ": ";
    g.DrawString(label.c_str(), -1, &font, box.Whole(), &format, &textBrush);
    return true;
}

template class OwnedItemCombo<StyleComboItem>;
template class OwnedItemCombo<WeightComboItem>;
template class OwnedItemCombo<ColorComboItem>;

} // namespace vistrel

namespace {

std::unique_ptr<StyleComboItem> StyleItem(int value, LPCTSTR label)
{
    auto item = std::make_unique<StyleComboItem>();
    item->Value = value;
    item->Label = label ? label : "";
    return item;
}

// An arrowhead sample: a solid line with the head at the chosen end, smoothed.
void DrawArrowSample(LPDRAWITEMSTRUCT request, int value, bool atStart)
{
    const ItemBox box = BoxOf(request);
    Gdiplus::Graphics g(request->hDC);
    if (value == 0) {
        DrawContentText(g, box, LoadText(51567));
        return;
    }
    if (value < 1 || value > 46)
        return;
    LINEINFO line;
    line.Style = 1;
    if (atStart) {
        line.StartStyle = value;
        line.StartSize = 1;
    } else {
        line.EndStyle = value;
        line.EndSize = 1;
    }
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    DrawSampleLine(g, line, float(box.left + 36), float(box.right - 18), float(box.Mid()));
}

} // namespace

int CLineStyleCombo::AddItem(int value, LPCTSTR label)
{
    return AppendItem(StyleItem(value, label));
}

void CLineStyleCombo::DrawItem(LPDRAWITEMSTRUCT request)
{
    if (!DrawFrame(request, 10.0f))
        return;
    const auto* item = reinterpret_cast<const StyleComboItem*>(request->itemData);
    const ItemBox box = BoxOf(request);
    Gdiplus::Graphics g(request->hDC);
    // "None", or the dash style drawn with the record's defaults.
    if (item->Value == 0) {
        DrawContentText(g, box, LoadText(51564));
    } else if (item->Value >= 1 && item->Value <= 23) {
        LINEINFO line;
        line.Style = item->Value;
        DrawSampleLine(g, line, float(box.left + 28), float(box.right - 10), float(box.Mid()));
    }
}

int CLineWeightCombo::AddItem(int index, float width, LPCTSTR label)
{
    auto item = std::make_unique<WeightComboItem>();
    item->Index = index;
    item->Width = width;
    item->Label = label ? label : "";
    return AppendItem(std::move(item));
}

void CLineWeightCombo::DrawItem(LPDRAWITEMSTRUCT request)
{
    if (!DrawFrame(request, 8.0f))
        return;
    const auto* item = reinterpret_cast<const WeightComboItem*>(request->itemData);
    const ItemBox box = BoxOf(request);
    Gdiplus::Graphics g(request->hDC);
    // A black line of the width, the entry that asks for more widths, or the width as text.
    if (item->Index >= 1 && item->Index <= 6) {
        Gdiplus::Pen pen(Color(Color::Black), item->Width);
        g.DrawLine(&pen, float(box.left + 28), float(box.Mid()), float(box.right - 10), float(box.Mid()));
    } else if (item->Index == 7) {
        DrawContentText(g, box, LoadText(51569));
    } else {
        CString text;
        text.Format(LoadText(51568).c_str(), double(item->Width));
        DrawContentText(g, box, text);
    }
}

int CColorCombo::AddColor(int index, COLORREF colour, LPCTSTR label)
{
    auto item = std::make_unique<ColorComboItem>();
    item->Index = index;
    item->Colour = colour;
    item->Label = label ? label : "";
    return AppendItem(std::move(item));
}

void CColorCombo::DrawItem(LPDRAWITEMSTRUCT request)
{
    if (!DrawFrame(request, 8.0f))
        return;
    const auto* item = reinterpret_cast<const ColorComboItem*>(request->itemData);
    const ItemBox box = BoxOf(request);
    Gdiplus::Graphics g(request->hDC);
    // The swatch, or the entry that opens the colour dialog.
    if (item->Index >= 0) {
        Color swatch;
        swatch.SetFromCOLORREF(item->Colour);
        Gdiplus::SolidBrush brush(swatch);
        g.FillRectangle(&brush, box.left + 23, box.top + 3, box.W() - 28, box.H() - 6);
    } else if (item->Index == -1) {
        DrawContentText(g, box, LoadText(51565));
    }
}

int CBeginArrowCombo::AddItem(int value, LPCTSTR label)
{
    return AppendItem(StyleItem(value, label));
}

void CBeginArrowCombo::DrawItem(LPDRAWITEMSTRUCT request)
{
    if (DrawFrame(request, 10.0f))
        DrawArrowSample(request, reinterpret_cast<const StyleComboItem*>(request->itemData)->Value, true);
}

int CEndArrowCombo::AddItem(int value, LPCTSTR label)
{
    return AppendItem(StyleItem(value, label));
}

void CEndArrowCombo::DrawItem(LPDRAWITEMSTRUCT request)
{
    if (DrawFrame(request, 10.0f))
        DrawArrowSample(request, reinterpret_cast<const StyleComboItem*>(request->itemData)->Value, false);
}
