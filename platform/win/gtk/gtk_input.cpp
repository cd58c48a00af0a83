// Pointer and key input of the GTK backend, and input synthesized through the X server's test
// extension for tests.

#include "platform/win/gtk/gtk_internal.h"

#include <gdk/gdkx.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <cctype>
#include <cmath>
#include <cstring>

namespace vistrel {

namespace {

// ----- pointer -----

bool ButtonOf(guint button, MouseButton& out)
{
    switch (button) {
    case 1:
        out = MouseButton::Left;
        return true;
    case 2:
        out = MouseButton::Middle;
        return true;
    case 3:
        out = MouseButton::Right;
        return true;
    default:
        return false;
    }
}

// The cursor a window sets shows in the top-level window under the pointer.
void NotePointer(GtkWidget* widget)
{
    GtkBackend::Impl* impl = CurrentImpl();
    GtkNode* top = TopNodeOf(widget);
    if (impl && top && impl->pointerTop != top->hwnd) {
        impl->pointerTop = top->hwnd;
        if (impl->cursor && top->window && gtk_widget_get_window(top->window))
            if (GtkBackend* b = GtkBackend::Current())
                b->CursorChanged(impl->cursor);
    }
}

gboolean OnButton(GtkWidget* widget, GdkEventButton* e, gpointer)
{
    // GTK's own double and triple presses are dropped: the model makes its double clicks itself.
    if (e->type == GDK_2BUTTON_PRESS || e->type == GDK_3BUTTON_PRESS)
        return TRUE;
    MouseButton b;
    if (!CurrentImpl() || !ButtonOf(e->button, b))
        return FALSE;
    NotePointer(widget);
    POINT p = ModelScreenPoint(widget, e->x_root, e->y_root);
    if (e->type == GDK_BUTTON_PRESS)
        InputMouseDown(b, p);
    else
        InputMouseUp(b, p);
    return TRUE;
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* e, gpointer)
{
    if (!CurrentImpl())
        return FALSE;
    NotePointer(widget);
    // X also reports a motion to where the pointer already is (a synthesized move before a button
    // event does); as on Windows, only a change of position is a mouse move.
    const POINT p = ModelScreenPoint(widget, e->x_root, e->y_root);
    POINT last{};
    GetCursorPos(&last);
    if (p.x == last.x && p.y == last.y)
        return TRUE;
    InputMouseMove(p);
    return TRUE;
}

gboolean OnScroll(GtkWidget* widget, GdkEventScroll* e, gpointer)
{
    if (!CurrentImpl())
        return FALSE;
    auto* n = static_cast<GtkNode*>(g_object_get_data(G_OBJECT(widget), "vistrel-node"));
    POINT p = ModelScreenPoint(widget, e->x_root, e->y_root);
    int notches = 0;
    if (e->direction == GDK_SCROLL_UP)
        notches = 1;
    else if (e->direction == GDK_SCROLL_DOWN)
        notches = -1;
    else if (e->direction == GDK_SCROLL_SMOOTH && n) {
        // Smooth scrolling adds up; each whole unit is one notch (upwards is negative in GTK).
        n->wheelRest -= e->delta_y;
        notches = int(std::trunc(n->wheelRest));
        n->wheelRest -= notches;
    }
    if (notches)
        InputMouseWheel(notches * 120, p,
                        ((e->state & GDK_SHIFT_MASK) ? UINT(MK_SHIFT) : 0) |
                            ((e->state & GDK_CONTROL_MASK) ? UINT(MK_CONTROL) : 0));
    return TRUE;
}

// ----- keys -----

struct KeyEntry {
    guint keyval;
    UINT vk;
};

constexpr KeyEntry kKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6},
    {GDK_KEY_apostrophe, VK_OEM_7},
};

UINT VirtualKeyOfKeyval(guint k)
{
    if (k >= GDK_KEY_a && k <= GDK_KEY_z)
        return UINT('A' + (k - GDK_KEY_a));
    if (k >= GDK_KEY_A && k <= GDK_KEY_Z)
        return UINT('A' + (k - GDK_KEY_A));
    if (k >= GDK_KEY_0 && k <= GDK_KEY_9)
        return UINT('0' + (k - GDK_KEY_0));
    if (k >= GDK_KEY_F1 && k <= GDK_KEY_F12)
        return VK_F1 + (k - GDK_KEY_F1);
    if (k >= GDK_KEY_KP_0 && k <= GDK_KEY_KP_9)
        return VK_NUMPAD0 + (k - GDK_KEY_KP_0);
    for (const KeyEntry& e : kKeys)
        if (e.keyval == k)
            return e.vk;
    return 0;
}

// The character a key types, as WM_CHAR carries it; 0 for none.
UINT CharOf(GdkEventKey* e)
{
    guint32 c = gdk_keyval_to_unicode(e->keyval);
    if (e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter)
        c = '\r';
    if (c == 0x7F)
        return 0; // Delete types nothing
    return UINT(c);
}

