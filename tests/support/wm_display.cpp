// Linked into every test program made of *_wm_test.cpp files: before anything opens a display, the
// program moves to the one with a window manager that scripts/common.sh's ensure_display started
// (VISTREL_WM_DISPLAY), and so do the programs it starts. Without that variable it keeps DISPLAY,
// which must then have a window manager of its own (a desktop session); WmTest checks that.

#include <cstdlib>

namespace {

struct MoveToWindowManagerDisplay {
    MoveToWindowManagerDisplay()
    {
        if (const char* display = std::getenv("VISTREL_WM_DISPLAY"); display && *display)
            setenv("DISPLAY", display, 1);
    }
} g_move;

} // namespace
