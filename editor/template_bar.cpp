#include "editor/template_bar.h"

#include "common/xml_navigator.h"
#include "document/library_file.h"
#include "editor/main_frame.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/base/folders.h"
#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"
#include "platform/win/data_resources.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/resources.h"
#include "shapes/base_obj.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CTemplateBar, CDialogBar)

namespace {

constexpr uint64_t kMaxConfigBytes = uint64_t(16) << 20;
constexpr uint64_t kMaxLibraryBytes = uint64_t(256) << 20;
constexpr int kIconSize = 32;
const Gdiplus::ARGB kIconBackground = 0xFFFF00FF;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

// The whole of a regular file, opened for reading only; the framework's file exception, with the
// cause, when it cannot be read.
std::string ReadWholeOrThrow(const std::string& path, uint64_t maxBytes)
{
    std::string bytes;
    if (vistrel::ReadRegularFile(path.c_str(), maxBytes, bytes))
        return bytes;
    struct stat st {};
    int cause = CFileException::invalidFile;
    long error = -1;
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        cause = CFileException::OsErrorToException(errno);
    } else if (S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) != 0) {
        error = errno;
        cause = CFileException::accessDenied;
    }
    throw CFileException(cause, error, CString(path));
}

// An OLE colour as the gallery paints it: a system colour index gives that colour.
COLORREF TranslateOleColour(COLORREF colour)
{
    if ((colour >> 24) == 0x80)
        return GetSysColor(int(colour & 0xFF));
    return colour & 0x00FFFFFF;
}

// An icon as the large list takes it: 32 x 32 on magenta, scaled when it has another size.
HBITMAP IconBitmap(Gdiplus::Bitmap& icon)
{
    HBITMAP handle = nullptr;
    if (icon.GetWidth() == UINT(kIconSize) && icon.GetHeight() == UINT(kIconSize)) {
        icon.GetHBITMAP(Gdiplus::Color(kIconBackground), &handle);
        return handle;
    }
    Gdiplus::Bitmap scaled(kIconSize, kIconSize);
    {
        Gdiplus::Graphics g(&scaled);
        g.Clear(Gdiplus::Color(kIconBackground));
        g.DrawImage(&icon, Gdiplus::Rect(0, 0, kIconSize, kIconSize));
    }
    scaled.GetHBITMAP(Gdiplus::Color(kIconBackground), &handle);
    return handle;
}

} // namespace

CTemplateBar::CTemplateBar() = default;

CTemplateBar::~CTemplateBar()
{
    delete m_pLibrary;
    m_pLibrary = nullptr;
    if (!m_strTempFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_strTempFolder, ignored);
    }
}

void CTemplateBar::MakeTempFolder()
{
    // A private folder (mode 0700, a name no other user can foresee) in the temporary folder.
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : "/tmp";
    const std::string folder = vistrel::MakePrivateFolder(parent, "kvl");
    m_strTempFolder = folder.empty() ? std::string() : folder + "/";
}

CString CTemplateBar::BuiltInLibraryPath(int id) const
{
    if (m_strTempFolder.empty())
        return CString();
    char name[32];
    std::snprintf(name, sizeof name, "kvt%d.fcl", id);
    return CString(m_strTempFolder + name);
}

void CTemplateBar::ExtractLibraryResource(int id)
{
    // Resource numbers are 16 bits: a larger id names no resource.
    if (id < 0 || id > 0xFFFF)
        return;
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), "FCL");
    if (!found)
        return;
    // The private folder is made for the first library extracted.
    if (m_strTempFolder.empty())
        MakeTempFolder();
    if (m_strTempFolder.empty())
        return;
    const void* bytes = LockResource(LoadResource(nullptr, found));
    const DWORD size = SizeofResource(nullptr, found);
    // Written beside the file of an earlier extraction and put in its place once complete; a
    // failed write keeps that one, or leaves the library missing, which opening it reports. The
    // private folder goes with the bar, so the file is not waited for on the disk.
    vistrel::StagedFile file;
    if (file.Create(BuiltInLibraryPath(id).str()) && file.Write(bytes, size))
        file.Commit(vistrel::StagedFile::Sync::None);
}

