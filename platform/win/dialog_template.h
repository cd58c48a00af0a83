#pragma once
// Dialog templates as C++ tables: the dialog's frame and font, then its controls, all placed in
// dialog units. Resource folders register their templates by id.

#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"

#include <string>

class CFont;
#include <vector>

struct DialogItemTemplate {
    std::string className; // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", ...
    std::string text;
    int id = 0;
    DWORD style = 0; // WS_ and control style bits; WS_CHILD | WS_VISIBLE are implied
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD exStyle = 0;
    // Initial data: the entries a combo box or list box is filled with when it is made, in this order
    // (a sorted box puts them in its own order).
    std::vector<std::string> initData = {};
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string fontName = "MS Sans Serif";
    int pointSize = 8;
    std::vector<DialogItemTemplate> items;
};

namespace vistrel {

// Registers a template (kept by pointer; it must outlive its use). A later registration of the same id
// replaces the earlier one.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate);
// Takes a template back: dialogs of that id fail to be created until it is registered again.
void UnregisterDialogTemplate(UINT id);
const DialogTemplate* FindDialogTemplate(UINT id);
// The ids of every template registered now, in increasing order.
std::vector<UINT> RegisteredDialogTemplates();

// Average character width and height of a dialog font in pixels, from which dialog units are converted:
// x pixels = x units * width / 4, y pixels = y units * height / 8.
CSize DialogBaseUnits(const std::string& fontName, int pointSize);
// The dialog font itself, as the base units measure it (one shared object per face and size).
CFont* DialogTemplateFont(const std::string& fontName, int pointSize);

} // namespace vistrel
