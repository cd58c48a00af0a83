#include "editor/vistrel_ctrl.h"

#include "document/kanvo_doc.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/vistrel_ctrl_methods.h"
#include "platform/win/toolbar.h" // AfxLoadString
#include "sdk/vistrel_ids.h"

#include <algorithm>

namespace vistrel {

void ThrowNotAvailable()
{
    AfxThrowOleDispatchException(0, kNotAvailableText);
}

} // namespace vistrel

namespace {

// The control's class factory: ProgID "VISTREL.VistrelCtrl.1", registered as an insertable control
// with apartment threading.
class CVistrelCtrlFactory : public COleObjectFactory {
public:
    CVistrelCtrlFactory()
        : COleObjectFactory(VistrelModuleState(), vistrel::ids::CLSID_Vistrel, RUNTIME_CLASS(CVistrelCtrl),
                            vistrel::ids::ProgID_VistrelCtrl)
    {
    }
    BOOL UpdateRegistry(BOOL bRegister) override
    {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, m_progId);
        RegisterControlResources();
        CString userType;
        AfxLoadString(IDS_VISTREL, userType);
        return AfxOleRegisterControlClass(m_module.LibraryPath(), m_clsid, m_progId, userType.str(), IDB_VISTREL,
                                          afxRegInsertable | afxRegApartmentThreading, CVistrelCtrl::kMiscStatus,
                                          vistrel::ids::LIBID_VISTRELLib, vistrel::ids::VISTRELLib_Major,
                                          vistrel::ids::VISTRELLib_Minor);
    }
};

CVistrelCtrlFactory ctrlFactory;

} // namespace

IMPLEMENT_DYNCREATE(CVistrelCtrl, CActiveXDocControl)

BEGIN_MESSAGE_MAP(CVistrelCtrl, CActiveXDocControl)
END_MESSAGE_MAP()

CVistrelCtrl::CVistrelCtrl()
{
    RegisterControlResources();
    try {
        // The dispatch and event interface ids.
        InitializeIIDs(&vistrel::ids::DIID__DVistrel, &vistrel::ids::DIID__DVistrelEvents);
        // The initial extent.
        SetInitialSize(810, 480);
        // The template for the drawing document, the frame and the editing view.
        m_pDocTemplate =
            new CControlDocTemplate(RUNTIME_CLASS(CKanvoDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKanvoView));
        SetDocTemplate(m_pDocTemplate);
    } catch (const CException&) {
        AfxMessageBox("Initial error, please reload retry !", MB_OK);
    }
    // Counted with the guard in every case, so that the destructor balances it.
    GdiplusGuard().AddInstance();
}

CVistrelCtrl::~CVistrelCtrl()
{
    GdiplusGuard().RemoveInstance();
    // The base class deletes the template.
}

void CVistrelCtrl::DoPropExchange(CPropExchange* pPX)
{
    // The version.
    ExchangeVersion(pPX, kVersion);
    // The base class's entries.
    COleControl::DoPropExchange(pPX);
    // The twelve, without defaults.
    PX_Bool(pPX, "bShowGrid", bShowGrid);
    PX_Bool(pPX, "bShowRuler", bShowRuler);
    PX_Bool(pPX, "bShowTemplate", bShowTemplate);
    PX_Bool(pPX, "bShowToolBar", bShowToolBar);
    PX_Color(pPX, "clrGrid", clrGrid);
    PX_Color(pPX, "clrMargin", clrMargin);
    PX_Color(pPX, "clrPaper", clrPaper);
    PX_Short(pPX, "nBottomMargin", nBottomMargin);
    PX_Short(pPX, "nTopMargin", nTopMargin);
    PX_Short(pPX, "nLeftMargin", nLeftMargin);
    PX_Short(pPX, "nRightMargin", nRightMargin);
    PX_Color(pPX, "clrTemplateBk", clrTemplateBk);
}

void CVistrelCtrl::OnResetState()
{
    COleControl::OnResetState();
}

void CVistrelCtrl::OnDraw(CDC*, const CRect&, const CRect&)
{
    // The frame covers the whole client area.
}

COlePropertyPage* CVistrelCtrl::CreatePropPage(int index)
{
    return index == 0 ? new CVistrelPropPage : nullptr;
}

const vistrel::DispatchTable& CVistrelCtrl::GetDispatchTable() const
{
    return DispatchTableOfClass();
}

