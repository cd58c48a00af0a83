#pragma once
// A control made by the module's factory and sited in a hidden container window, driven through
// its dispatch interface by member name as a container would.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/vistrel_ctrl.h"
#include "platform/com/dispatch_driver.h"
#include "platform/win/clipboard.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"
#include "shapes/pack_obj.h"
#include "shapes/vector_rect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Results print with their type.
inline void PrintTo(const VARIANT& v, std::ostream* os)
{
    *os << vistrel::VarTypeName(v.vt) << " ";
    if (v.vt == VT_BSTR)
        *os << '"' << v.bstrVal << '"';
    else if (v.vt == VT_R4)
        *os << v.fltVal;
    else if (v.vt == VT_COLOR)
        *os << std::hex << "0x" << uint32_t(v.lVal) << std::dec;
    else
        *os << v.lVal;
}

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run outside CTest too, the control reads the build's system folder (Config.xml and its
        // libraries), unless a test has set its own.
        ::setenv("VISTREL_SYSTEM_DIR", VISTREL_BINARY_DIR "/system", 0);
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        // The clipboard is the process's: what an earlier test copied is gone.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600), nullptr, 0));
        IDispatch* dispatch = NewControl();
        ASSERT_NE(dispatch, nullptr);
        ctrl = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
        driver.AttachDispatch(dispatch);
        if (siteAtStart)
            Site();
    }
    void TearDown() override
    {
        driver.ReleaseDispatch();
        ctrl = nullptr;
        if (host.m_hWnd)
            host.DestroyWindow();
        backend->Reset();
    }
    // A new control from the module's factory, as its dispatch interface; null on failure.
    static IDispatch* NewControl()
    {
        IClassFactory* factory = nullptr;
        if (DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)) !=
                S_OK ||
            !factory)
            return nullptr;
        IDispatch* dispatch = nullptr;
        if (factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)) != S_OK)
            dispatch = nullptr;
        factory->Release();
        return dispatch;
    }
    void Site()
    {
        SIZE extent{};
        ctrl->GetExtent(&extent);
        ASSERT_EQ(ctrl->Activate(&host, CRect(0, 0, extent.cx, extent.cy)), S_OK);
        vistrel::PumpMessages();
    }

    // A method or property get by name (any case), with the table's result type.
    VARIANT Call(const std::string& name, const std::vector<VARIANT>& args = {})
    {
        const DISPID id = driver.GetDispId(name);
        const vistrel::DispatchTable& t = ctrl->GetDispatchTable();
        const vistrel::DispEntry* e = t.Find(id, vistrel::DispKind::method);
        if (!e)
            e = t.Find(id, vistrel::DispKind::propget);
        return driver.InvokeHelper(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, e ? e->result : VT_EMPTY, {}, args,
                                   name);
    }
    void Put(const std::string& name, const VARIANT& value)
    {
        driver.InvokeHelper(driver.GetDispId(name), DISPATCH_PROPERTYPUT, VT_EMPTY, {}, {value}, name);
    }
    // The text of the error a call fails with, empty when it succeeds.
    std::string CallError(const std::string& name, const std::vector<VARIANT>& args = {})
    {
        try {
            Call(name, args);
        } catch (const vistrel::DispatchError& e) {
            return e.what();
        }
        return {};
    }

    CKanvoDoc* Doc() { return ctrl->GetKanvoDoc(); }
    CKanvoView* View() { return ctrl->GetKanvoView(); }
    CMainFrame* Frame() { return ctrl->GetMainFrame(); }

    // A rectangle of the document, placed by centre and size.
    CVectorRect* AddRect(float cx, float cy, float w, float h)
    {
        auto* r = new CVectorRect;
        Doc()->AddObject(r);
        r->SetPosition(Gdiplus::PointF(cx, cy), w, h, 0);
        return r;
    }

    // The shape taken out of the list into a group of its own, which takes its place.
    CPackObj* GroupAlone(CBaseObj* member)
    {
        Doc()->RemoveObject(member);
        auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        group->AppendMember(member);
        Doc()->AddObject(group);
        group->AssignPackCode();
        group->GetBounds(nullptr, TRUE);
        return group;
    }

    static VARIANT L(int32_t v) { return VARIANT::Long(v); }
    static VARIANT S(int16_t v) { return VARIANT::Short(v); }
    static VARIANT F(float v) { return VARIANT::Float(v); }
    static VARIANT B(bool v) { return VARIANT::Bool(v); }
    static VARIANT Str(const std::string& v) { return VARIANT::String(v); }
    static VARIANT C(OLE_COLOR v) { return VARIANT::Color(v); }

    bool siteAtStart = true;
    vistrel::HeadlessBackend* backend = nullptr;
    CWnd host;
    CVistrelCtrl* ctrl = nullptr;
    COleDispatchDriver driver;
};
