#pragma once
// The contract between the window model and a display backend. The model keeps every window's
// state; a backend supplies the clock, mirrors windows natively (GTK) or not at all (headless),
// delivers input through the vistrel::Input* functions, and answers modal requests.

#include "platform/base/pixel_buffer.h"
#include "platform/win/wnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDialog;

namespace vistrel {

namespace Gdiplus {
class Surface;
}

// A request for a file name, as the class library's file dialog holds it.
struct FileDialogRequest {
    bool open = true;
    std::string title;
    std::string defaultExt;
    std::string fileName; // initial name; the chosen path on OK
    std::string filter;   // the class library's "Text|*.txt|All|*.*||" form
    int filterIndex = 1;  // one-based, as OPENFILENAME's nFilterIndex; the chosen index on OK
    std::string initialDir;
    DWORD flags = 0;
};

// The print dialog: the page range asked for and the file the printer writes (headless and PDF printing).
struct PrintDialogRequest {
    UINT minPage = 1;
    UINT maxPage = 0xFFFF;
    UINT fromPage = 1; // the chosen range on OK
    UINT toPage = 0xFFFF;
    bool allPages = true;
    std::string outputPath;
};

struct ColorDialogRequest {
    COLORREF color = 0; // initial colour; the chosen colour on OK
    COLORREF customColors[16] = {};
    DWORD flags = 0;
};

// One entry of a popup menu as the backend shows it.
struct PopupMenuItem {
    UINT id = 0;      // 0 for a separator or a submenu
    std::string text; // with the '&' mnemonic marks and a "\tCtrl+X" key hint
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<PopupMenuItem> submenu;
};

struct DragImageState;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual const char* Name() const = 0;

    // Milliseconds on the backend's clock (virtual in headless).
    virtual uint64_t TickCount() = 0;
    // Called by modal loops when the message queue is empty: waits for and delivers further events.
    // Returns false when no event can ever arrive (headless).
    virtual bool WaitForEvents() = 0;
    // A blocking message read found nothing and nothing can come (see GetMessage).
    virtual void MessageReadRanDry() {}
    // Blocks the thread for ms milliseconds.
    virtual void Sleep(uint32_t ms);

    // Native mirroring of the model; the headless backend keeps none.
    virtual void WindowCreated(CWnd*) {}
    virtual void WindowDestroyed(CWnd*) {}
    virtual void WindowChanged(CWnd*) {} // rectangle, style, visibility or text changed
    virtual void InvalidateRequested(CWnd*) {}
    // A window's scroll-bar range, position or visibility changed (the model keeps them; a backend
    // with a display shows them).
    virtual void ScrollBarsChanged(CWnd*) {}
    // The surface a window's paint draws on, sized to its client area; null when there is none.
    // drawn, when given, is the only part of the client area that the caller draws on (a backend
    // with a display shows that part anew); null for anywhere.
    virtual Gdiplus::Surface* PaintSurface(CWnd*, const RECT* /*drawn*/ = nullptr) { return nullptr; }
    virtual void CursorChanged(HCURSOR) {}
    virtual void CaptureChanged(CWnd*) {}
    // The window with the keyboard focus changed (null: none).
    virtual void FocusChanged(CWnd*) {}

    // The clipboard is being opened: a backend with a desktop clipboard brings in what another program
    // offers there. Changed: the clipboard was closed after its contents changed; the backend offers them.
    virtual void ClipboardOpened() {}
    virtual void ClipboardChanged() {}
    // The drag image appeared, moved, changed or went (see CImageList::BeginDrag).
    virtual void DragImageChanged(const DragImageState&) {}
    // The tool tip shown for a window changed: its text (empty: none) over the tool's area.
    virtual void ToolTipChanged(CWnd*, const std::string& /*text*/, const RECT& /*area*/) {}

    // The screen's size in pixels (SM_CXSCREEN, SM_CYSCREEN).
    virtual CSize ScreenSize() { return CSize(1024, 768); }
    // The sound of MessageBeep (its MB_ICON* type, or 0xFFFFFFFF for the simple beep).
    virtual void Beep(UINT type) { (void)type; }

    // Runs the loop until no event, message, paint or draw is pending (tests, screenshots).
    virtual void RunUntilIdle() {}
    // A top-level window's client area as it shows now, child windows and native controls included,
    // once pending paints and draws are done; empty when the window cannot be read.
    virtual PixelBuffer CaptureWindow(CWnd* topLevel) = 0;

    // Modal answers. Each returns what the native dialog would.
    virtual int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // A modal dialog has finished OnInitDialog and its loop is about to run.
    virtual void DialogReady(CDialog* dialog) = 0;
    virtual bool FileDialog(CWnd* owner, FileDialogRequest& request) = 0;
    virtual bool ColorDialog(CWnd* owner, ColorDialogRequest& request) = 0;
    // The print dialog; without an answer of its own a backend cancels it.
    virtual bool PrintDialog(CWnd*, PrintDialogRequest&) { return false; }
    // A print job has written its whole PDF to the file the print dialog named.
    virtual void PrintJobWritten(const std::string&) {}
    // Shows a popup menu at a screen point and returns the chosen command id, 0 for none.
    virtual UINT TrackPopupMenu(CWnd* owner, const std::vector<PopupMenuItem>& items, POINT screen) = 0;

    // Hands a file to the desktop's application for its content type; false when none takes it.
    virtual bool OpenDocument(const std::string& path)
    {
        (void)path;
        return false;
    }
    // Hands a web or mail address (already checked by OpenUrl) to the desktop's handler for its scheme;
    // true when the handler started.
    virtual bool OpenUrl(const std::string& url)
    {
        (void)url;
        return false;
    }
};

// The backend in use; chosen on first use by VISTREL_BACKEND ("headless" or "gtk"); without it gtk when a
// display is reachable and the gtk backend can be had (linked, or its module loaded), else headless.
WindowBackend& Backend();
// Replaces the backend (tests, the GTK backend at start-up). The previous one is returned.
std::unique_ptr<WindowBackend> SetBackend(std::unique_ptr<WindowBackend> backend);
// A backend maker registered by name (the GTK backend registers "gtk").
using BackendFactory = std::unique_ptr<WindowBackend> (*)();
void RegisterBackendFactory(const char* name, BackendFactory factory);
// The path of a backend module named fileName beside the platform library, wherever that was loaded from.
std::string BackendModulePath(const std::string& fileName);
// Loads the backend module at an absolute path, which registers the factory called name as it loads;
// the module passes the rule of every library loaded by path first (LoadTrustedLibrary). False with
// the reason in *error when the module is refused, cannot be loaded or registers no such factory.
bool LoadBackendModule(const std::string& path, const char* name, std::string* error);
// Makes the default headless backend; defined by the headless backend.
std::unique_ptr<WindowBackend> MakeHeadlessBackend();

} // namespace vistrel