const vistrel::DispatchTable& CVistrelCtrl::DispatchTableOfClass()
{
    static const vistrel::DispatchTable table = [] {
        vistrel::DispatchTable t("_DVistrel", vistrel::ids::DIID__DVistrel);
        using C = CVistrelCtrl;
        vistrel::AddMemberProperty(t, 1, "bShowToolBar", VT_BOOL, &C::bShowToolBar, &C::OnbShowToolBarChanged);
        vistrel::AddMemberProperty(t, 2, "bShowRuler", VT_BOOL, &C::bShowRuler, &C::OnbShowRulerChanged);
        vistrel::AddMemberProperty(t, 3, "bShowTemplate", VT_BOOL, &C::bShowTemplate, &C::OnbShowTemplateChanged);
        vistrel::AddMemberProperty(t, 4, "bShowGrid", VT_BOOL, &C::bShowGrid, &C::OnbShowGridChanged);
        vistrel::AddMemberProperty(t, 5, "clrPaper", VT_COLOR, &C::clrPaper, &C::OnclrPaperChanged);
        vistrel::AddMemberProperty(t, 6, "clrMargin", VT_COLOR, &C::clrMargin, &C::OnclrMarginChanged);
        vistrel::AddMemberProperty(t, 7, "clrGrid", VT_COLOR, &C::clrGrid, &C::OnclrGridChanged);
        vistrel::AddMemberProperty(t, 8, "nLeftMargin", VT_I2, &C::nLeftMargin, &C::OnnLeftMarginChanged);
        vistrel::AddMemberProperty(t, 9, "nRightMargin", VT_I2, &C::nRightMargin, &C::OnnRightMarginChanged);
        vistrel::AddMemberProperty(t, 10, "nTopMargin", VT_I2, &C::nTopMargin, &C::OnnTopMarginChanged);
        vistrel::AddMemberProperty(t, 11, "nBottomMargin", VT_I2, &C::nBottomMargin, &C::OnnBottomMarginChanged);
        vistrel::AddMemberProperty(t, 12, "clrTemplateBk", VT_COLOR, &C::clrTemplateBk, &C::OnclrTemplateBkChanged);
        // The methods by family, in dispid order; the stock About method last.
        vistrel::automation::MethodList methods;
        vistrel::automation::AddFileMethods(methods);
        vistrel::automation::AddPageMethods(methods);
        vistrel::automation::AddStyleMethods(methods);
        vistrel::automation::AddGeometryMethods(methods);
        vistrel::automation::AddCommandMethods(methods);
        std::stable_sort(methods.entries.begin(), methods.entries.end(),
                         [](const vistrel::DispEntry& a, const vistrel::DispEntry& b) {
                             return (a.dispid < 0) == (b.dispid < 0) ? a.dispid < b.dispid : b.dispid < 0;
                         });
        for (vistrel::DispEntry& e : methods.entries)
            t.Add(std::move(e));
        return t;
    }();
    return table;
}

CMainFrame* CVistrelCtrl::GetMainFrame() const
{
    if (!m_hWnd || !m_pFrameWnd || CWnd::FromHandle(m_pFrameWnd->m_hWnd) != m_pFrameWnd)
        return nullptr;
    return dynamic_cast<CMainFrame*>(m_pFrameWnd);
}

CKanvoDoc* CVistrelCtrl::GetKanvoDoc() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CKanvoDoc*>(frame->GetActiveDocument()) : nullptr;
}

CKanvoView* CVistrelCtrl::GetKanvoView() const
{
    CKanvoDoc* doc = GetKanvoDoc();
    return doc ? dynamic_cast<CKanvoView*>(doc->GetView()) : nullptr;
}

CMainFrame* CVistrelCtrl::RequireFrame() const
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        AfxThrowOleDispatchException(0, vistrel::kNoWindowText);
    return frame;
}

CKanvoDoc* CVistrelCtrl::RequireDoc() const
{
    RequireFrame();
    CKanvoDoc* doc = GetKanvoDoc();
    if (!doc)
        AfxThrowOleDispatchException(0, vistrel::kNoWindowText);
    return doc;
}

CKanvoView* CVistrelCtrl::RequireView() const
{
    RequireDoc();
    CKanvoView* view = GetKanvoView();
    if (!view)
        AfxThrowOleDispatchException(0, vistrel::kNoWindowText);
    return view;
}
