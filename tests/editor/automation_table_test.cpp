#include "automation_fixture.h"

#include "editor/vistrel_type_library.h"
#include "platform/com/type_library.h"

#include <algorithm>
#include <cctype>

namespace {

struct Row {
    DISPID dispid;
    const char* name;
    const char* kind;
    const char* signature;
};

// The interface as containers know it: properties with their get and put, then the methods by
// dispid, the stock About method last. Names are spelt as scripts call them.
const Row kInterface[] = {
    {1, "bShowToolBar", "propget", "BOOL()"},
    {1, "bShowToolBar", "propput", "void(BOOL value)"},
    {2, "bShowRuler", "propget", "BOOL()"},
    {2, "bShowRuler", "propput", "void(BOOL value)"},
    {3, "bShowTemplate", "propget", "BOOL()"},
    {3, "bShowTemplate", "propput", "void(BOOL value)"},
    {4, "bShowGrid", "propget", "BOOL()"},
    {4, "bShowGrid", "propput", "void(BOOL value)"},
    {5, "clrPaper", "propget", "OLE_COLOR()"},
    {5, "clrPaper", "propput", "void(OLE_COLOR value)"},
    {6, "clrMargin", "propget", "OLE_COLOR()"},
    {6, "clrMargin", "propput", "void(OLE_COLOR value)"},
    {7, "clrGrid", "propget", "OLE_COLOR()"},
    {7, "clrGrid", "propput", "void(OLE_COLOR value)"},
    {8, "nLeftMargin", "propget", "short()"},
    {8, "nLeftMargin", "propput", "void(short value)"},
    {9, "nRightMargin", "propget", "short()"},
    {9, "nRightMargin", "propput", "void(short value)"},
    {10, "nTopMargin", "propget", "short()"},
    {10, "nTopMargin", "propput", "void(short value)"},
    {11, "nBottomMargin", "propget", "short()"},
    {11, "nBottomMargin", "propput", "void(short value)"},
    {12, "clrTemplateBk", "propget", "OLE_COLOR()"},
    {12, "clrTemplateBk", "propput", "void(OLE_COLOR value)"},
    {13, "NewDocument", "method", "BOOL()"},
    {14, "OpenDocument", "method", "BOOL(BSTR filename)"},
    {15, "SaveDocument", "method", "BOOL(BSTR filename)"},
    {16, "Undo", "method", "void(short nTimes)"},
    {17, "Redo", "method", "void(short nTimes)"},
    {18, "Cut", "method", "void()"},
    {19, "Copy", "method", "void()"},
    {20, "Paste", "method", "void()"},
    {21, "SelectAll", "method", "void()"},
    {22, "Delete", "method", "void()"},
    {23, "ZoomView", "method", "void(float percent)"},
    {24, "ZoomViewFitWidth", "method", "void()"},
    {25, "ZoomViewFitWholePage", "method", "void()"},
    {26, "ZoomViewUserDef", "method", "void()"},
    {27, "ShowToolBar", "method", "void(BOOL bShow)"},
    {28, "ShowRuler", "method", "void(BOOL bShow)"},
    {29, "ShowGrid", "method", "void(BOOL bShow)"},
    {30, "ShowGuideLine", "method", "void(BOOL bShow)"},
    {31, "ShowTemplates", "method", "void(BOOL bShow)"},
    {32, "SetAddLineState", "method", "void()"},
    {33, "SetAddRectangleState", "method", "void()"},
    {34, "SetAddEllipseState", "method", "void()"},
    {35, "SetAddArcState", "method", "void()"},
    {36, "SetAddBezierState", "method", "void()"},
    {37, "PrintSetupDlg", "method", "void()"},
    {38, "SetAddTextState", "method", "void()"},
    {39, "SetAddImageState", "method", "void()"},
    {40, "SetAddConnectLineState", "method", "void()"},
    {41, "SetAddConnectDotState", "method", "void()"},
    {42, "SetAddOleObjectState", "method", "void()"},
    {43, "SetStateNone", "method", "void()"},
    {44, "LineDlg", "method", "void()"},
    {45, "FillDlg", "method", "void()"},
    {46, "TextDlg", "method", "void()"},
    {47, "PortectDlg", "method", "void()"},
    {48, "PageSetupDlg", "method", "void()"},
    {49, "PrintDlg", "method", "void()"},
    {50, "GetSelObjectTypeID", "method", "long()"},
    {51, "GetSelObjectID", "method", "long()"},
    {52, "SetObjectProperty", "method", "void(long id, BSTR properity)"},
    {53, "GetObjectProperty", "method", "BSTR(long id)"},
    {54, "SetLineColor", "method", "void(long id, OLE_COLOR clrLine)"},
    {55, "GetLineColor", "method", "OLE_COLOR(long id)"},
    {56, "SetLineWidth", "method", "void(long id, float width)"},
    {57, "GetLineWidth", "method", "float(long id)"},
    {58, "GetLineStyle", "method", "short(long id)"},
    {59, "SetLineStyle", "method", "void(long id, short uStyle)"},
    {60, "SetLineStartCap", "method", "void(long id, short uCap, short uSize)"},
    {61, "GetLineStartCapStyle", "method", "short(long id)"},
    {62, "GetLineStartCapSize", "method", "short(long id)"},
    {63, "SetLineEndCap", "method", "void(long id, short uCap, short uSize)"},
    {64, "GetLineEndCapStyle", "method", "short(long id)"},
    {65, "GetLineEndCapSize", "method", "short(long id)"},
    {66, "SetLineAlpha", "method", "void(long id, short alpha)"},
    {67, "GetLineAlpha", "method", "short(long id)"},
    {68, "SetColorFill", "method", "void(long id, OLE_COLOR color)"},
    {69, "SetPatternFill", "method", "void(long id, short uPattern, OLE_COLOR clrFore, OLE_COLOR clrBack)"},
    {70, "SetGradientFill", "method", "void(long id, short uType, OLE_COLOR clrFore, OLE_COLOR clrBack)"},
    {71, "SetImageFill", "method", "void(long id, BSTR sPath)"},
    {72, "GetFillForeColor", "method", "OLE_COLOR(long id)"},
    {73, "GetFillBackColor", "method", "OLE_COLOR(long id)"},
    {74, "SetFillAlpha", "method", "void(long id, short alpha)"},
    {75, "GetFillAlpha", "method", "short(long id)"},
    {76, "GetFillMode", "method", "short(long id)"},
    {77, "SetShadowMode", "method", "void(long id, short uMode)"},
    {78, "GetShadowMode", "method", "short(long id)"},
    {79, "SetColorShadow", "method", "void(long id, OLE_COLOR color)"},
    {80, "GetShadowForeColor", "method", "OLE_COLOR(long id)"},
    {81, "SetPatternShadow", "method", "void(long id, short uPattern, OLE_COLOR clrFore, OLE_COLOR clrBack)"},
    {82, "GetShadowBackColor", "method", "OLE_COLOR(long id)"},
    {83, "SetGradientShadow", "method", "void(long id, short uType, OLE_COLOR clrFore, OLE_COLOR clrBack)"},
    {84, "GetShadowAlpha", "method", "short(long id)"},
    {85, "SetShadowAngle", "method", "void(long id, float angle)"},
    {86, "SetShadowAlpha", "method", "void(long id, short alpha)"},
    {87, "SetShadowScale", "method", "void(long id, float scale)"},
    {88, "SetShadowOffset", "method", "void(long id, float x, float y)"},
    {89, "GetShadowScale", "method", "float(long id)"},
    {90, "GetShadowAngle", "method", "float(long id)"},
    {91, "GetShadowHOffset", "method", "float(long id)"},
    {92, "GetShadowVOffset", "method", "float(long id)"},
    {93, "GetTextColor", "method", "OLE_COLOR(long id)"},
    {94, "GetTextBold", "method", "BOOL(long id)"},
    {95, "GetTextItalic", "method", "BOOL(long id)"},
    {96, "GetTextUnderline", "method", "BOOL(long id)"},
    {97, "GetTextFontName", "method", "BSTR(long id)"},
    {98, "GetTextFontSize", "method", "float(long id)"},
    {99, "GetTextHAlignMode", "method", "short(long id)"},
    {100, "GetTextVAlignMode", "method", "short(long id)"},
    {101, "SwitchSelectedItemsFocus", "method", "void()"},
    {102, "AboutDlg", "method", "void()"},
    {103, "ScaleItem", "method", "void(long id, float width, float height)"},
    {104, "ScaleItem2", "method", "void(long id, float offsetX, float offsetY)"},
    {105, "ScaleItem3", "method", "void(long id, float rateX, float rateY)"},
    {106, "MoveTo", "method", "void(long id, float x, float y)"},
    {107, "MoveOffset", "method", "void(long id, float offsetX, float offsetY)"},
    {108, "RotateAt", "method", "void(long id, float angel, float xPos, float yPos)"},
    {109, "SendToTopLayer", "method", "void()"},
    {110, "SendToBottomLayer", "method", "void()"},
    {111, "SendToHigherLayer", "method", "void()"},
    {112, "SendToLowerLayer", "method", "void()"},
    {113, "NudgeUp", "method", "void()"},
    {114, "NudgeDown", "method", "void()"},
    {115, "NudgeLeft", "method", "void()"},
    {116, "NudgeRight", "method", "void()"},
    {117, "Rotate", "method", "void(long id, float angel)"},
    {118, "SetPageMargin", "method", "void(float left, float top, float right, float bottom)"},
    {119, "GetPageLeftMargin", "method", "float()"},
    {120, "GetPageRightMargin", "method", "float()"},
    {121, "GetPageTopMargin", "method", "float()"},
    {122, "GetPageBottomMargin", "method", "float()"},
    {123, "SetPagePaperSize", "method", "void(float width, float height)"},
    {124, "GetPagePaperWidth", "method", "float()"},
    {125, "GetPagePaperHeight", "method", "float()"},
    {126, "SetPaperSizeByPrint", "method", "void(short index)"},
    {127, "SetPageOrient", "method", "void(short bHorizon)"},
    {128, "GetPageOrient", "method", "short()"},
    {129, "SetPagePaperBkColor", "method", "void(OLE_COLOR clrBk)"},
    {130, "GetPagePaperBkColor", "method", "OLE_COLOR()"},
    {131, "SetPageMarginColor", "method", "void(OLE_COLOR clrMargin)"},
    {132, "GetPageMarginColor", "method", "OLE_COLOR()"},
    {133, "SetRulerUnit", "method", "void(short unit)"},
    {134, "GetRulerUnit", "method", "short()"},
    {135, "SetGridColor", "method", "void(OLE_COLOR clrGrid)"},
    {136, "GetGridColor", "method", "OLE_COLOR()"},
    {137, "SetGridSpace", "method", "void(float space)"},
    {138, "SetSubGridNum", "method", "void(short num)"},
    {139, "GetSubGridNum", "method", "short()"},
    {140, "SetGridStyle", "method", "void(short style)"},
    {141, "GetGridStyle", "method", "short()"},
    {142, "GetGridSpace", "method", "float()"},
    {143, "SetProtectType", "method", "void(long id, long locktype)"},
    {144, "GetProtectType", "method", "long(long id)"},
    {145, "InvalidateClient", "method", "void()"},
    {146, "IsDocumentModified", "method", "BOOL()"},
    {147, "CanLoadExternalTemplate", "method", "BOOL()"},
    {148, "LoadTemplate", "method", "short(BSTR filename, BSTR title)"},
    {149, "UnloadTemplate", "method", "void(short id)"},
    {150, "AlignLeft", "method", "void()"},
    {151, "AlignHCenter", "method", "void()"},
    {152, "AlignRight", "method", "void()"},
    {153, "AlignTop", "method", "void()"},
    {154, "AlignVCenter", "method", "void()"},
    {155, "AlignBottom", "method", "void()"},
    {156, "AdjustPosVCenter", "method", "void()"},
    {157, "AdjustPosHCenter", "method", "void()"},
    {158, "EvenlyHSpace", "method", "void()"},
    {159, "EvenlyVSpace", "method", "void()"},
    {160, "AdjustSameWidth", "method", "void()"},
    {161, "AdjustSameHeight", "method", "void()"},
    {162, "Group", "method", "void()"},
    {163, "UnGroup", "method", "void()"},
    {164, "ExportObjAsImage", "method", "BOOL(long id, short format, BSTR sPath)"},
    {165, "ExportDocAsImage", "method", "BOOL(short format, BSTR sPath)"},
    {166, "AddAction", "method", "void(BSTR name)"},
    {167, "ResetAction", "method", "void()"},
    {168, "ShowConnectDot", "method", "void(BOOL bShow)"},
    {169, "DocSaveAs", "method", "void()"},
    {170, "DocOpen", "method", "void()"},
    {171, "PrintPreview", "method", "void()"},
    {172, "OpenWebFile", "method", "BOOL(BSTR strPath)"},
    {173, "SaveWebFile", "method", "BOOL(BSTR strPath, long nType)"},
    {174, "FTPUploadFile", "method", "BOOL(BSTR strURL, BSTR strFilePath, BSTR UserName, BSTR Password)"},
    {175, "FTPDownloadFile", "method", "BOOL(BSTR strURL, BSTR strFilePath, BSTR UserName, BSTR Password)"},
    {176, "HttpUploadFile", "method", "BOOL(BSTR strURL, BSTR strFilePath)"},
    {177, "HttpDownloadFile", "method", "BOOL(BSTR strURL, BSTR strFilePath)"},
    {178, "ShowDialog", "method", "void(long nDialogType)"},
    {-552, "AboutBox", "method", "void()"},
};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

TEST(AutomationTable, EveryEntryInOrderWithItsDispidNameKindAndSignature)
{
    const vistrel::DispatchTable& table = CVistrelCtrl::DispatchTableOfClass();
    const std::vector<vistrel::DispEntry>& entries = table.Entries();
    ASSERT_EQ(entries.size(), std::size(kInterface));
    for (size_t i = 0; i < entries.size(); ++i) {
        const vistrel::DispEntry& e = entries[i];
        const Row& want = kInterface[i];
        EXPECT_EQ(e.dispid, want.dispid) << want.name;
        EXPECT_EQ(e.name, want.name) << "entry " << i;
        EXPECT_STREQ(vistrel::DispKindName(e.kind), want.kind) << want.name;
        EXPECT_EQ(e.Signature(), want.signature) << want.name;
        EXPECT_TRUE(e.call) << want.name;
    }
    EXPECT_EQ(table.InterfaceName(), "_DVistrel");
    EXPECT_EQ(table.InterfaceId(), vistrel::ids::DIID__DVistrel);
}

TEST(AutomationTable, TypeLibraryDescribesTheTableItAnswersWith)
{
    const vistrel::TypeLibrary& lib = VistrelTypeLibrary();
    EXPECT_EQ(lib.name, "VISTRELLib");
    EXPECT_EQ(lib.libid, vistrel::ids::LIBID_VISTRELLib);
    EXPECT_EQ(lib.major, 1);
    EXPECT_EQ(lib.minor, 0);
    const vistrel::TypeLibInterface* d = lib.FindInterface("_DVistrel");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->members, &CVistrelCtrl::DispatchTableOfClass());
    EXPECT_EQ(d->flags, TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE);
    const vistrel::TypeLibInterface* events = lib.FindInterface("_DVistrelEvents");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->members, nullptr);
    ASSERT_EQ(lib.classes.size(), 1u);
    EXPECT_EQ(lib.classes[0].clsid, vistrel::ids::CLSID_Vistrel);

    const std::string text = lib.Describe();
    for (const char* part :
         {"[uuid(5A14CD3B-F2F7-4162-AAF1-7AB2B8DFC371), version(1.0), helpstring(\"Vistrel ActiveX Control "
          "module\"), helpfile(\"Vistrel.hlp\")]\nlibrary VISTRELLib\n{\n",
          "    [uuid(079B4BAD-9511-4F0D-A165-39AEF8E8ABD3), helpstring(\"Dispatch interface for Vistrel Control\"), "
          "hidden]\n    dispinterface _DVistrel\n    {\n        properties:\n            [id(1)] BOOL "
          "bShowToolBar;\n",
          "            [id(12)] OLE_COLOR clrTemplateBk;\n        methods:\n            [id(13)] BOOL "
          "NewDocument();\n            [id(14)] BOOL OpenDocument(BSTR filename);\n",
          "            [id(108)] void RotateAt(long id, float angel, float xPos, float yPos);\n",
          "            [id(178)] void ShowDialog(long nDialogType);\n            [id(-552)] void AboutBox();\n    "
          "};\n",
          "    [uuid(E1222743-0864-4A7D-BA91-C3831BF02BF3), helpstring(\"Event interface for Vistrel Control\")]\n    "
          "dispinterface _DVistrelEvents\n    {\n        properties:\n        methods:\n    };\n",
          "    [uuid(0D00DB79-F2EF-4976-B5AF-75E00585D2D0), helpstring(\"Vistrel Control\"), control]\n    coclass "
          "Vistrel\n    {\n        [default] dispinterface _DVistrel;\n        [default, source] dispinterface "
          "_DVistrelEvents;\n    };\n};\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Every method of the table has its line.
    for (const Row& r : kInterface) {
        if (std::string(r.kind) == "method") {
            EXPECT_NE(text.find("[id(" + std::to_string(r.dispid) + ")] "), std::string::npos) << r.name;
        }
    }
}

TEST_F(AutomationTest, NamesResolveInAnyCaseAndBadCallsAreRefusedBeforeTheyRun)
{
    for (const Row& r : kInterface) {
        DISPID id = 0;
        ASSERT_EQ(driver.m_lpDispatch->GetIDsOfNames(Lower(r.name), &id), S_OK) << r.name;
        EXPECT_EQ(id, r.dispid) << r.name;
    }
    EXPECT_EQ(driver.GetDispId("PORTECTDLG"), 47);
    EXPECT_EQ(driver.GetDispId("aboutbox"), -552);
    const float width = Doc()->m_PageInfo.PageWidth;
    struct Case {
        const char* name;
        std::vector<VARIANT> args;
        const char* error;
    } cases[] = {
        {"SetPagePaperSize", {F(1)}, "bad parameter count"},
        {"SetPagePaperSize", {F(1), F(2), F(3)}, "bad parameter count"},
        {"GetPagePaperWidth", {L(1)}, "bad parameter count"},
        {"SetPagePaperSize", {Str("wide"), F(2)}, "type mismatch in parameter 1"},
        {"SetPagePaperSize", {F(1), Str("")}, "type mismatch in parameter 2"},
        {"SetPaperSizeByPrint", {L(70000)}, "type mismatch in parameter 1"}, // beyond a short
        {"SetPageOrient", {Str("landscape")}, "type mismatch in parameter 1"},
        {"NoSuchMethod", {}, "unknown member NoSuchMethod"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallError(c.name, c.args), c.error) << c.name;
    EXPECT_EQ(Doc()->m_PageInfo.PageWidth, width);
}

// Before the container activates the control there is no editor: the methods say so, and the
// properties only store.
class AutomationWithoutWindowTest : public AutomationTest {
protected:
    AutomationWithoutWindowTest() { siteAtStart = false; }
};

TEST_F(AutomationWithoutWindowTest, MethodsFailWithTheNoWindowExceptionAndPutsOnlyStore)
{
    for (const char* name : {"NewDocument", "GetPageLeftMargin", "IsDocumentModified", "GetSelObjectID"})
        EXPECT_EQ(CallError(name), "exception: the control has no window") << name;
    EXPECT_EQ(CallError("OpenDocument", {Str("/tmp/x.kvd")}), "exception: the control has no window");
    EXPECT_EQ(CallError("GetLineColor", {L(1)}), "exception: the control has no window");
    EXPECT_EQ(CallError("ShowToolBar", {B(false)}), "exception: the control has no window");
    EXPECT_FALSE(ctrl->IsModified());
    Put("nTopMargin", S(40));
    Put("bShowGrid", B(false));
    Put("clrPaper", C(0x0000FF));
    EXPECT_EQ(ctrl->nTopMargin, 40);
    EXPECT_EQ(ctrl->bShowGrid, FALSE);
    EXPECT_TRUE(ctrl->IsModified());
    // Activated later, the editor starts from its own defaults: the stored values wait until the
    // container sets them again.
    Site();
    EXPECT_EQ(Doc()->m_PageInfo.TopMargin, 189.0f);
    EXPECT_EQ(Call("GetPageTopMargin"), F(189.0f));
}