// Runs the pre-translation chain (accelerators, dialog keys) for a key a native widget will take.
bool PreTranslateOnly(CWnd* target, UINT message, UINT vk)
{
    MSG m{target->m_hWnd, message, vk, 1, GetTickCount(), POINT{0, 0}};
    GetCursorPos(&m.pt);
    std::vector<HWND> chain;
    for (CWnd* w = target; w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        chain.push_back(w->m_hWnd);
    for (HWND h : chain)
        if (CWnd* w = CWnd::FromHandle(h); w && w->PreTranslateMessage(&m))
            return true;
    return false;
}

gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer)
{
    if (!CurrentImpl())
        return FALSE;
    UINT vk = VirtualKeyOf(e);
    UINT ch = e->type == GDK_KEY_PRESS ? CharOf(e) : 0;
    if (!vk && !ch)
        return FALSE;
    CWnd* focus = CWnd::GetFocus();
    if (focus && NativeTextFocus(focus)) {
        // The native widget edits its text itself; accelerators still come first.
        if (e->type != GDK_KEY_PRESS)
            return FALSE;
        bool alt = (e->state & GDK_MOD1_MASK) != 0;
        return PreTranslateOnly(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk) ? TRUE : FALSE;
    }
    if (e->type == GDK_KEY_PRESS)
        InputKeyDown(vk, ch);
    else
        InputKeyUp(vk);
    return TRUE;
}

// ----- synthesis -----

Display* XDisplayOf()
{
    GdkDisplay* d = gdk_display_get_default();
    return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// The root-window position of a client point of w: its top-level window's place on the display and the
// point's place in the model.
bool RootPoint(CWnd* w, POINT client, int& x, int& y)
{
    GtkBackend::Impl* impl = CurrentImpl();
    CWnd* topWnd = w ? w->GetTopLevelParent() : nullptr;
    GtkNode* top = impl && topWnd ? impl->Find(topWnd) : nullptr;
    GdkWindow* gw = top ? gtk_widget_get_window(top->layout) : nullptr;
    if (!gw || !gtk_widget_get_realized(top->layout))
        return false;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    CPoint p = client;
    w->ClientToScreen(&p);
    CRect tr;
    topWnd->GetWindowRect(&tr);
    x = ox + p.x - tr.left;
    y = oy + p.y - tr.top;
    return true;
}

} // namespace

