// Web transfer: a drawing opened from a URL, saved and uploaded in one of its forms, and single
// files moved over HTTP and FTP.

#include "document/kanvo_doc.h"

#include "document/document_file.h"
#include "document/http_downloader.h"
#include "document/upload_reply.h"
#include "platform/base/folders.h"
#include "platform/base/local_time.h"
#include "platform/base/regular_file.h"
#include "platform/net/internet.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/zip/zip_writer.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>

namespace {

constexpr const char* kUploadHeader = "Content-Type: multipart/form-data";
constexpr int kDownloadAttempts = 3;
// The reply length from which a "-1940" anywhere in it fails the upload.
constexpr size_t kLongReply = 200;

// The file name extension of each form of SaveWebFile; null for a type without one.
const char* WebFormExtension(long type)
{
    static const char* const extensions[] = {".kvd", ".xml", ".bmp", ".jpg", ".gif", ".tif", ".png", ".zip"};
    return type >= 0 && type < long(std::size(extensions)) ? extensions[type] : nullptr;
}

// A URL split into its parts.
struct UrlParts {
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;

    bool Split(const CString& url) { return AfxParseURL(url.c_str(), service, server, object, port) != FALSE; }
};

// The FTP connection of the transfers: no agent name, preconfigured access, active mode.
std::unique_ptr<CFtpConnection> ConnectFtp(CInternetSession& session, const UrlParts& url, const CString& userName,
                                           const CString& password)
{
    return session.GetFtpConnection(url.server.c_str(), userName.c_str(), password.c_str(), url.port, FALSE);
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != "..";
}

} // namespace

std::string CKanvoDoc::WebFolder()
{
    static std::once_flag once;
    static std::string folder;
    std::call_once(once, [] {
        const std::string scratch = vistrel::ScratchFolder();
        if (!scratch.empty())
            folder = vistrel::MakePrivateFolder(scratch, "web-");
    });
    return folder;
}

BOOL CKanvoDoc::OpenWebFile(CString url)
{
    // Wait cursor; the web folder.
    CWaitCursor wait;
    const std::string folder = WebFolder();
    if (folder.empty())
        return FALSE;
    // The file name after the URL's last "/", and its form (letter case counts).
    const std::string& text = url.str();
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return FALSE;
    const std::string name = text.substr(slash + 1);
    if (!IsBareName(name))
        return FALSE;
    const bool archive = name.find(".kvd") != std::string::npos;
    if (!archive && name.find(".xml") == std::string::npos)
        return FALSE;
    // The download.
    const std::string path = folder + "/" + name;
    if (!HttpDownloadFile(url, CString(path)))
        return FALSE;
    // Open it as an archive or as XML text (a new document, then the text read into it). A file
    // that does not open leaves the drawing and the view as they were.
    const BOOL opened = archive ? OnOpenDocument(path.c_str()) : OpenXml(path.c_str());
    if (!opened)
        return FALSE;
    IKanvoView* view = GetView();
    if (!archive && view)
        view->InvalidateClient();
    // Page size, grid tile, scroll sizes, repaint, and the select tool.
    ComputePageSize();
    if (view) {
        view->BuildGridTile();
        view->UpdateScrollSizes();
        view->InvalidateClient();
        view->ArmSelectTool();
    }
    return TRUE;
}

bool UploadReplyReportsFailure(const std::string& reply)
{
    if (reply.find("-1940") == std::string::npos)
        return false;
    return reply.substr(0, 6).find('-') != std::string::npos || reply.size() >= kLongReply;
}

BOOL CKanvoDoc::SaveWebFile(CString url, long type)
{
    // The time-stamped name in the web folder; an unknown form fails at once.
    const char* extension = WebFormExtension(type);
    const std::string folder = WebFolder();
    if (!extension || folder.empty())
        return FALSE;
    const std::tm now = vistrel::CurrentLocalTime();
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &now) == 0)
        return FALSE;
    std::string path = folder + "/KV_" + stamp + extension;
    // The file of the form; only what was just written is uploaded.
    switch (type) {
    case 0: {
        std::string bytes;
        if (!ArchiveBytes(&bytes) || !ReplaceFile(path.c_str(), bytes))
            return FALSE;
        break;
    }
    case 1: {
        std::string bytes;
        if (!XmlBytes(&bytes) || !ReplaceFile(path.c_str(), bytes))
            return FALSE;
        break;
    }
    case 7:
        if (!WriteWebPackage(&path))
            return FALSE;
        break;
    default:
        if (!SavePicture(path.c_str()))
            return FALSE;
        break;
    }
    // The upload.
    return HttpUploadFile(url, CString(path));
}

BOOL CKanvoDoc::WriteWebPackage(std::string* path)
{
    // The page and its picture, then the archive and the package beside them in the scratch
    // folder; no base name, no package (it would be ".zip" in the current folder).
    const CString base = ExportHtml();
    if (base.IsEmpty())
        return FALSE;
    return PackWebPage(base.str(), path);
}

