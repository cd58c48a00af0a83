#pragma once
// What the files of the GTK backend share: the native mirror of one window and the backend's state.

#include "platform/gfx/surface.h"
#include "platform/gfx/text_bidi.h"
#include "platform/win/gtk/gtk_backend.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CListBox;
class CComboBox;

namespace vistrel {

// A text as a widget is given it. GTK lays text out with the same fribidi as the text layer, so
// explicit bidi controls nested past the limit go to it neutralised as they go to the layout; the
// window keeps the text it was given.
inline std::string ShownText(std::string text)
{
    Gdiplus::text::NeutraliseBidiOverflow(text);
    return text;
}

// The native side of one window. The layout is the window's client area and holds the layouts of
// its child windows; a top-level window's layout sits in its GtkWindow. A standard control shows a
// native widget inside its layout instead of a retained surface.
struct GtkNode {
    CWnd* wnd = nullptr;
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;  // GtkWindow of a top-level window
    GtkWidget* layout = nullptr;  // GtkLayout of the client area
    GtkWidget* control = nullptr; // native control widget, when the window is one
    std::unique_ptr<Gdiplus::MemorySurface> surface;
    std::vector<HWND> placed; // child windows in the order they were put into the layout
    CRect placedRect;         // the rectangle last given to GTK
    bool placedVisible = false;
    bool pendingSize = false; // a size asked of the window manager has not been confirmed yet
    CSize askedSize;
    double wheelRest = 0;                     // smooth scrolling not yet summed into a notch
    HICON shownIcons[2] = {nullptr, nullptr}; // a top-level window's big and small icons as shown
    GtkWidget* headerBar = nullptr;           // a top-level window's header bar, once it has one
    bool fullscreen = false;                  // a frameless pop-up over the whole screen is shown full screen
    // A custom-drawn window's scroll bars (horizontal, vertical), over its client area's edges, once shown.
    GtkWidget* scrollBars[2] = {nullptr, nullptr};
    bool scrollMoved[2] = {false, false}; // the bar was moved since its button went down
    int scrollTrack[2] = {0, 0};          // the position the thumb was last dragged to
};

struct GtkBackend::Impl {
    std::map<HWND, std::unique_ptr<GtkNode>> nodes;
    guint paintIdle = 0;
    int syncing = 0; // > 0 while the backend itself changes widgets: their signals are ignored
    HCURSOR cursor = nullptr;
    HWND pointerTop = nullptr; // the top-level window the pointer was last seen over
    bool grabbing = false;
    // The drag image: an undecorated popup that follows the pointer.
    GtkWidget* dragWindow = nullptr;
    std::unique_ptr<Gdiplus::MemorySurface> dragPicture;

    GtkNode* Find(HWND h)
    {
        auto it = nodes.find(h);
        return it == nodes.end() ? nullptr : it->second.get();
    }
    GtkNode* Find(CWnd* w) { return w ? Find(w->m_hWnd) : nullptr; }
};

// The node of the top-level GtkWindow that holds a widget, or null.
GtkNode* TopNodeOf(GtkWidget* widget);
// A root-window point of the display as a screen point of the model (whose top-level rectangles are
// what the windows show, whatever the window manager did with them).
POINT ModelScreenPoint(GtkWidget* widget, double xRoot, double yRoot);

// Input: the signals of a window's layout and of a top-level GtkWindow.
void ConnectPointerInput(GtkWidget* layout);
void ConnectKeyInput(GtkWidget* window);
// Puts the display's pointer in the middle of the screen, where a display that has just started has
// it (through the X test extension); false when it was there already or the display is not X11.
bool CentrePointer();
// Virtual-key code of a key event (by the key's unshifted symbol), 0 for keys that have none.
UINT VirtualKeyOf(GdkEventKey* e);
// The X key symbol that gives a virtual-key code, 0 for none.
guint KeyvalOfVirtualKey(UINT vk);

// Native controls: whether a window is shown as one, making, updating and focusing its widget.
bool IsNativeControl(CWnd* w);
void MakeControlWidget(GtkNode& n);
void UpdateControlWidget(GtkNode& n);
// A pixbuf of a picture (0xAARRGGBB, not premultiplied, as GdkPixbuf wants it in RGBA order); null
// for an empty picture (gtk_window_frame.cpp).
GdkPixbuf* PixbufOf(const PixelBuffer& px);

// List boxes, simple and owner-drawn combo boxes (gtk_list_controls.cpp).
GtkWidget* MakeListBoxWidget(GtkNode& n);
void UpdateListBoxWidget(GtkNode& n, CListBox* box);
GtkWidget* MakeSimpleComboWidget(GtkNode& n);
void UpdateSimpleComboWidget(GtkNode& n, CComboBox* combo);
GtkWidget* MakeOwnerComboWidget(GtkNode& n);
void UpdateOwnerComboWidget(GtkNode& n, CComboBox* combo);
// The focused window is a native control that takes typed text itself.
bool NativeTextFocus(CWnd* focus);

// A top-level window's icons and its system menu's button (gtk_window_frame.cpp).
void UpdateWindowFrame(GtkNode& n);

// A custom-drawn window's scroll bars brought in step with the model's (gtk_scroll_bars.cpp); they stay
// above the window's child windows.
void UpdateScrollBars(GtkNode& n);
void RaiseScrollBars(GtkNode& n);

// The caret: its blinking, and its picture over a window's retained surface.
void StartCaretBlink();
void DrawCaret(GtkNode& n, cairo_t* cr);

// The backend in use (the GTK backend's callbacks run only while it is current).
GtkBackend::Impl* CurrentImpl();

} // namespace vistrel
