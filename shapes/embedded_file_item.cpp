// The embedded file: its record, its presentation (picture or icon), the private copy handed to
// the desktop's application and taken back when it changed, and its properties.

#include "shapes/embedded_file_item.h"

#include "platform/base/content_type.h"
#include "platform/base/folders.h"
#include "platform/base/regular_file.h"
#include "platform/gfx/emf.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/open_document.h"
#include "shapes/kanvo_services.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/shape_graphics.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CEmbeddedFileItem, CObject, 0)
IMPLEMENT_SERIAL(CKanvoCntrItem, CObject, 0)

namespace {

// The record's lengths are 32-bit.
constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;
// The icon of a file without a picture: a page with a folded corner, the name under it.
constexpr int kIconWidth = 96;
constexpr int kIconHeight = 96;
// A metafile's presentation is rendered at most this wide or high.
constexpr unsigned kMaxMetafileSide = 2048;
// HIMETRIC units per inch, and the pixels per inch presentations are measured at.
constexpr int kHimetricPerInch = 2540;
constexpr int kPixelsPerInch = 96;
// The longest base name a private copy gets, in bytes.
constexpr size_t kMaxCopyName = 200;

constexpr const char* kRefusedMessage =
    "This embedded file is a program, a script or a desktop launcher. It is not opened.";
constexpr const char* kOpenFailedMessage = "No application could open the embedded file.";
constexpr const char* kForeignItemMessage =
    "The drawing holds an embedded object of another system, which cannot be read here.";

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t n)
{
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

std::string Extension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return std::string();
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string BaseName(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Whether the copy, a regular file, can be executed by no one (anything may have changed its mode
// since it was handed out); a copy that could is made again.
bool KeepsNoExecuteBit(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0;
}

// Modification time in nanoseconds and size of a path; false when it is no regular file.
bool FileStamp(const std::string& path, int64_t* time, int64_t* size)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *time = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    *size = int64_t(st.st_size);
    return true;
}

// The icon: a white page with a folded corner and a grey outline, the name centred under it.
std::unique_ptr<Gdiplus::Bitmap> MakeIcon(const std::string& name)
{
    auto icon = std::make_unique<Gdiplus::Bitmap>(kIconWidth, kIconHeight, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(icon.get());
    g.Clear(Gdiplus::Color(0x00FFFFFF));
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const Gdiplus::PointF page[] = {{30, 6}, {58, 6}, {68, 16}, {68, 62}, {30, 62}};
    Gdiplus::SolidBrush paper{Gdiplus::Color(0xFFFFFFFF)};
    Gdiplus::Pen outline(Gdiplus::Color(0xFF606060), 1.5f);
    g.FillPolygon(&paper, page, 5);
    g.DrawPolygon(&outline, page, 5);
    const Gdiplus::PointF fold[] = {{58, 6}, {58, 16}, {68, 16}};
    g.DrawLines(&outline, fold, 3);
    Gdiplus::Pen lines(Gdiplus::Color(0xFFB0B0B0), 1.0f);
    for (float y = 26; y < 58; y += 6)
        g.DrawLine(&lines, 36.0f, y, 62.0f, y);
    Gdiplus::Font font("Arial", 8.0f);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    Gdiplus::SolidBrush ink{Gdiplus::Color(0xFF000000)};
    g.DrawString(name.c_str(), int(name.size()), &font, Gdiplus::RectF(2, 66, kIconWidth - 4, kIconHeight - 66),
                 &format, &ink);
    g.Flush();
    return icon;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life in the document

CEmbeddedFileItem::CEmbeddedFileItem() = default;

CEmbeddedFileItem::CEmbeddedFileItem(IKanvoDoc* document, COleDrawObj* shape)
{
    Attach(document, shape);
}

CEmbeddedFileItem::~CEmbeddedFileItem()
{
    if (Shape && Shape->Item == this)
        Shape->Item = nullptr;
    Shape = nullptr;
    if (Document)
        Document->RemoveItem(this);
    // A copy handed out stays where it is (an application may still have it open); the scratch
    // folder goes at exit.
}

void CEmbeddedFileItem::Attach(IKanvoDoc* document, COleDrawObj* shape)
{
    if (Document != document) {
        if (Document)
            Document->RemoveItem(this);
        Document = document;
        if (Document)
            Document->AddItem(this);
    }
    Shape = shape;
}

void CEmbeddedFileItem::Delete()
{
    delete this;
}

// ---------------------------------------------------------------------------------------------
// Content and presentation

BOOL CEmbeddedFileItem::CreateFromFile(const CString& path)
{
    std::vector<uint8_t> bytes;
    if (!vistrel::ReadRegularFile(path.GetString(), kMaxFileBytes, bytes))
        return FALSE;
    SetContent(std::move(bytes), CString(BaseName(path.GetString())));
    return TRUE;
}

void CEmbeddedFileItem::SetContent(std::vector<uint8_t> bytes, const CString& name)
{
    FileBytes = std::move(bytes);
    DisplayName = name;
    MakePresentation();
    LoadPresentation();
}

BOOL CEmbeddedFileItem::CreateCloneFrom(const CEmbeddedFileItem* source)
{
    if (!source)
        return FALSE;
    FileBytes = source->FileBytes;
    DisplayName = source->DisplayName;
    PresentationBytes = source->PresentationBytes;
    LoadPresentation();
    return TRUE;
}

void CEmbeddedFileItem::MakePresentation()
{
    PresentationBytes.clear();
    if (FileBytes.empty())
        return;
    // A picture in one of the five formats shows itself.
    Gdiplus::DecodedImage image;
    if (Gdiplus::DecodeImage(FileBytes.data(), FileBytes.size(), image)) {
        Gdiplus::EncodeImage(Gdiplus::EncodeSource{image.pixels, true}, Gdiplus::ImageFileKind::Png, PresentationBytes);
        return;
    }
    // An enhanced metafile is played at its size (at most kMaxMetafileSide a side).
    std::unique_ptr<Gdiplus::EnhMetafile> emf = Gdiplus::EnhMetafile::FromBytes(FileBytes.data(), FileBytes.size());
    if (!emf || emf->GetWidth() == 0 || emf->GetHeight() == 0)
        return;
    double w = emf->GetWidth(), h = emf->GetHeight();
    const double scale = std::min(1.0, double(kMaxMetafileSide) / std::max(w, h));
    const int pw = std::max(1, int(w * scale)), ph = std::max(1, int(h * scale));
    Gdiplus::Bitmap picture(pw, ph, Gdiplus::PixelFormat32bppARGB);
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return;
    {
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        emf->Play(g, Gdiplus::RectF(0, 0, float(pw), float(ph)));
        g.Flush();
    }
    Gdiplus::EncodeImage(Gdiplus::EncodeSource{picture.Pixels(), true}, Gdiplus::ImageFileKind::Png, PresentationBytes);
}

void CEmbeddedFileItem::LoadPresentation()
{
    Presentation.reset();
    if (!PresentationBytes.empty()) {
        Gdiplus::DecodedImage image;
        if (Gdiplus::DecodeImage(PresentationBytes.data(), PresentationBytes.size(), image) &&
            image.kind == Gdiplus::ImageFileKind::Png) {
            Presentation = std::make_unique<Gdiplus::Bitmap>(std::move(image.pixels));
            return;
        }
    }
    // No picture, or one that does not decode (kept to be written back): the icon.
    Presentation = MakeIcon(DisplayName.GetString());
}

BOOL CEmbeddedFileItem::GetExtent(CSize* size) const
{
    if (!size || !Presentation || Presentation->GetWidth() == 0 || Presentation->GetHeight() == 0)
        return FALSE;
    auto himetric = [](unsigned pixels) {
        return int((int64_t(pixels) * kHimetricPerInch + kPixelsPerInch / 2) / kPixelsPerInch);
    };
    *size = CSize(himetric(Presentation->GetWidth()), himetric(Presentation->GetHeight()));
    return TRUE;
}

void CEmbeddedFileItem::Draw(CDC* ctx, const CRect& r) const
{
    if (!Presentation || r.Width() <= 0 || r.Height() <= 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g->DrawImage(Presentation.get(), Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()));
    g->Flush();
}

// ---------------------------------------------------------------------------------------------
// Record

void CEmbeddedFileItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DisplayName;
        ar << UINT(FileBytes.size());
        if (!FileBytes.empty())
            ar.Write(FileBytes.data(), UINT(FileBytes.size()));
        ar << UINT(PresentationBytes.size());
        if (!PresentationBytes.empty())
            ar.Write(PresentationBytes.data(), UINT(PresentationBytes.size()));
        return;
    }
    // Each length must fit in the bytes left before anything is allocated.
    auto readBlock = [&ar](std::vector<uint8_t>& out) {
        UINT n = 0;
        ar >> n;
        ar.CheckCount(n, 1);
        out.assign(n, 0);
        if (n)
            ar.Read(out.data(), n);
    };
    CString name;
    ar >> name;
    std::vector<uint8_t> file, presentation;
    readBlock(file);
    readBlock(presentation);
    DisplayName = name;
    FileBytes = std::move(file);
    PresentationBytes = std::move(presentation);
    LoadPresentation();
}

void CKanvoCntrItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    AfxMessageBox(kForeignItemMessage, MB_OK);
    throw CArchiveException(CArchiveException::badClass);
}

// ---------------------------------------------------------------------------------------------
// Opening through a private copy

bool CEmbeddedFileItem::IsRunnable() const
{
    // Executables of any platform, scripts with an interpreter line, desktop launchers.
    if (StartsWith(FileBytes,
                   "\x7f"
                   "ELF",
                   4) ||
        StartsWith(FileBytes, "#!", 2) || StartsWith(FileBytes, "MZ", 2) ||
        StartsWith(FileBytes, "\xfe\xed\xfa\xce", 4) || StartsWith(FileBytes, "\xfe\xed\xfa\xcf", 4) ||
        StartsWith(FileBytes, "\xce\xfa\xed\xfe", 4) || StartsWith(FileBytes, "\xcf\xfa\xed\xfe", 4) ||
        StartsWith(FileBytes, "\xca\xfe\xba\xbe", 4))
        return true;
    const size_t head = std::min<size_t>(FileBytes.size(), 4096);
    static const char kLauncher[] = "[Desktop Entry]";
    if (std::search(FileBytes.begin(), FileBytes.begin() + ptrdiff_t(head), kLauncher,
                    kLauncher + sizeof kLauncher - 1) != FileBytes.begin() + ptrdiff_t(head))
        return true;
    static const char* const kRunnable[] = {
        "desktop", "sh",  "bash", "csh", "ksh", "zsh",    "fish", "command", "py",  "pyc",  "pyw", "pl",
        "rb",      "php", "js",   "jse", "jar", "exe",    "com",  "bat",     "cmd", "msi",  "scr", "pif",
        "vbs",     "vbe", "wsf",  "wsh", "ps1", "hta",    "cpl",  "lnk",     "run", "bin",  "out", "appimage",
        "deb",     "rpm", "apk",  "so",  "elf", "x86_64", "app",  "url",     "pyz", "jnlp", "reg",
    };
    // The name the copy gets, not the stored one: cleaning drops trailing dots and spaces.
    const std::string copyName = SafeCopyName();
    const std::string ext = Extension(copyName);
    for (const char* e : kRunnable)
        if (ext == e)
            return true;
    // And what the desktop's type database makes of that name and the bytes.
    return vistrel::ContentCanBeExecutable(copyName, FileBytes.data(), FileBytes.size());
}

std::string CEmbeddedFileItem::SafeCopyName() const
{
    std::string name = BaseName(DisplayName.GetString());
    std::string safe;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c))
            safe += '_';
        else
            safe += char(c);
    }
    // No hidden or option-like names, no trailing dots or spaces.
    while (!safe.empty() && (safe[0] == '.' || safe[0] == '-' || safe[0] == ' '))
        safe.erase(0, 1);
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
    if (safe.size() > kMaxCopyName) {
        // Cut at a character boundary, keeping the extension.
        const std::string ext = Extension(safe);
        size_t keep = kMaxCopyName - (ext.empty() ? 0 : ext.size() + 1);
        while (keep > 0 && (static_cast<unsigned char>(safe[keep]) & 0xC0) == 0x80)
            --keep;
        safe = safe.substr(0, keep) + (ext.empty() ? "" : "." + ext);
    }
    return safe.empty() ? std::string("embedded file") : safe;
}

