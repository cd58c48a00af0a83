#include "document/http_downloader.h"

#include "platform/base/staged_file.h"
#include "platform/net/internet.h"

#include <sys/stat.h>
#include <vector>

namespace {

// The download request's header line: no blank after the colon.
constexpr const char* kDownloadHeader = "User-Agent:Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)";
constexpr DWORD kDownloadFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;

bool FileExists(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0;
}

} // namespace

BOOL CHttpDownloader::Download(CString url, CString localPath, BOOL force)
{
    // An existing file is enough unless forced.
    if (!force && FileExists(localPath.c_str()))
        return TRUE;
    // A session with the access that the connection state calls for.
    DWORD state = 0;
    ::InternetGetConnectedState(&state, 0);
    const DWORD access = (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                             : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
    CInternetSession session(kAgent, 1, access);
    if (Deadline)
        session.SetDeadline(*Deadline);
    // The transfer.
    const int result = Fetch(session, url, localPath);
    session.Close();
    return result == fetchDone ? TRUE : FALSE;
}

int CHttpDownloader::Fetch(CInternetSession& session, CString url, CString localPath)
{
    // Open the URL with the download header and flags.
    std::unique_ptr<CInternetFile> remote = session.OpenURL(url.c_str(), 1, kDownloadFlags, kDownloadHeader);
    if (!remote)
        return fetchNoUrl;
    // The local file, staged beside the target.
    vistrel::StagedFile file;
    if (!file.Create(localPath.str()))
        return fetchNoFile;
    // Blocks until a read gives nothing.
    std::vector<char> block(kBlockSize);
    try {
        for (;;) {
            const UINT n = remote->Read(block.data(), kBlockSize);
            if (n == 0)
                break;
            if (!file.Write(block.data(), n))
                return fetchNoFile;
        }
    } catch (const CInternetException&) {
        return fetchReadFailed;
    }
    remote->Close();
    return file.Commit() ? fetchDone : fetchNoFile;
}
