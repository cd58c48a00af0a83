#pragma once
// HTTP downloads of the web transfer: a URL fetched into a local file.

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <chrono>
#include <optional>

class CInternetSession;

class CHttpDownloader {
public:
    // The agent name of every session the HTTP transfers open.
    static constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)";
    // Read block of a download.
    static constexpr UINT kBlockSize = 16384;

    enum FetchResult { fetchDone = 0, fetchNoUrl = 1, fetchNoFile = 2, fetchReadFailed = 3 };

    // Downloads the URL into the local path; with force off, an existing local file counts as
    // done without a transfer. TRUE when the file is there.
    BOOL Download(CString url, CString localPath, BOOL force);
    // When set, the transfer ends by this time (CInternetSession::SetDeadline).
    std::optional<std::chrono::steady_clock::time_point> Deadline;
    // One transfer through the session into a temporary file beside the local path, renamed over
    // it only when complete; a failed transfer removes it and leaves the local file as it was.
    int Fetch(CInternetSession& session, CString url, CString localPath);
};
