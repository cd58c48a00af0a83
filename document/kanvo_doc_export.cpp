// Save As with its format choice, pictures of the page and the HTML page with its image map. Every
// file is built in memory first and then replaces the old one at once, so a failed write never
// loses what was there.

#include "document/kanvo_doc.h"

#include "common/image_encoders.h"
#include "common/xml_navigator.h"
#include "document/document_file.h"
#include "platform/afx/exception.h"
#include "platform/base/float_int.h"
#include "platform/base/folders.h"
#include "platform/base/number_text.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/toolbar.h" // AfxLoadString
#include "shapes/base_obj.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr UINT kDefaultNameString = 51539;
constexpr const char* kDefaultName = "Draw";
constexpr const char* kSaveAsFilter =
    "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*xml)|*.xml|Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change "
    "Format(*.jpg)|*.jpg|Joint Photegraphic Experts Group GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|"
    "Portable Network Graphics(*.png)|*.png||";
constexpr const char* kPictureFailed = "Unable to save the picture.";

// The formats of the save dialog by its one-based filter index.
struct SaveFormat {
    const char* extension;
    const char* mimeType; // null for the document's own formats
};
constexpr SaveFormat kSaveFormats[] = {
    {"kvd", nullptr},     {"xml", nullptr},      {"bmp", "image/bmp"}, {"jpg", "image/jpeg"},
    {"gif", "image/gif"}, {"tif", "image/tiff"}, {"png", "image/png"},
};
constexpr int kArchiveIndex = 1;
constexpr int kXmlIndex = 2;

// The picture formats by the extension a path holds, tested in this order and in this letter case.
constexpr std::pair<const char*, const char*> kPictureExtensions[] = {
    {".bmp", "image/bmp"}, {".jpg", "image/jpeg"}, {".gif", "image/gif"}, {".tif", "image/tiff"}, {".png", "image/png"},
};

// A page measure truncated to whole pixels; 0 for one that is not a positive number or passes the
// largest canvas.
int WholePixels(float v)
{
    if (!(v > 0.0f) || v >= float(CKanvoDoc::kMaxScrollExtent))
        return 0;
    return int(v);
}