BOOL CKanvoDoc::PackWebPage(const std::string& base, std::string* zipPath)
{
    const size_t slash = base.rfind('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    if (name.empty())
        return FALSE;
    // The archive beside the page and its picture.
    std::string bytes;
    if (!ArchiveBytes(&bytes) || !ReplaceFile((base + ".kvd").c_str(), bytes))
        return FALSE;
    // The package: picture, page, archive, each under its name without folder.
    vistrel::ZipWriter zip;
    const std::string target = base + ".zip";
    bool ok = zip.Create(target);
    for (const char* ext : {".png", ".htm", ".kvd"})
        ok = ok && zip.AddFile(name + ext, base + ext);
    ok = zip.Close() && ok;
    if (!ok) {
        std::remove(target.c_str());
        AfxMessageBox("Create colorize zip failed!", MB_OK);
        return FALSE;
    }
    *zipPath = target;
    return TRUE;
}

BOOL CKanvoDoc::HttpUploadFile(CString url, CString localPath)
{
    // Wait cursor; the URL split (http and https only).
    CWaitCursor wait;
    UrlParts parts;
    if (!parts.Split(url) || (parts.service != AFX_INET_SERVICE_HTTP && parts.service != AFX_INET_SERVICE_HTTPS))
        return FALSE;
    // The whole local file.
    std::string body;
    try {
        if (!vistrel::ReadRegularFile(localPath.c_str(), kMaxDocumentFileBytes, body)) {
            std::printf("Can't open the file:%s,maybe it doesn't exist!\n", localPath.c_str());
            return FALSE;
        }
    } catch (const std::bad_alloc&) {
        std::printf("Not enough memory!\n");
        return FALSE;
    }
    // Session, connection, POST request with the upload header and the bytes as body.
    CInternetSession session(CHttpDownloader::kAgent, 1, INTERNET_OPEN_TYPE_PRECONFIG);
    std::unique_ptr<CHttpConnection> connection = session.GetHttpConnection(
        parts.server.c_str(), parts.service == AFX_INET_SERVICE_HTTPS ? INTERNET_FLAG_SECURE : 0, parts.port);
    std::unique_ptr<CHttpFile> request;
    if (connection)
        request = connection->OpenRequest(HTTP_VERB_POST, parts.object.c_str(), nullptr, 1, nullptr, nullptr,
                                          INTERNET_FLAG_EXISTING_CONNECT);
    if (!request || !request->SendRequest(kUploadHeader, DWORD(-1), body.data(), DWORD(body.size()))) {
        AfxMessageBox("Connect Server Failed!", MB_OK);
        return FALSE;
    }
    // The reply, line by line.
    std::string reply;
    CString line;
    while (request->ReadString(line))
        reply += line.str() + "\n";
    // A failed status, or the failure code as the rule finds it, fails the upload.
    DWORD status = 0;
    request->QueryInfoStatusCode(status);
    const BOOL ok = status < 400 && !UploadReplyReportsFailure(reply) ? TRUE : FALSE;
    // Close and return.
    request->Close();
    session.Close();
    return ok;
}

BOOL CKanvoDoc::HttpDownloadFile(CString url, CString localPath)
{
    // The local file stays until a download replaces it.
    // Up to three attempts, each afresh; the first success ends them. The total time bound of a
    // transfer bounds the whole call: the attempts share it, and none begins once it is spent.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(vistrel::net::GetTransferLimits().totalSeconds);
    for (int attempt = 0; attempt < kDownloadAttempts && std::chrono::steady_clock::now() < deadline; ++attempt) {
        CHttpDownloader downloader;
        downloader.Deadline = deadline;
        if (downloader.Download(url, localPath, TRUE))
            return TRUE;
    }
    return FALSE;
}

BOOL CKanvoDoc::FTPUploadFile(CString url, CString localPath, CString userName, CString password)
{
    // Wait cursor; the URL split.
    CWaitCursor wait;
    UrlParts parts;
    if (!parts.Split(url)) {
        AfxMessageBox("Error URL!", MB_OK);
        return FALSE;
    }
    // Session and FTP connection, active mode.
    CInternetSession session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(session, parts, userName, password);
    // The file stored under the object path, binary.
    if (!connection || !connection->PutFile(localPath.c_str(), parts.object.c_str(), FTP_TRANSFER_TYPE_BINARY, 1)) {
        AfxMessageBox("Upload Failed!", MB_OK);
        return FALSE;
    }
    // Close and return.
    connection->Close();
    session.Close();
    return TRUE;
}

BOOL CKanvoDoc::FTPDownloadFile(CString url, CString localPath, CString userName, CString password)
{
    // Wait cursor; an ftp URL with an object path.
    CWaitCursor wait;
    UrlParts parts;
    if (!parts.Split(url) || parts.service != AFX_INET_SERVICE_FTP || parts.object.IsEmpty() || parts.object == "/") {
        AfxMessageBox("Error URL!", MB_OK);
        return FALSE;
    }
    // Session and FTP connection, active mode.
    CInternetSession session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(session, parts, userName, password);
    // The object fetched into the local path; the local file stays until the fetch is complete.
    if (!connection || !connection->GetFile(parts.object.c_str(), localPath.c_str(), FALSE, FILE_ATTRIBUTE_NORMAL,
                                            FTP_TRANSFER_TYPE_BINARY, 1)) {
        AfxMessageBox("Download Failed!", MB_OK);
        return FALSE;
    }
    // Close and return.
    connection->Close();
    session.Close();
    return TRUE;
}
