#pragma once
// The owner-drawn combo boxes of the format dialogs: dash styles, line widths, colours and the
// arrowheads at either end of a line. Each item carries a heap record as its item data, which the
// box owns from the moment it is added and frees when the item or the box goes. Every item is 18
// pixels high and is drawn by the box itself with the graphics layer.

#include "platform/win/controls.h"
#include "platform/win/owner_draw.h"

#include <memory>
#include <vector>

// Items of CLineStyleCombo, CBeginArrowCombo and CEndArrowCombo: a line style or arrowhead code.
struct StyleComboItem {
    int Value = 0;
    CString Label;
};

// Items of CLineWeightCombo: index 1 to 6 draw a sample line, 7 reads "More Line Weights...",
// any other index shows its width as text.
struct WeightComboItem {
    int Index = 0;
    CString Label;
    float Width = 1.0f;
};

// Items of CColorCombo: Index -1 marks the entry that opens the colour dialog.
struct ColorComboItem {
    CString Label;
    int Index = 0;
    COLORREF Colour = 0;
};

namespace vistrel {
// The height of every item of the style combo boxes, in pixels.
inline constexpr UINT kStyleComboItemHeight = 18;

// The common base: measures every item at 18 pixels and owns the item records, which go with the
// box object (a record whose item was deleted stays until then, so no pointer handed out dangles).
template <typename Record> class OwnedItemCombo : public CComboBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The record of the item at a position, or null.
    const Record* ItemAt(int nIndex) const;
    // The record of the current selection, or null.
    const Record* SelectedItem() const { return ItemAt(GetCurSel()); }

protected:
    // Appends a record; on refusal the record is freed and -1 returned.
    int AppendItem(std::unique_ptr<Record> item);
    // Draws the selection mark, the sample frame and "Label: " of one item; false when the request
    // draws nothing (the empty face, or the focus alone).
    bool DrawFrame(LPDRAWITEMSTRUCT request, float labelPoints) const;

private:
    std::vector<std::unique_ptr<Record>> m_records;
};
} // namespace vistrel

class CLineStyleCombo : public vistrel::OwnedItemCombo<StyleComboItem> {
public:
    int AddItem(int value, LPCTSTR label);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CLineWeightCombo : public vistrel::OwnedItemCombo<WeightComboItem> {
public:
    int AddItem(int index, float width, LPCTSTR label);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CColorCombo : public vistrel::OwnedItemCombo<ColorComboItem> {
public:
    int AddColor(int index, COLORREF colour, LPCTSTR label);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CBeginArrowCombo : public vistrel::OwnedItemCombo<StyleComboItem> {
public:
    int AddItem(int value, LPCTSTR label);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CEndArrowCombo : public vistrel::OwnedItemCombo<StyleComboItem> {
public:
    int AddItem(int value, LPCTSTR label);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

// The class of the Line dialog's plain text lists (cap and arrowhead sizes): an ordinary combo box.
class COwnerDrawTextCombo : public CComboBox {};