void ConnectPointerInput(GtkWidget* layout)
{
    gtk_widget_add_events(layout, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(layout, "button-press-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(layout, "button-release-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(layout, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
    g_signal_connect(layout, "scroll-event", G_CALLBACK(OnScroll), nullptr);
}

void ConnectKeyInput(GtkWidget* window)
{
    gtk_widget_add_events(window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(window, "key-release-event", G_CALLBACK(OnKey), nullptr);
}

UINT VirtualKeyOf(GdkEventKey* e)
{
    // The key's own symbol without Shift and Num Lock decides: Shift+1 is still the '1' key.
    // Keypad keys keep their own symbol, which follows Num Lock.
    if (e->keyval >= GDK_KEY_KP_Space && e->keyval <= GDK_KEY_KP_9)
        if (UINT vk = VirtualKeyOfKeyval(e->keyval))
            return vk;
    guint base = e->keyval;
    GdkKeymap* km = gdk_keymap_get_for_display(gdk_display_get_default());
    guint plain = 0;
    if (km && gdk_keymap_translate_keyboard_state(km, e->hardware_keycode, GdkModifierType(0), e->group, &plain,
                                                  nullptr, nullptr, nullptr))
        base = plain;
    UINT vk = VirtualKeyOfKeyval(base);
    return vk ? vk : VirtualKeyOfKeyval(e->keyval);
}

guint KeyvalOfVirtualKey(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return GDK_KEY_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return GDK_KEY_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return GDK_KEY_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return GDK_KEY_KP_0 + (vk - VK_NUMPAD0);
    for (const KeyEntry& e : kKeys)
        if (e.vk == vk)
            return e.keyval;
    return 0;
}

bool GtkBackend::SimulateMouseMove(CWnd* w, POINT client)
{
    Display* d = XDisplayOf();
    int x = 0, y = 0;
    RunUntilIdle();
    if (!d || !RootPoint(w, client, x, y))
        return false;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    RunUntilIdle();
    return true;
}

bool GtkBackend::SimulateButton(CWnd* w, POINT client, MouseButton b, bool press)
{
    Display* d = XDisplayOf();
    int x = 0, y = 0;
    RunUntilIdle();
    if (!d || !RootPoint(w, client, x, y))
        return false;
    unsigned button = b == MouseButton::Left ? 1 : b == MouseButton::Middle ? 2 : 3;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, button, press ? True : False, CurrentTime);
    XSync(d, False);
    RunUntilIdle();
    return true;
}

bool GtkBackend::SimulateWheel(CWnd* w, POINT client, int notches)
{
    Display* d = XDisplayOf();
    int x = 0, y = 0;
    RunUntilIdle();
    if (!d || !RootPoint(w, client, x, y))
        return false;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    // X sends the wheel as buttons 4 (up) and 5 (down).
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(d, notches > 0 ? 4 : 5, True, CurrentTime);
        XTestFakeButtonEvent(d, notches > 0 ? 4 : 5, False, CurrentTime);
    }
    XSync(d, False);
    RunUntilIdle();
    return true;
}

bool GtkBackend::SimulateClick(CWnd* w, POINT client, MouseButton b)
{
    return SimulateButton(w, client, b, true) && SimulateButton(w, client, b, false);
}

bool GtkBackend::SimulatePressPath(CWnd* w, const std::vector<POINT>& path, MouseButton b)
{
    Display* d = XDisplayOf();
    RunUntilIdle();
    if (!d || path.empty())
        return false;
    std::vector<std::pair<int, int>> root;
    for (POINT p : path) {
        int x = 0, y = 0;
        if (!RootPoint(w, p, x, y))
            return false;
        root.emplace_back(x, y);
    }
    const unsigned button = b == MouseButton::Left ? 1 : b == MouseButton::Middle ? 2 : 3;
    for (size_t i = 0; i < root.size(); ++i) {
        XTestFakeMotionEvent(d, -1, root[i].first, root[i].second, CurrentTime);
        if (i == 0)
            XTestFakeButtonEvent(d, button, True, CurrentTime);
    }
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
    RunUntilIdle();
    return true;
}

bool CentrePointer()
{
    Display* d = XDisplayOf();
    if (!d)
        return false;
    const int screen = DefaultScreen(d), x = DisplayWidth(d, screen) / 2, y = DisplayHeight(d, screen) / 2;
    Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (XQueryPointer(d, RootWindow(d, screen), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask) &&
        rootX == x && rootY == y)
        return false;
    XTestFakeMotionEvent(d, screen, x, y, CurrentTime);
    XSync(d, False);
    return true;
}

namespace {

// Gives the X keyboard focus to the active top-level window, where synthesized keys are to go.
void FocusActiveWindow(Display* d)
{
    CWnd* active = CWnd::GetFocus();
    if (!active)
        active = CWnd::GetActiveWindow();
    if (!active)
        active = AfxGetMainWnd();
    GtkBackend::Impl* impl = CurrentImpl();
    GtkNode* n = impl && active ? impl->Find(active->GetTopLevelParent()) : nullptr;
    GdkWindow* gw = n && n->window ? gtk_widget_get_window(n->window) : nullptr;
    if (gw && gdk_window_is_visible(gw))
        XSetInputFocus(d, GDK_WINDOW_XID(gw), RevertToParent, CurrentTime);
}

bool FakeKeysym(Display* d, KeySym sym, bool press)
{
    KeyCode code = XKeysymToKeycode(d, sym);
    if (!code)
        return false;
    XTestFakeKeyEvent(d, code, press ? True : False, CurrentTime);
    return true;
}

} // namespace

bool GtkBackend::SimulateKey(UINT vk, bool press)
{
    Display* d = XDisplayOf();
    guint sym = KeyvalOfVirtualKey(vk);
    if (!d || !sym)
        return false;
    FocusActiveWindow(d);
    bool ok = FakeKeysym(d, sym, press);
    XSync(d, False);
    RunUntilIdle();
    return ok;
}

unsigned long GtkBackend::NativeWindowId(CWnd* topLevel)
{
    GtkNode* n = impl().Find(topLevel);
    GdkWindow* gw = n && n->window ? gtk_widget_get_window(n->window) : nullptr;
    return gw && GDK_IS_X11_WINDOW(gw) ? GDK_WINDOW_XID(gw) : 0;
}

void GtkBackend::RunLater(std::function<void()> fn, unsigned milliseconds)
{
    auto* held = new std::function<void()>(std::move(fn));
    g_timeout_add(
        milliseconds,
        [](gpointer data) -> gboolean {
            auto* f = static_cast<std::function<void()>*>(data);
            (*f)();
            delete f;
            return G_SOURCE_REMOVE;
        },
        held);
}

bool GtkBackend::SimulateKeyStroke(UINT vk)
{
    return SimulateKey(vk, true) && SimulateKey(vk, false);
}

bool GtkBackend::SimulateTyping(const std::string& text)
{
    Display* d = XDisplayOf();
    if (!d)
        return false;
    FocusActiveWindow(d);
    for (unsigned char c : text) {
        KeySym sym = c == '\n' ? XK_Return : c == ' ' ? XK_space : KeySym(c);
        KeyCode code = XKeysymToKeycode(d, sym);
        if (!code)
            return false;
        // A symbol that is not the key's first needs Shift.
        bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shift)
            FakeKeysym(d, XK_Shift_L, true);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shift)
            FakeKeysym(d, XK_Shift_L, false);
        XSync(d, False);
        RunUntilIdle();
    }
    return true;
}

} // namespace vistrel
