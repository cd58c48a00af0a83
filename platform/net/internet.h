#pragma once
// The class library's internet client classes over libcurl: URL splitting, a session, HTTP and FTP
// connections, a URL opened for reading and an HTTP request with its reply.
//
// HTTP operations speak http and https only, redirects included (at most 10 are followed); FTP
// operations speak ftp only. TLS peers and host names are verified. Proxies come from the usual
// environment variables (the platform's preconfigured access). No compressed transfer is asked
// for. User names and passwords go only to curl's own options, never into a URL, a message or a
// trace; curl's verbose output stays off. Every transfer blocks the caller; a connect timeout, a
// low-speed limit and a total time bound the wait, and a download's length is bounded
// (TransferLimits).

#include "platform/afx/exception.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using INTERNET_PORT = WORD;

// Service types of a split URL.
inline constexpr DWORD AFX_INET_SERVICE_UNK = 0;
inline constexpr DWORD AFX_INET_SERVICE_FTP = 1;
inline constexpr DWORD AFX_INET_SERVICE_HTTP = 3;
inline constexpr DWORD AFX_INET_SERVICE_HTTPS = 4;

// Access types of a session.
inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY = 4;

// Request flags.
inline constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
inline constexpr DWORD INTERNET_FLAG_TRANSFER_BINARY = 0x00000002;
inline constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 0x00000002;
inline constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;

// Connection states.
inline constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
inline constexpr DWORD INTERNET_CONNECTION_PROXY = 0x04;

constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD HTTP_VERB_POST = 0;
constexpr DWORD HTTP_VERB_GET = 1;

// Splits a URL with curl's URL parser: the scheme's service type, the host, the object path with
// its query ("/" at least) and the port (by default 80 for http, 443 for https, 21 for ftp). FALSE
// for what the parser refuses and for a URL without a host or a port of its own or by default.
BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port);

// TRUE; the flags say whether the connection goes through a proxy (a proxy variable of the
// environment is set) or straight out.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

// A failed transfer, thrown by a read of an opened URL.
class CInternetException : public CException {
public:
    explicit CInternetException(DWORD error = 0) : m_dwError(error) {}
    const char* what() const noexcept override { return "internet transfer failed"; }
    DWORD m_dwError;
};

namespace vistrel::net {

// Bounds of every transfer: the connection must be made within the connect timeout, a transfer
// that moves fewer than lowSpeedBytes a second for stallSeconds fails, and so does a download (a
// URL read, an FTP file fetched) that announces or delivers more than maxDownloadBytes. A
// transfer still running totalSeconds after it began fails whatever its speed: a server that
// trickles just above the low speed would otherwise hold the caller's thread for as long as it
// likes.
struct TransferLimits {
    long connectTimeoutSeconds = 15;
    long stallSeconds = 20;
    long lowSpeedBytes = 10;
    uint64_t maxDownloadBytes = uint64_t(1) << 30;
    long totalSeconds = 300;
};
// The limits in force: those last set, else those of the environment, read at the first call.
TransferLimits GetTransferLimits();
void SetTransferLimits(const TransferLimits& limits);
// The defaults with the environment's settings in place of them: VISTREL_NET_CONNECT_TIMEOUT,
// VISTREL_NET_LOW_SPEED_TIME and VISTREL_NET_TOTAL_TIMEOUT in seconds, VISTREL_NET_LOW_SPEED_LIMIT in bytes a second
// and VISTREL_NET_MAX_DOWNLOAD in bytes, each a decimal number from 1 to its largest value (kMaxLimitSeconds,
// kMaxLowSpeedBytes, kMaxDownloadBytes); an unset, empty or other value keeps the default.
TransferLimits TransferLimitsFromEnvironment();
inline constexpr long kMaxLimitSeconds = 86400;
inline constexpr long kMaxLowSpeedBytes = 1L << 30;
inline constexpr uint64_t kMaxDownloadBytes = uint64_t(1) << 40;

} // namespace vistrel::net

class CInternetSession;

// A URL opened for reading: its body comes in as Read asks for it.
class CInternetFile {
public:
    ~CInternetFile();
    CInternetFile(const CInternetFile&) = delete;
    CInternetFile& operator=(const CInternetFile&) = delete;

    // Up to count bytes of the body; 0 at its end. Throws CInternetException when the transfer
    // fails (the connection breaks, the body is shorter than announced or longer than the
    // download bound, the transfer is slower than the low-speed limit).
    UINT Read(void* buffer, UINT count);
    void Close();
    // The HTTP status of the final reply.
    DWORD GetStatusCode() const;