bool CEmbeddedFileItem::WriteCopy()
{
    if (CopyFolder.empty()) {
        const std::string scratch = vistrel::ScratchFolder();
        if (scratch.empty())
            return false;
        CopyFolder = vistrel::MakePrivateFolder(scratch, "embedded-");
        if (CopyFolder.empty())
            return false;
    }
    if (!CopyPath.empty())
        ::unlink(CopyPath.c_str());
    CopyPath = CopyFolder + "/" + SafeCopyName();
    // A new file of our own, readable and writable by the user only; nothing that is there is
    // followed or reused.
    const int fd = ::open(CopyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        CopyPath.clear();
        return false;
    }
    size_t done = 0;
    while (done < FileBytes.size()) {
        const ssize_t n = ::write(fd, FileBytes.data() + done, FileBytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool complete = done == FileBytes.size() && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!complete || !FileStamp(CopyPath, &CopyTime, &CopySize)) {
        ::unlink(CopyPath.c_str());
        CopyPath.clear();
        return false;
    }
    return true;
}

BOOL CEmbeddedFileItem::DoVerb(int verb)
{
    // Both verbs open the file in its own application.
    if (verb != OLEIVERB_PRIMARY && verb != OLEIVERB_OPEN)
        return FALSE;
    if (IsRunnable()) {
        AfxMessageBox(kRefusedMessage, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A copy changed since it was handed out comes back before it is handed out again.
    TakeBackChangedCopy();
    int64_t time = 0, size = 0;
    if ((CopyPath.empty() || !FileStamp(CopyPath, &time, &size) || !KeepsNoExecuteBit(CopyPath)) && !WriteCopy()) {
        AfxMessageBox(kOpenFailedMessage, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!vistrel::OpenDocumentFile(CopyPath)) {
        AfxMessageBox(kOpenFailedMessage, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL CEmbeddedFileItem::TakeBackChangedCopy()
{
    if (CopyPath.empty())
        return FALSE;
    int64_t time = 0, size = 0;
    if (!FileStamp(CopyPath, &time, &size) || (time == CopyTime && size == CopySize))
        return FALSE;
    CopyTime = time;
    CopySize = size;
    std::vector<uint8_t> bytes;
    if (!vistrel::ReadRegularFile(CopyPath.c_str(), kMaxFileBytes, bytes) || bytes == FileBytes)
        return FALSE;
    // As a server's change notice: new content, presentation and size, the drawing modified.
    SetContent(std::move(bytes), DisplayName);
    if (Shape)
        Shape->UpdateExtent();
    if (Shape)
        Shape->InvalidateOffset(0, 0);
    if (Document)
        Document->SetDocumentModified();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Properties

CString CEmbeddedFileItem::GetTypeName() const
{
    switch (Gdiplus::SniffImageKind(FileBytes.data(), FileBytes.size())) {
    case Gdiplus::ImageFileKind::Bmp:
        return "Windows bitmap picture";
    case Gdiplus::ImageFileKind::Jpeg:
        return "JPEG picture";
    case Gdiplus::ImageFileKind::Gif:
        return "GIF picture";
    case Gdiplus::ImageFileKind::Tiff:
        return "TIFF picture";
    case Gdiplus::ImageFileKind::Png:
        return "PNG picture";
    default:
        break;
    }
    if (Gdiplus::EnhMetafile::FromBytes(FileBytes.data(), FileBytes.size()))
        return "Enhanced metafile";
    std::string ext = Extension(DisplayName.GetString());
    if (ext.empty())
        return "File";
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return CString((ext + " file").c_str());
}

void CEmbeddedFileItem::ShowProperties() const
{
    char size[32];
    std::snprintf(size, sizeof size, "%zu", FileBytes.size());
    const std::string text = "Name: " + std::string(DisplayName.GetString()) + "\nType: " + GetTypeName().GetString() +
                             "\nSize: " + size + " bytes";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}