std::unique_ptr<CLibraryFile> CTemplateBar::ReadLibrary(const CString& path, const CString& name)
{
    auto library = std::make_unique<CLibraryFile>();
    library->m_Name = name;
    try {
        const std::string bytes = ReadWholeOrThrow(path.str(), kMaxLibraryBytes);
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        ar.m_pDocument = m_pFrame ? m_pFrame->GetActiveDocument() : nullptr;
        library->Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return library;
}

CString CTemplateBar::ResolveLibraryPath(const std::string& system, const CString& relative)
{
    const std::string found = vistrel::FindRelativePathIgnoringCase(system, relative.str());
    if (!found.empty())
        return CString(found);
    // Not there: the path as written, which reading then reports as missing. A path that climbs
    // out of the system folder ("..") names no file at all.
    std::string joined = relative.str();
    for (char& c : joined)
        if (c == '\\')
            c = '/';
    if (("/" + joined + "/").find("/../") != std::string::npos)
        return CString();
    return CString(system + "/" + joined);
}

void CTemplateBar::FitOutBar()
{
    if (!m_wndOutBar.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    m_wndOutBar.MoveWindow(&client, TRUE);
}

void CTemplateBar::LoadLibraryList()
{
    // The side bar, its notifications to this bar.
    if (!m_wndOutBar.m_hWnd) {
        if (!m_wndOutBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 300), this, kOutBarId, kOutBarStyle))
            return;
        m_wndOutBar.SetOwner(this);
    }
    FitOutBar();
    // The gallery inside it.
    if (!m_wndGallery.m_hWnd &&
        !m_wndGallery.CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | LVS_ICON, CRect(0, 0, 0, 0),
                               &m_wndOutBar, kGalleryId))
        return;
    // The frame's address and colour.
    m_wndGallery.m_pFrame = m_pFrame;
    if (m_pFrame)
        m_wndGallery.SetBkColor(TranslateOleColour(m_pFrame->clrTemplateBk));
    // Config.xml, read only.
    const std::string system = vistrel::SystemDirectory();
    const std::string text = ReadWholeOrThrow(system + "/Config.xml", kMaxConfigBytes);
    // Every shown Template of KVLibrary, in document order.
    CXmlNavigator nav;
    if (!nav.Parse(text.c_str()))
        return;
    if (nav.FindNext("KVConfig") && nav.FindChild("KVLibrary")) {
        nav.Enter();
        while (nav.FindChild("Template")) {
            const int node = nav.GetChild();
            const CString id = nav.GetAttribute(node, "id");
            const CString name = nav.GetAttribute(node, "name");
            const CString path = nav.GetAttribute(node, "path");
            const bool show = nav.GetAttribute(node, "bShow").CompareNoCase("TRUE") == 0;
            const bool focus = nav.GetAttribute(node, "bFocus").CompareNoCase("TRUE") == 0;
            if (!show)
                continue;
            const CString full = ResolveLibraryPath(system, path);
            if (IsLibraryLoaded(full))
                continue;
            const int libraryId = int(std::clamp<long>(std::strtol(id.c_str(), nullptr, 10), INT_MIN, INT_MAX));
            const int folder = AddLibrary(full, name, focus, libraryId);
            if (focus && folder >= 0 && m_wndOutBar.SetSelFolder(folder) == 1)
                m_nCurrentId = libraryId;
        }
    }
    // The gallery shows the library's items.
    FillGallery();
}

BOOL CTemplateBar::IsLibraryLoaded(CString path) const
{
    path.TrimRight(' ');
    for (const auto& [id, entry] : m_libraries)
        if (entry.path == path)
            return TRUE;
    return FALSE;
}