COLORREF PaperRgb(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The bitmap encoded as the MIME type says; false when there is no such encoder or it failed.
bool EncodePicture(Gdiplus::Bitmap& bitmap, const char* mimeType, std::string* bytes)
{
    vistrel::CLSID encoder{};
    if (FindEncoderClsid(mimeType, &encoder) < 0)
        return false;
    std::vector<uint8_t> data;
    if (bitmap.Save(data, &encoder, nullptr) != Gdiplus::Ok || data.empty())
        return false;
    bytes->assign(reinterpret_cast<const char*>(data.data()), data.size());
    return true;
}

// The file replaced by the bytes, or the file exception that the class library's file raises.
void WriteOrThrow(const CString& path, const std::string& bytes)
{
    if (ReplaceFile(path.GetString(), bytes))
        return;
    const int error = errno;
    throw CFileException(CFileException::OsErrorToException(error), error, path);
}

// The element appended as a child of the current one and entered; its attributes then go to it.
void AppendEnter(CXmlNavigator& nav, const char* name)
{
    nav.Append(name, nullptr, FALSE, TRUE);
    nav.Enter();
}

void SetAttr(CXmlNavigator& nav, const char* name, const std::string& value)
{
    nav.SetAttribute(nav.GetCurrent(), name, value.c_str());
}

bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a browser following the href goes to an http, https, ftp or mailto address or to a
// relative reference. The href is first read as a browser reads it: without leading and trailing
// controls and blanks, and without tabs and line ends anywhere. A scheme is letters, digits, "+",
// "-" and "." after a first letter, ended by ":" before any "/", "?" or "#"; any other text before
// such a colon is refused too, as a browser might still take it for a scheme.
bool IsAllowedMapLink(const std::string& href)
{
    std::string url;
    for (const char c : href)
        if (c != '\t' && c != '\n' && c != '\r')
            url += c;
    size_t begin = 0, end = url.size();
    while (begin < end && static_cast<unsigned char>(url[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(url[end - 1]) <= 0x20)
        --end;
    url = url.substr(begin, end - begin);
    const size_t colon = url.find(':');
    if (colon == std::string::npos || url.find_first_of("/?#") < colon)
        return true;
    std::string scheme = url.substr(0, colon);
    if (scheme.empty() || !IsAsciiAlpha(scheme[0]))
        return false;
    for (char& c : scheme) {
        if (!IsAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

// One area of the image map: the shape's frame less the margins, its hyperlink cut at the first
// comma into href and alt. A link to anything but a web, FTP or mail address or a relative
// reference (a script, data or a local file) gets no area.
void AppendArea(CXmlNavigator& nav, const CBaseObj& shape, const PAGEINFO& page)
{
    const float left = shape.CenterX - shape.Width / 2 - page.LeftMargin;
    const float top = shape.CenterY - shape.Height / 2 - page.TopMargin;
    const float right = shape.CenterX + shape.Width / 2 - page.LeftMargin;
    const float bottom = shape.CenterY + shape.Height / 2 - page.TopMargin;
    const std::string& link = shape.Url.str();
    const size_t comma = link.find(',');
    if (comma != std::string::npos && !IsAllowedMapLink(link.substr(0, comma)))
        return;
    AppendEnter(nav, "area");
    SetAttr(nav, "shape", "rect");
    SetAttr(nav, "coords", vistrel::FormatC("%.0f,%.0f,%.0f,%.0f", left, top, right, bottom));
    SetAttr(nav, "href", comma == std::string::npos ? std::string() : link.substr(0, comma));
    SetAttr(nav, "alt", comma == std::string::npos ? link : link.substr(comma + 1));
    nav.Leave();
}

// Sets the view to 100 % for the life of the object when it is at another zoom, and puts the
// zoom back at the end, whatever happened in between.
class HundredPercentZoom {
public:
    HundredPercentZoom(CKanvoDoc* doc, IKanvoView* view) : m_view(view), m_zoom(doc->m_PageInfo.Zoom)
    {
        if (m_view && m_zoom != 1.0f)
            m_changed = m_view->SetZoom(1.0f) != FALSE;
    }
    ~HundredPercentZoom()
    {
        if (m_changed)
            m_view->SetZoom(m_zoom);
    }
    HundredPercentZoom(const HundredPercentZoom&) = delete;
    HundredPercentZoom& operator=(const HundredPercentZoom&) = delete;

private:
    IKanvoView* m_view;
    float m_zoom;
    bool m_changed = false;
};

} // namespace

void CKanvoDoc::SaveAs()
{
    IKanvoView* view = GetView();
    auto* window = dynamic_cast<CWnd*>(view);
    // The save dialog with the default name and the formats, the first one chosen.
    CString name;
    if (!AfxLoadString(kDefaultNameString, name) || name.IsEmpty())
        name = kDefaultName;
    CFileDialog dlg(FALSE, "kvd", name.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                    kSaveAsFilter, window);
    dlg.m_ofn.nFilterIndex = kArchiveIndex;
    if (dlg.DoModal() != IDOK)
        return;
    // The wait cursor until the end.
    CWaitCursor wait;
    // The chosen path; a file name without any dot takes the chosen filter's extension.
    const int index = int(dlg.m_ofn.nFilterIndex);
    if (index < 1 || index > int(std::size(kSaveFormats)))
        return;
    const SaveFormat& format = kSaveFormats[index - 1];
    std::string path = dlg.GetPathName().str();
    const size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        path += std::string(".") + format.extension;
    const CString target(path);
    std::string bytes;
    // The document's archive.
    if (index == kArchiveIndex) {
        if (!ArchiveBytes(&bytes))
            throw CArchiveException(CArchiveException::genericException, target);
        WriteOrThrow(target, bytes);
        return;
    }
    // The XML text.
    if (index == kXmlIndex) {
        if (!XmlBytes(&bytes))
            throw CArchiveException(CArchiveException::genericException, target);
        WriteOrThrow(target, bytes);
        return;
    }
    // A picture of the page at 100 %.
    if (!SavePageAtFullSize(view, format.mimeType, &bytes)) {
        ShowMessage(kPictureFailed);
        return;
    }
    WriteOrThrow(target, bytes);
    // The wait cursor ends with the object.
}

BOOL CKanvoDoc::SavePageAtFullSize(IKanvoView* view, const char* mimeType, std::string* bytes)
{
    // The zoom at 100 % for the picture, restored however the picture ends.
    HundredPercentZoom fullSize(this, view);
    // The whole canvas in whole pixels.
    const CSize canvas = GetScrollExtent();
    const Gdiplus::SizeF zoomed = GetZoomedPageSize();
    const int width = WholePixels(zoomed.Width), height = WholePixels(zoomed.Height);
    if (canvas.cx <= 0 || canvas.cy <= 0 || width <= 0 || height <= 0)
        return FALSE;
    // The canvas in the paper colour with every shape drawn plainly.
    auto* window = dynamic_cast<CWnd*>(view);
    std::unique_ptr<CClientDC> windowDC(window && window->m_hWnd ? new CClientDC(window) : nullptr);
    CDC screen;
    CDC* reference = windowDC ? static_cast<CDC*>(windowDC.get()) : &screen;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(reference) || !bitmap.CreateCompatibleBitmap(reference, canvas.cx, canvas.cy))
        return FALSE;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, canvas.cx, canvas.cy, PaperRgb(m_PageInfo.PaperColor));
    DrawAllShapes(&mem, view, FALSE);
    mem.SelectObject(old);
    // The page cut out at the margins into a 24-bit picture on white.
    std::unique_ptr<Gdiplus::Bitmap> whole(Gdiplus::Bitmap::FromHBITMAP(HBITMAP(bitmap.m_hObject), nullptr));
    Gdiplus::Bitmap page(width, height, Gdiplus::PixelFormat24bppRGB);
    if (!whole || whole->GetLastStatus() != Gdiplus::Ok || page.GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    {
        Gdiplus::Graphics g(&page);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.DrawImage(whole.get(), Gdiplus::Rect(0, 0, width, height), int(m_PageInfo.LeftMargin),
                    int(m_PageInfo.TopMargin), width, height, Gdiplus::UnitPixel);
    }
    // Encoded by the chosen format's encoder with its defaults.
    return EncodePicture(page, mimeType, bytes) ? TRUE : FALSE;
    // The objects go with their owners; the zoom comes back with the guard.
}

BOOL CKanvoDoc::SavePicture(LPCTSTR path)
{
    IKanvoView* view = GetView();
    if (!path || !view)
        return FALSE;
    // The view's picture of the page at the current zoom: the page in its own size and
    // orientation, as the HTML page's image and its map take it (the printer's paper is for
    // printing only).
    HBITMAP rendered = view->RenderPageBitmap(FALSE);
    if (!rendered)
        return FALSE;
    // Its pixels taken over without a copy.
    CBitmap page;
    page.Attach(rendered);
    const auto picture = std::make_unique<Gdiplus::Bitmap>(page.TakePixels(), Gdiplus::PixelFormat32bppRGB);
    // The format by the first extension the path holds, exact letter case.
    const char* mimeType = nullptr;
    for (const auto& [extension, mime] : kPictureExtensions)
        if (std::strstr(path, extension)) {
            mimeType = mime;
            break;
        }
    if (!mimeType)
        return FALSE;
    // Encoded, then put in place of the old file once whole (through a temporary file).
    std::string bytes;
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok || !EncodePicture(*picture, mimeType, &bytes))
        return FALSE;
    // TRUE once the whole file is there.
    return ReplaceFile(path, bytes) ? TRUE : FALSE;
}

CString CKanvoDoc::ExportHtml()
{
    // The scratch folder, private to this process.
    const std::string folder = vistrel::ScratchFolder();
    if (folder.empty())
        return CString();
    // A unique name in it with the prefix "kv" (an empty ".tmp" file holds it).
    const std::string reserved = vistrel::MakeUniqueTempFile(folder, "kv");
    if (reserved.empty())
        return CString();
    // Base path, base name, page and picture paths.
    const std::string base = reserved.substr(0, reserved.size() - 4);
    const std::string name = base.substr(base.rfind('/') + 1);
    const std::string pagePath = base + ".htm", picturePath = base + ".png";
    // The picture; the page is written whatever became of it.
    SavePicture(picturePath.c_str());
    // html and head with the two meta elements and the title.
    CXmlNavigator nav;
    nav.Append("html");
    AppendEnter(nav, "head");
    AppendEnter(nav, "meta");
    SetAttr(nav, "http-equiv", "Content-Language");
    SetAttr(nav, "content", "en-us");
    nav.Leave();
    AppendEnter(nav, "meta");
    SetAttr(nav, "http-equiv", "Content-Type");
    SetAttr(nav, "content", "text/html; charset=utf-8");
    nav.Leave();
    nav.Append("title", "Kanvo Document", FALSE, TRUE);
    nav.Leave();
    // body, table, tr and the empty map.
    AppendEnter(nav, "body");
    AppendEnter(nav, "table");
    SetAttr(nav, "border", "0");
    SetAttr(nav, "width", "100%");
    SetAttr(nav, "style", "height:100%;");
    AppendEnter(nav, "tr");
    AppendEnter(nav, "map");
    SetAttr(nav, "name", "DrawArea");
    nav.Leave();
    // An area per top-level shape with a hyperlink, front to back: a browser takes the first
    // area that holds the point. Members of the view's multiple selection are top-level shapes.
    for (POSITION pos = m_objects.GetTailPosition(); pos;) {
        auto* shape = dynamic_cast<CBaseObj*>(GetObjects().GetPrev(pos));
        if (!shape)
            continue;
        std::vector<CBaseObj*> members;
        if (!GetSelectionMembers(shape, &members))
            members = {shape};
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if (*it && !(*it)->Url.IsEmpty())
                AppendArea(nav, **it, m_PageInfo);
    }
    // The picture with its size and the map; out of tr, table and body.
    AppendEnter(nav, "img");
    SetAttr(nav, "src", name + ".png");
    SetAttr(nav, "width", vistrel::FormatInt(TruncToInt(m_PageInfo.PageRect.Width)));
    SetAttr(nav, "height", vistrel::FormatInt(TruncToInt(m_PageInfo.PageRect.Height)));
    SetAttr(nav, "alt", "DrawPic");
    SetAttr(nav, "usemap", "#DrawArea");
    SetAttr(nav, "border", "0");
    nav.Leave();
    nav.Leave();
    nav.Leave();
    nav.Leave();
    // The page's text as it is (UTF-8, as its meta says); the base path.
    WriteOrThrow(CString(pagePath), nav.GetText().str());
    return CString(base);
}
