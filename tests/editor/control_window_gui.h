#pragma once
// The editor's gui tests: a control made by the module's factory and sited in a real top-level
// window on the display, and the colour samples of their screenshots.

#include "editor/control_module.h"
#include "editor/vistrel_ctrl.h"
#include "platform/win/dc.h"
#include "platform/win/gtk_test_support.h"
#include "sdk/vistrel_ids.h"

#include <gtest/gtest.h>

namespace gui_test {

// Screenshot samples as the window layer's gui tests take them, at a point.
inline uint32_t Rgb(const vistrel::PixelBuffer& shot, CPoint p)
{
    return ::Rgb(shot, p.x, p.y);
}
inline uint32_t Rgb(COLORREF c)
{
    return ColourOf(c);
}
using ::RectIn;

// A control sited over the whole client area of a new visible top-level window; null on failure
// (reported). The caller releases the control and destroys the window.
inline CVistrelCtrl* OpenControl(CWnd& host, const char* title, const CRect& rect)
{
    EXPECT_TRUE(host.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, 0));
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    if (!factory)
        return nullptr;
    IDispatch* dispatch = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    factory->Release();
    if (!dispatch)
        return nullptr;
    auto* control = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
    CRect client;
    host.GetClientRect(&client);
    EXPECT_EQ(control->Activate(&host, client), S_OK);
    return control;
}

} // namespace gui_test