int CTemplateBar::AddLibrary(CString path, const CString& name, BOOL, int id)
{
    // One folder per path and per id.
    path.TrimRight(' ');
    if (IsLibraryLoaded(path) || m_libraries.count(id))
        return -1;
    // and 3. The library read before anything changes: one that cannot be read adds nothing.
    // Selecting its folder reads it again in any case, so it is read whatever bLoad says.
    std::unique_ptr<CLibraryFile> library = ReadLibrary(path, name);
    if (!library)
        return -1;
    delete m_pLibrary;
    m_pLibrary = library.release();
    // The folder, showing the gallery, the id as its data.
    const int folder = m_wndOutBar.AddFolderWnd(name.c_str(), &m_wndGallery, DWORD(id));
    // The table entry.
    m_libraries[id] = LibraryEntry{int(m_libraries.size()), id, path, name};
    // The new folder selected (which opens the library just read) and the gallery filled.
    m_nFreshId = id;
    m_wndOutBar.SetSelFolder(folder);
    m_nFreshId = 0;
    FillGallery();
    return folder;
}

BOOL CTemplateBar::OpenLibrary(int id)
{
    const auto found = m_libraries.find(id);
    // The library AddLibrary has just read is the one wanted: it is not read twice.
    if (id != 0 && id == m_nFreshId && m_pLibrary && found != m_libraries.end()) {
        m_nCurrentId = id;
        FillGallery();
        return TRUE;
    }
    const CString path = found == m_libraries.end() ? CString() : found->second.path;
    const CString name = found == m_libraries.end() ? CString() : found->second.name;
    // A library that cannot be read leaves the current one, its id and the gallery as they are.
    std::unique_ptr<CLibraryFile> library = ReadLibrary(path, name);
    if (!library)
        return FALSE;
    m_nCurrentId = id;
    delete m_pLibrary;
    m_pLibrary = library.release();
    FillGallery();
    return TRUE;
}

void CTemplateBar::FillGallery()
{
    if (!m_wndGallery.m_hWnd)
        return;
    // Icon view, 80 x 65 cells, nothing in it.
    m_wndGallery.ModifyStyle(LVS_TYPEMASK, LVS_ICON);
    m_wndGallery.SetIconSpacing(80, 65);
    m_wndGallery.SetImageList(nullptr, LVSIL_NORMAL);
    m_wndGallery.SetImageList(nullptr, LVSIL_SMALL);
    m_wndGallery.DeleteAllItems();
    // New lists.
    m_pLargeImages = std::make_unique<CImageList>();
    m_pSmallImages = std::make_unique<CImageList>();
    m_pLargeImages->Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 8, 1);
    m_pSmallImages->Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 1);
    // The pictures wait until the gallery is seen: a headless run never decodes them.
    m_wndGallery.DeferPictures([this] { FillGalleryPictures(); });
    if (m_pLibrary) {
        // One item per name, with the picture of its index.
        int index = 0;
        for (const CString& name : m_pLibrary->m_Names) {
            m_wndGallery.InsertItem(index, name.c_str(), index);
            ++index;
        }
    }
    // The lists given to the gallery, both repainted.
    m_wndGallery.SetImageList(m_pLargeImages.get(), LVSIL_NORMAL);
    m_wndGallery.SetImageList(m_pSmallImages.get(), LVSIL_SMALL);
    Invalidate();
    m_wndGallery.Invalidate();
}

void CTemplateBar::FillGalleryPictures()
{
    if (!m_pLibrary || !m_pLargeImages || !m_pSmallImages)
        return;
    // One large picture per icon, each with the same small picture. An icon slot without a picture
    // gets a blank one, so that later pictures stay with their items.
    CBitmap smallPicture;
    const bool haveSmall = smallPicture.Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(kSmallItemBitmap)));
    for (const CLibraryFile::Icon& icon : m_pLibrary->m_Images) {
        Gdiplus::Bitmap* picture = icon.Picture();
        HBITMAP handle = picture ? IconBitmap(*picture) : nullptr;
        if (handle) {
            CBitmap bitmap;
            bitmap.Attach(handle);
            if (m_pLargeImages->Add(&bitmap, kMaskColour) < 0)
                m_pLargeImages->Add(vistrel::PixelBuffer(kIconSize, kIconSize, 0u));
        } else {
            m_pLargeImages->Add(vistrel::PixelBuffer(kIconSize, kIconSize, 0u));
        }
        if (haveSmall)
            m_pSmallImages->Add(&smallPicture, kMaskColour);
    }
}

