#pragma once
// What the targets that need the editor share: one control, made by the module's factory and
// sited in a hidden window as a container sites it, kept for the whole run and let go at exit as
// a container lets it go, so that it removes its temporary folders (the built-in libraries it
// writes out). Each input works on its document and view; message boxes answer their first button
// and their log is cleared.

#include "document/kanvo_doc.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/vistrel_ctrl.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"

#include <cstdlib>

namespace fuzz {

struct Editor {
    static Editor& Get()
    {
        static Editor* editor = [] {
            auto* made = new Editor;
            s_made = made;
            // Registered once the control is made: it runs before the destructors of what was made
            // before it, the platform's state the control's destruction uses among them.
            std::atexit(&Destroy);
            return made;
        }();
        editor->backend->Reset();
        return *editor;
    }

    // The view's client area drawn at the view's zoom onto a memory bitmap.
    void Draw()
    {
        CRect client;
        view->GetClientRect(&client);
        CDC screen, mem;
        CBitmap bitmap;
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, std::max(1, int(client.Width())), std::max(1, int(client.Height())));
        CBitmap* old = mem.SelectObject(&bitmap);
        view->OnDraw(&mem);
        mem.SelectObject(old);
    }

    vistrel::HeadlessBackend* backend = nullptr;
    CWnd host;
    CVistrelCtrl* control = nullptr;
    CKanvoDoc* doc = nullptr;
    CKanvoView* view = nullptr;

private:
    static inline Editor* s_made = nullptr;
    IDispatch* dispatch = nullptr;

    // The control released and its window's host destroyed, as a container ends with a control.
    static void Destroy()
    {
        Editor* e = s_made;
        s_made = nullptr;
        if (!e)
            return;
        e->backend->Reset();
        e->dispatch->Release();
        if (e->host.m_hWnd)
            e->host.DestroyWindow();
        delete e;
    }

    Editor()
    {
        backend = &vistrel::HeadlessBackend::Install();
        IClassFactory* factory = nullptr;
        if (!host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 850, 520), nullptr, 0) ||
            DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)) !=
                S_OK ||
            factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)) != S_OK)
            std::abort();
        factory->Release();
        control = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
        if (control->Activate(&host, CRect(0, 0, 810, 480)) != S_OK)
            std::abort();
        doc = control->GetKanvoDoc();
        view = control->GetKanvoView();
        if (!doc || !view)
            std::abort();
    }
};

} // namespace fuzz