    struct Impl;

private:
    friend class CInternetSession;
    explicit CInternetFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// An HTTP request: sent with its headers and body, then its reply read line by line.
class CHttpFile {
public:
    ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    // Adds header lines (separated by CR LF) to the request.
    BOOL AddRequestHeaders(LPCTSTR headers);
    // Sends the request with more header lines and the body and reads the whole reply. FALSE when
    // the server cannot be reached, the request cannot be sent or the reply cannot be read.
    BOOL SendRequest(LPCTSTR headers, DWORD headersLength, const void* body, DWORD bodyLength);
    // The next line of the reply's body without its line end; FALSE after the last.
    BOOL ReadString(CString& line);
    BOOL QueryInfoStatusCode(DWORD& status) const;
    void Close();

    // The largest reply body kept; a longer one fails the request.
    static constexpr size_t kMaxReplyBytes = 1 << 20;

private:
    friend class CHttpConnection;
    CHttpFile(const CInternetSession& session, std::string url, std::string verb);

    std::string m_agent;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::string m_url;
    std::string m_verb;
    std::string m_headers;
    std::vector<std::string> m_lines;
    size_t m_readIndex = 0;
    long m_status = 0;
};

class CHttpConnection {
public:
    // A request for the object path on this server; verb HTTP_VERB_POST or HTTP_VERB_GET.
    std::unique_ptr<CHttpFile> OpenRequest(DWORD verb, LPCTSTR objectName, LPCTSTR referer = nullptr, DWORD context = 1,
                                           LPCTSTR* acceptTypes = nullptr, LPCTSTR version = nullptr,
                                           DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
    void Close() {}

private:
    friend class CInternetSession;
    CHttpConnection(const CInternetSession& session, std::string base) : m_session(session), m_base(std::move(base)) {}
    const CInternetSession& m_session;
    std::string m_base;
};

// An FTP connection with a user name and a password. The transfers log in each time they run.
class CFtpConnection {
public:
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Stores the local file under the remote path (from the server's root when it begins with
    // "/", else from the login folder). FALSE when the file cannot be read or the transfer fails.
    BOOL PutFile(LPCTSTR localFile, LPCTSTR remoteFile, DWORD flags = FTP_TRANSFER_TYPE_BINARY, DWORD context = 1);
    // Fetches the remote path into the local file through a temporary file beside it, which
    // replaces the local file only when the transfer is complete. FALSE, with the local file as
    // it was, when failIfExists is set and it exists or when the transfer fails.
    BOOL GetFile(LPCTSTR remoteFile, LPCTSTR localFile, BOOL failIfExists = TRUE,
                 DWORD attributes = FILE_ATTRIBUTE_NORMAL, DWORD flags = FTP_TRANSFER_TYPE_BINARY, DWORD context = 1);
    void Close();

private:
    friend class CInternetSession;
    CFtpConnection(std::string base, const char* user, const char* password, BOOL passive);
    std::string RemoteUrl(const char* remoteFile) const;

    std::string m_base;
    std::string m_user;
    std::string m_password;
    BOOL m_passive;
};

class CInternetSession {
public:
    CInternetSession(LPCTSTR agent = nullptr, DWORD context = 1, DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG);
    ~CInternetSession() = default;
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Opens an http or https URL for reading with the header lines (separated by CR LF). The flag
    // INTERNET_FLAG_PRAGMA_NOCACHE adds "Pragma: no-cache". Null when the URL cannot be opened:
    // no connection, a refused scheme or redirect, a reply of status 400 or more, or a transfer
    // that fails before its body begins.
    std::unique_ptr<CInternetFile> OpenURL(LPCTSTR url, DWORD context = 1, DWORD flags = INTERNET_FLAG_TRANSFER_ASCII,
                                           LPCTSTR headers = nullptr, DWORD headersLength = DWORD(-1));
    // A connection to the server and port; INTERNET_FLAG_SECURE speaks https. Null for an empty
    // server.
    std::unique_ptr<CHttpConnection> GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port);
    std::unique_ptr<CHttpConnection> GetHttpConnection(LPCTSTR server, INTERNET_PORT port)
    {
        return GetHttpConnection(server, 0, port);
    }
    // An FTP connection to the server and port; active mode unless passive is set.
    std::unique_ptr<CFtpConnection> GetFtpConnection(LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                                                     INTERNET_PORT port, BOOL passive = FALSE);
    void Close() {}

    const std::string& Agent() const { return m_agent; }

    // The time by which the URLs the session opens and the requests of its HTTP connections must
    // have ended, whatever time the total bound of a transfer would leave them; one begun after it
    // fails at once. A call that makes several transfers (a download with its retries) gives each
    // session the same deadline, so that the total bound holds for the whole call.
    using Clock = std::chrono::steady_clock;
    void SetDeadline(Clock::time_point deadline) { m_deadline = deadline; }
    const std::optional<Clock::time_point>& Deadline() const { return m_deadline; }

private:
    std::string m_agent;
    std::optional<Clock::time_point> m_deadline;
};