LRESULT CTemplateBar::OnOutBarNotify(int code, const OutBarNotifyInfo* info)
{
    const int index = info ? info->index : -1;
    switch (code) {
    case CKVOutBarCtrl::NM_OB_ITEMCLICK:
        AfxMessageBox(info ? info->text : "", MB_OK);
        return 1;
    case CKVOutBarCtrl::NM_FOLDERCHANGE:
        // A library that cannot be read keeps the folder it was in.
        return OpenLibrary(int(m_wndOutBar.GetFolderData(index))) ? 1 : 0;
    case CKVOutBarCtrl::NM_OB_ONFOLDERDELETE: {
        if (m_bDestroying)
            return 1;
        if (m_wndOutBar.GetFolderCount() < 2)
            return 0;
        const int next = index - 1 < 0 ? 1 : index - 1;
        return OpenLibrary(int(m_wndOutBar.GetFolderData(next))) ? 1 : 0;
    }
    default:
        return 1;
    }
}

BOOL CTemplateBar::LoadTemplateLibrary(int id, const CString& name)
{
    ExtractLibraryResource(id);
    const CString path = BuiltInLibraryPath(id);
    if (!path.IsEmpty() && IsLibraryLoaded(path)) {
        UnloadTemplateLibrary(id);
        return FALSE;
    }
    return AddLibrary(path, name, TRUE, id) >= 0;
}

void CTemplateBar::UnloadTemplateLibrary(int id)
{
    const CString path = BuiltInLibraryPath(id);
    for (const auto& [key, entry] : m_libraries)
        if (!path.IsEmpty() && entry.path == path) {
            RemoveLibraryFolder(entry.folder);
            return;
        }
}

void CTemplateBar::RemoveLibraryFolder(int folder)
{
    // The last library stays.
    if (m_libraries.size() <= 1)
        return;
    // The folder's entry.
    auto removed = m_libraries.end();
    for (auto it = m_libraries.begin(); it != m_libraries.end(); ++it)
        if (it->second.folder == folder)
            removed = it;
    if (removed == m_libraries.end())
        return;
    // (first) The side bar asks first; a refusal leaves the table as it is.
    if (m_wndOutBar.RemoveFolder(folder) != 1)
        return;
    // and 3. The entry goes and the folders after it move up.
    m_libraries.erase(removed);
    for (auto& [id, entry] : m_libraries)
        if (entry.folder > folder)
            --entry.folder;
    // The folder before it selected.
    m_wndOutBar.SetSelFolder(folder < 1 ? 0 : folder - 1);
    FillGallery();
}

int CTemplateBar::GetCurrentLibraryId()
{
    return int(m_wndOutBar.GetFolderData(m_wndOutBar.GetSelFolder()));
}

CString CTemplateBar::GetLibraryPath(int id) const
{
    const auto found = m_libraries.find(id);
    return found == m_libraries.end() ? CString() : found->second.path;
}

CString CTemplateBar::GetLibraryName(int id) const
{
    const auto found = m_libraries.find(id);
    return found == m_libraries.end() ? CString() : found->second.name;
}

LRESULT CTemplateBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CDialogBar::WindowProc(message, wParam, lParam);
        if (r != -1)
            PostMessage(kLoadLibraryListMessage);
        return r;
    }
    case kLoadLibraryListMessage:
        LoadLibraryList();
        return 0;
    case OutBarNotify:
        return OnOutBarNotify(int(wParam), reinterpret_cast<const OutBarNotifyInfo*>(lParam));
    case WM_SIZE: {
        const LRESULT r = CDialogBar::WindowProc(message, wParam, lParam);
        if (m_wndOutBar.m_hWnd) {
            FitOutBar();
            FillGallery();
        }
        return r;
    }
    case WM_DESTROY:
        m_bDestroying = TRUE;
        break;
    default:
        break;
    }
    return CDialogBar::WindowProc(message, wParam, lParam);
}
