// Automation: the document and its files, the page picture, shape libraries and web transfer.

#include "editor/vistrel_ctrl_methods.h"

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/page_picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace vistrel::automation {

namespace {

constexpr UINT kFileOpenCommand = 57601;

} // namespace

BOOL GuardDocumentOperation(const std::function<BOOL()>& operation)
{
    try {
        return operation();
    } catch (const CException&) {
        return FALSE;
    }
}

void AddFileMethods(MethodList& list)
{
    // The document operations run inside a guard: a class-library exception gives FALSE. The
    // lookup of the document comes first, so that a control without a window fails as every
    // other method does.
    list.Add(13, "NewDocument", VT_BOOL, {}, [](CVistrelCtrl& c, const Args&) {
        CKanvoDoc* doc = c.RequireDoc();
        return VARIANT::Bool(GuardDocumentOperation([doc] { return doc->OnNewDocument(); }));
    });
    list.Add(14, "OpenDocument", VT_BOOL, {{VT_BSTR, "filename"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        const std::string& path = TextArg(a, 0);
        return VARIANT::Bool(GuardDocumentOperation([&] { return doc->OnOpenDocument(path.c_str()); }));
    });
    // The document's result: a failed save is FALSE too.
    list.Add(15, "SaveDocument", VT_BOOL, {{VT_BSTR, "filename"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        const std::string& path = TextArg(a, 0);
        return VARIANT::Bool(GuardDocumentOperation([&] { return doc->SaveDocument(path.c_str()); }));
    });
    list.Add(146, "IsDocumentModified", VT_BOOL, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Bool(c.RequireDoc()->IsModified()); });
    // The document's Save As: its dialog, then the file in the chosen format.
    list.AddVoid(169, "DocSaveAs", {}, [](CVistrelCtrl& c, const Args&) { c.RequireDoc()->SaveAs(); });
    list.AddVoid(170, "DocOpen", {}, [](CVistrelCtrl& c, const Args&) { RunViewCommand(c, kFileOpenCommand); });

    // The page at the current zoom without its margins.
    list.Add(165, "ExportDocAsImage", VT_BOOL, {{VT_I2, "format"}, {VT_BSTR, "sPath"}},
             [](CVistrelCtrl& c, const Args& a) {
                 CKanvoView* view = c.RequireView();
                 // The page picture, encoded from the pixels drawn; none is a failure.
                 const std::unique_ptr<Gdiplus::Bitmap> bitmap = MakePagePicture(view->RenderPagePixels(FALSE));
                 if (!bitmap)
                     return VARIANT::Bool(false);
                 // Saved by the format number.
                 return VARIANT::Bool(SavePictureByNumber(*bitmap, ShortArg(a, 0), TextArg(a, 1)));
             });

    // Shape libraries: the control carries none of its own.
    list.Add(147, "CanLoadExternalTemplate", VT_BOOL, {},
             [](CVistrelCtrl&, const Args&) { return VARIANT::Bool(false); });
    // The libraries built into the control, by number: loading one that is in the bar already
    // unloads it and answers 0.
    list.Add(148, "LoadTemplate", VT_I2, {{VT_BSTR, "filename"}, {VT_BSTR, "title"}},
             [](CVistrelCtrl& c, const Args& a) {
                 // Read as the C library reads a decimal number, held to the range of an int.
                 const long number = std::strtol(TextArg(a, 0).c_str(), nullptr, 10);
                 const int id = int(std::clamp<long>(number, INT_MIN, INT_MAX));
                 CTemplateBar& bar = c.RequireFrame()->GetTemplateBar();
                 return VARIANT::Short(bar.LoadTemplateLibrary(id, CString(TextArg(a, 1))) ? 1 : 0);
             });
    list.AddVoid(149, "UnloadTemplate", {{VT_I2, "id"}}, [](CVistrelCtrl& c, const Args& a) {
        c.RequireFrame()->GetTemplateBar().UnloadTemplateLibrary(ShortArg(a, 0));
    });

    // Web transfer: each forwards its strings to the document member of the same name.
    list.Add(172, "OpenWebFile", VT_BOOL, {{VT_BSTR, "strPath"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        return VARIANT::Bool(GuardDocumentOperation([&] { return doc->OpenWebFile(TextArg(a, 0)); }));
    });
    list.Add(173, "SaveWebFile", VT_BOOL, {{VT_BSTR, "strPath"}, {VT_I4, "nType"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoDoc* doc = c.RequireDoc();
        return VARIANT::Bool(GuardDocumentOperation([&] { return doc->SaveWebFile(TextArg(a, 0), LongArg(a, 1)); }));
    });
    list.Add(174, "FTPUploadFile", VT_BOOL,
             {{VT_BSTR, "strURL"}, {VT_BSTR, "strFilePath"}, {VT_BSTR, "UserName"}, {VT_BSTR, "Password"}},
             [](CVistrelCtrl& c, const Args& a) {
                 CKanvoDoc* doc = c.RequireDoc();
                 return VARIANT::Bool(GuardDocumentOperation(
                     [&] { return doc->FTPUploadFile(TextArg(a, 0), TextArg(a, 1), TextArg(a, 2), TextArg(a, 3)); }));
             });
    list.Add(175, "FTPDownloadFile", VT_BOOL,
             {{VT_BSTR, "strURL"}, {VT_BSTR, "strFilePath"}, {VT_BSTR, "UserName"}, {VT_BSTR, "Password"}},
             [](CVistrelCtrl& c, const Args& a) {
                 CKanvoDoc* doc = c.RequireDoc();
                 return VARIANT::Bool(GuardDocumentOperation(
                     [&] { return doc->FTPDownloadFile(TextArg(a, 0), TextArg(a, 1), TextArg(a, 2), TextArg(a, 3)); }));
             });
    list.Add(176, "HttpUploadFile", VT_BOOL, {{VT_BSTR, "strURL"}, {VT_BSTR, "strFilePath"}},
             [](CVistrelCtrl& c, const Args& a) {
                 CKanvoDoc* doc = c.RequireDoc();
                 return VARIANT::Bool(
                     GuardDocumentOperation([&] { return doc->HttpUploadFile(TextArg(a, 0), TextArg(a, 1)); }));
             });
    list.Add(177, "HttpDownloadFile", VT_BOOL, {{VT_BSTR, "strURL"}, {VT_BSTR, "strFilePath"}},
             [](CVistrelCtrl& c, const Args& a) {
                 CKanvoDoc* doc = c.RequireDoc();
                 return VARIANT::Bool(
                     GuardDocumentOperation([&] { return doc->HttpDownloadFile(TextArg(a, 0), TextArg(a, 1)); }));
             });
}

} // namespace vistrel::automation
