// The palette of the colour lists and the lookup of a record's colour in them.

#include "dialogs/format_dialog.h"

#include "dialogs/style_combos.h"
#include "platform/win/common_dialogs.h"

namespace vistrel {

namespace {

struct Swatch {
    COLORREF colour;
    const char* label;
};

// The standard start of every colour list, in this order.
constexpr Swatch kPalette[kPaletteSize] = {
    {0x000000, "01"}, {0xFFFFFF, "02"}, {0x0000FF, "03"}, {0x00FF00, "04"}, {0xFF0000, "05"},
    {0x00FFFF, "06"}, {0xFF00FF, "07"}, {0xFFFF00, "08"}, {0x000080, "09"}, {0x008000, "10"},
    {0x800000, "11"}, {0x008080, "12"}, {0x800080, "13"}, {0x808000, "14"},
};

// Appends a swatch numbered after the entries so far ("%d" of n + 1), returning its position.
int AppendNumberedSwatch(CColorCombo& combo, int index, COLORREF colour)
{
    CString label;
    label.Format("%d", combo.GetCount() + 1);
    return combo.AddColor(index, colour, label.c_str());
}

} // namespace

CString PercentText(int position)
{
    CString text;
    text.Format("%d", PercentFromSlider(position));
    return text;
}

void AddPalette(CColorCombo& combo, int count)
{
    for (int i = 0; i < count && i < kPaletteSize; ++i)
        combo.AddColor(i, kPalette[i].colour, kPalette[i].label);
}

int AddMoreColorsEntry(CColorCombo& combo, COLORREF marker)
{
    return AppendNumberedSwatch(combo, -1, marker);
}

int FindColorIndex(COLORREF colour, const CColorCombo& combo)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        const ColorComboItem* item = combo.ItemAt(i);
        if (item && item->Colour == colour)
            return item->Index;
    }
    return -1;
}

int ShowCurrentColor(CColorCombo& combo, COLORREF colour)
{
    const int found = FindColorIndex(colour, combo);
    if (found != -1) {
        combo.SetCurSel(found);
        return found;
    }
    const int n = combo.GetCount();
    AppendNumberedSwatch(combo, n, colour);
    combo.SetCurSel(n);
    return n;
}

bool ChooseCustomColor(CColorCombo& combo, COLORREF initial, COLORREF& chosen, CWnd* parent)
{
    CColorDialog dialog(initial, 0, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetColor();
    const int n = combo.GetCount();
    AppendNumberedSwatch(combo, n, chosen);
    combo.SetCurSel(n);
    return true;
}

} // namespace vistrel
