#pragma once
// The zoom box on the frame's toolbar: ten entry labels and, in the same order, ten entry values
// read as floating-point numbers ("4.f" reads 4.0). Entry 9 is the slot of a user-defined zoom.

#include "platform/win/controls.h"

class CKanvoView;

// A control's WM_COMMAND notification sent back to the control by its parent (the toolbar).
constexpr UINT kReflectedCommand = 0xBC00 + 0x0111;

class CZoomComboBox : public CComboBox {
public:
    static constexpr int kEntries = 10;
    static constexpr int kUserEntry = 9;

    CString Labels[kEntries];
    CString Values[kEntries];

    // The parsed value of an entry (0 for one out of range).
    double GetEntryValue(int index) const;
    // Adds a user-defined zoom as an entry after the nine fixed ones, replacing the one before,
    // selects it and keeps it as entry 9.
    void AddUserZoom(float zoom);
    // Selects the entry of a stored zoom: a fixed entry for 4, 2, 1.5, 1, 0.75 and 0.5, else a
    // user-defined one.
    void ShowZoom(float zoom);

    void OnSelEndOk();
    void ApplyZoom(float factor);
    CKanvoView* GetActiveCanvasView() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
