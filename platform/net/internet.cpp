/*
 * Runs HTTP, HTTPS and FTP transfers on libcurl behind session, connection and file classes, and
 * splits URLs with libcurl's parser. Each transfer gets its handle from NewEasy, which applies the
 * process-wide limits and, for HTTP, the session's deadline. OpenURL drives its handle through a
 * multi handle, so that Read can hand out the body while it arrives; SendRequest, PutFile and
 * GetFile block until their transfer ends. Bodies move through callbacks that count bytes and stop
 * a transfer past its bound. Failures come back as null or FALSE, except in CInternetFile::Read,
 * which throws.
 */
#include "platform/net/internet.h"

#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"
#include "platform/base/text_lines.h"
#include "platform/net/curl_library.h"
#include "platform/net/socket_init.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string.h>
#include <sys/stat.h>

namespace vistrel::net {

namespace {

// Guards both g_limits and g_limitsKnown, so that a reader never sees the flag set with the limits
// half written.
std::mutex g_limitsLock;
TransferLimits g_limits;
bool g_limitsKnown = false;

// The variable's value when it is a decimal number from 1 to most; else the fallback.
uint64_t NumberSetting(const char* variable, uint64_t most, uint64_t fallback)
{
    // The text must be digits to its end: a sign, a space or a unit suffix gives the fallback, and
    // leading zeros are harmless.
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return fallback;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return fallback;
        const uint64_t digit = uint64_t(*p - '0');
        // Tests before multiplying, so the value can neither pass most nor wrap. With most 25,
        // "26" arrives here with value 2 and digit 6: (25 - 6) / 10 is 1, and 2 > 1 is refused;
        // for "25", (25 - 5) / 10 is 2 and the digit is taken. The subtraction needs most to be at
        // least 9.
        if (value > (most - digit) / 10)
            return fallback;
        value = value * 10 + digit;
    }
    // Zero is refused here rather than in the loop, since "05" is a valid 5.
    return value >= 1 ? value : fallback;
}

} // namespace

// A default-made TransferLimits supplies the fallbacks, so one malformed variable leaves its own
// limit at the default and does not disturb the others.
TransferLimits TransferLimitsFromEnvironment()
{
    TransferLimits limits;
    limits.connectTimeoutSeconds =
        long(NumberSetting("VISTREL_NET_CONNECT_TIMEOUT", kMaxLimitSeconds, uint64_t(limits.connectTimeoutSeconds)));
    limits.stallSeconds =
        long(NumberSetting("VISTREL_NET_LOW_SPEED_TIME", kMaxLimitSeconds, uint64_t(limits.stallSeconds)));
    limits.lowSpeedBytes =
        long(NumberSetting("VISTREL_NET_LOW_SPEED_LIMIT", kMaxLowSpeedBytes, uint64_t(limits.lowSpeedBytes)));
    limits.maxDownloadBytes = NumberSetting("VISTREL_NET_MAX_DOWNLOAD", kMaxDownloadBytes, limits.maxDownloadBytes);
    limits.totalSeconds =
        long(NumberSetting("VISTREL_NET_TOTAL_TIMEOUT", kMaxLimitSeconds, uint64_t(limits.totalSeconds)));
    return limits;
}

// The environment is read at most once here, at the first call with no limits set before. The
// caller gets a copy, so a later SetTransferLimits does not change the limits of a transfer being
// set up from it.
TransferLimits GetTransferLimits()
{
    std::lock_guard<std::mutex> guard(g_limitsLock);
    if (!g_limitsKnown) {
        g_limits = TransferLimitsFromEnvironment();
        g_limitsKnown = true;
    }
    return g_limits;
}

void SetTransferLimits(const TransferLimits& limits)
{
    std::lock_guard<std::mutex> guard(g_limitsLock);
    g_limits = limits;
    // Marks the limits as known even when nobody has asked for them yet; otherwise the first
    // GetTransferLimits would overwrite them from the environment.
    g_limitsKnown = true;
}

} // namespace vistrel::net

namespace {

// Serves both as libcurl's list of allowed protocols and as the mark by which NewEasy recognises
// an HTTP handle, so callers must pass this constant and not another spelling of the list.
constexpr const char* kHttpProtocols = "http,https";
constexpr const char* kFtpProtocols = "ftp";
constexpr long kMaxRedirects = 10;
// The largest file an FTP upload reads into memory.
constexpr uint64_t kMaxUploadBytes = uint64_t(1) << 31;

// libcurl's functions, for code that runs only where the library is loaded: once a transfer has a
// handle (NewEasy started the library), or after checking vistrel::net::Curl().
const vistrel::net::CurlLibrary& Lib()
{
    return *vistrel::net::Curl();
}

// Runs only for a handle that easy_init returned, so the library is loaded by then and Lib() has
// something to dereference.
struct EasyDeleter {
    void operator()(CURL* easy) const { Lib().easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// Frees the whole chain from its head, so a HeaderList must hold the first node and be its only
// owner.
struct ListDeleter {
    void operator()(curl_slist* list) const { Lib().slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// How much later than a deadline the library is told to end a transfer (see NewEasy).
constexpr long long kDeadlineSlackMs = 10;

// A handle with the settings every transfer shares: the allowed protocols, the time bounds, no
// signals, no verbose output; the agent name when there is one. With a deadline the whole transfer
// (its connection included) ends with it, a few milliseconds after; none is made once it has passed.
Easy NewEasy(const char* protocols, const std::string& agent, const Deadline& deadline = std::nullopt)
{
    const vistrel::net::TransferLimits limits = vistrel::net::GetTransferLimits();
    long totalMs = limits.totalSeconds * 1000;
    if (deadline) {
        // Rounded up, so a remainder below one millisecond still counts as time left. A deadline
        // 1200.3 ms away gives 1201, and with the slack a bound of 1211 ms, unless the total limit
        // is shorter.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return nullptr;
        // Rounded up, and a little more: the library counts its bound in whole milliseconds and
        // was seen to end a transfer up to half a millisecond before the deadline. With the slack a
        // transfer the bound ends ends after the deadline, so a caller who finds the deadline not
        // passed after a failed attempt has time for another.
        totalMs = long(std::min<long long>(totalMs, left) + kDeadlineSlackMs);
    }
    // Must come before the first Lib() call: Lib() dereferences the library pointer without a
    // check. It stands after the deadline test, so a transfer that is already too late does not
    // start the library.
    if (!vistrel::net::StartTransfers())
        return nullptr;
    Easy easy(Lib().easy_init());
    if (!easy)
        return nullptr;
    CURL* e = easy.get();
    Lib().easy_setopt(e, CURLOPT_VERBOSE, 0L);
    // Without this libcurl may use signals to time out name lookups, which is unsafe in a process
    // with several threads.
    Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    Lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    // These two work together: a transfer that stays below lowSpeedBytes per second for
    // stallSeconds is ended, even when the total bound is far off.
    Lib().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    Lib().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    Lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
    // For https the server's certificate must verify and must carry the host's name; if either
    // check fails, so does the transfer.
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!agent.empty())
        Lib().easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    // Compares the text, not the pointer. Only HTTP handles follow redirects, at most
    // kMaxRedirects of them, and a redirect to a scheme outside http and https ends the transfer
    // as an error.
    if (std::strcmp(protocols, kHttpProtocols) == 0) {
        Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Lib().easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        Lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kHttpProtocols);
    }
    return easy;
}

// Header lines separated by CR LF (or LF) appended to the list; empty lines are skipped.
bool AppendHeaderLines(HeaderList& list, const std::string& text)
{
    // Gives false when libcurl cannot allocate a node; the list then still owns the lines appended
    // so far, and its owner frees them.
    for (const std::string& line : vistrel::SplitLines(text)) {
        if (line.empty())
            continue;
        curl_slist* grown = Lib().slist_append(list.get(), line.c_str());
        if (!grown)
            return false;
        // Appending to a list that is not empty returns the same head. Releasing first keeps reset
        // from freeing the very chain it is about to own.
        list.release();
        list.reset(grown);
    }
    return true;
}

std::string HeaderText(LPCTSTR headers, DWORD length)
{
    if (!headers)
        return {};
    // A length of -1 means text that ends at its zero byte. With another length the text ends at
    // that length or at an earlier zero byte, so it need not be terminated.
    if (length == DWORD(-1))
        return headers;
    return std::string(headers, strnlen(headers, length));
}

// Overwrites a secret before its memory is given back.
void Wipe(std::string& secret)
{
    // A plain memset just before clear could be dropped as a dead store; explicit_bzero is
    // guaranteed to stay. It must run before clear, while size() still covers the secret.
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// A body that curl reads from memory.
struct MemoryBody {
    // Borrowed, not owned: the bytes must outlive the transfer. ReadFromMemory moves data forward
    // and lowers left by the same amount.
    const char* data;
    size_t left;
};

// Returning 0 tells libcurl the body is over. A body of 20000 bytes read through a 16384-byte
// buffer gives 16384, then 3616, then 0.
size_t ReadFromMemory(char* out, size_t size, size_t count, void* user)
{
    auto* body = static_cast<MemoryBody*>(user);
    const size_t n = std::min(size * count, body->left);
    std::memcpy(out, body->data, n);
    body->data += n;
    body->left -= n;
    return n;
}

struct BoundedText {
    std::string* text;
    size_t limit;
};

// Returning less than was offered makes libcurl end the transfer with a write error. With a limit
// of 10 and 8 bytes held, a piece of 2 is taken and a piece of 3 is refused whole.
size_t AppendBounded(char* data, size_t size, size_t count, void* user)
{
    auto* out = static_cast<BoundedText*>(user);
    const size_t n = size * count;
    if (out->text->size() + n > out->limit)
        return 0;
    out->text->append(data, n);
    return n;
}

// A download into a staged file, bounded in length.
struct BoundedDownload {
    vistrel::StagedFile* file;
    // The count in received never exceeds this, so limit - received in WriteToStaged cannot wrap.
    uint64_t limit;
    uint64_t received = 0;
};

size_t WriteToStaged(char* data, size_t size, size_t count, void* user)
{
    auto* out = static_cast<BoundedDownload*>(user);
    const size_t n = size * count;
    // Compares with the room left instead of adding, which could overflow for a very large limit.
    if (n > out->limit - out->received)
        return 0;
    out->received += n;
    // A failed write is reported as 0 bytes taken, so a full disk, for one, ends the transfer
    // instead of leaving a gap in the file.
    return out->file->Write(data, n) ? n : 0;
}

// A length announced beyond the bound fails the download before its body comes.
void BoundDownload(CURL* e, uint64_t limit)
{
    // Covers announced lengths; a body that announces none is bounded by the write callbacks. The
    // cap at INT64_MAX keeps a larger limit from turning negative in curl_off_t.
    Lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(limit, INT64_MAX)));
}

// A variable that is set but empty counts as no proxy.
bool HasProxyVariable()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

} // namespace

BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port)
{
    // The results are cleared first and filled only after the last check, so each FALSE return
    // leaves them unknown, empty and 0.
    serviceType = AFX_INET_SERVICE_UNK;
    server.Empty();
    object.Empty();
    port = 0;
    if (!url || !*url)
        return FALSE;
    // URLs are split by libcurl's parser, which needs the library loaded but not started.
    if (!vistrel::net::Curl())
        return FALSE;
    CURLU* handle = Lib().url();
    if (!handle)
        return FALSE;
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(handle, Lib().url_cleanup);
    // With no flags the parser refuses a URL that has no scheme, instead of guessing one.
    if (Lib().url_set(handle, CURLUPART_URL, url, 0) != CURLUE_OK)
        return FALSE;
    // Copies one part and frees libcurl's string with libcurl's own function. On failure the
    // target keeps its old value.
    auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
        char* text = nullptr;
        if (Lib().url_get(handle, which, &text, flags) != CURLUE_OK || !text)
            return false;
        out = text;
        Lib().free(text);
        return true;
    };
    std::string scheme, host, portText, path, query;
    // The default-port flag fills in the scheme's port when the URL names none. An https URL with
    // path /a, query b=1 and fragment c gives port 443 and the object "/a?b=1"; the fragment is
    // dropped, as are a user name and password.
    if (!part(CURLUPART_SCHEME, 0, scheme) || !part(CURLUPART_HOST, 0, host) || host.empty() ||
        !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, portText))
        return FALSE;
    const long number = std::strtol(portText.c_str(), nullptr, 10);
    if (number <= 0 || number > 65535)
        return FALSE;
    if (!part(CURLUPART_PATH, 0, path) || path.empty())
        path = "/";
    if (part(CURLUPART_QUERY, 0, query))
        path += "?" + query;
    // A scheme other than these three still returns TRUE, with the service left unknown, so
    // callers must look at the type as well.
    if (scheme == "ftp")
        serviceType = AFX_INET_SERVICE_FTP;
    else if (scheme == "http")
        serviceType = AFX_INET_SERVICE_HTTP;
    else if (scheme == "https")
        serviceType = AFX_INET_SERVICE_HTTPS;
    server = host;
    object = path;
    port = INTERNET_PORT(number);
    return TRUE;
}

BOOL InternetGetConnectedState(DWORD* flags, DWORD)
{
    // Tells only whether a proxy is configured; the network is not probed and the answer is always
    // TRUE.
    if (flags)
        *flags = HasProxyVariable() ? INTERNET_CONNECTION_PROXY : INTERNET_CONNECTION_LAN;
    return TRUE;
}

// --- A URL read as its body arrives ---

struct CInternetFile::Impl {
    CURLM* multi = nullptr;
    Easy easy;
    HeaderList headers;
    std::string buffer;
    // Start of the unread bytes in buffer. It never passes the buffer's size, so Available cannot
    // wrap.
    size_t offset = 0;
    // Set once the transfer has ended, well or not. Unread bytes may still wait in buffer, and
    // result is meaningful only from then on.
    bool done = false;
    CURLcode result = CURLE_OK;
    uint64_t limit = 0;
    uint64_t received = 0;
    bool tooLong = false;

    ~Impl()
    {
        // The easy handle has to leave the multi handle before either is cleaned up. The member
        // easy is destroyed after this body, which gives that order. multi is null when OpenURL
        // gave up early.
        if (multi) {
            if (easy)
                Lib().multi_remove_handle(multi, easy.get());
            Lib().multi_cleanup(multi);
        }
    }

    // A body longer than the bound ends the transfer as an error.
    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* f = static_cast<Impl*>(user);
        const size_t n = size * count;
        if (n > f->limit - f->received) {
            // libcurl will report a mere write error for the 0 below; this flag lets Pump name the
            // real cause.
            f->tooLong = true;
            return 0;
        }
        f->received += n;
        f->buffer.append(data, n);
        return n;
    }

    size_t Available() const { return buffer.size() - offset; }

    // Drives the transfer until body bytes wait or it has ended.
    void Pump()
    {
        while (!done && Available() == 0) {
            // The loop is entered only with every byte consumed, so the buffer can be emptied and
            // its memory used again without losing anything.
            if (offset > 0) {
                buffer.clear();
                offset = 0;
            }
            int running = 0;
            if (Lib().multi_perform(multi, &running) != CURLM_OK) {
                done = true;
                result = CURLE_RECV_ERROR;
                break;
            }
            int queued = 0;
            // The end of a transfer is announced only through this queue, so it is read after each
            // perform.
            while (CURLMsg* msg = Lib().multi_info_read(multi, &queued))
                if (msg->msg == CURLMSG_DONE) {
                    done = true;
                    result = tooLong ? CURLE_FILESIZE_EXCEEDED : msg->data.result;
                }
            // Sleeps until there is network activity, for at most 200 ms, and only when there is
            // nothing to hand out; without it the loop would spin. The transfer's own time bounds
            // take effect in the next perform.
            if (!done && Available() == 0 && Lib().multi_poll(multi, nullptr, 0, 200, nullptr) != CURLM_OK) {
                done = true;
                result = CURLE_RECV_ERROR;
            }
        }
    }
};

CInternetFile::CInternetFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CInternetFile::~CInternetFile() = default;

// May return fewer bytes than asked for; 0 for a nonzero count means the body ended well. A
// failure is thrown only after the bytes that came before it are read: with 5 waiting, a read of
// 10 gives 5 and the next one throws. Reading after Close throws too.
UINT CInternetFile::Read(void* buffer, UINT count)
{
    if (!m_impl)
        throw CInternetException();
    Impl& f = *m_impl;
    f.Pump();
    const size_t n = std::min<size_t>(count, f.Available());
    if (n > 0) {
        std::memcpy(buffer, f.buffer.data() + f.offset, n);
        f.offset += n;
        return UINT(n);
    }
    if (f.result != CURLE_OK)
        throw CInternetException(DWORD(f.result));
    return 0;
}

void CInternetFile::Close()
{
    m_impl.reset();
}

// Gives 0 once the file is closed or when no reply has come.
DWORD CInternetFile::GetStatusCode() const
{
    long status = 0;
    if (m_impl && m_impl->easy)
        Lib().easy_getinfo(m_impl->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    return DWORD(status);
}

// --- Session ---

CInternetSession::CInternetSession(LPCTSTR agent, DWORD, DWORD) : m_agent(agent ? agent : "")
{
    AfxSocketInit();
}

std::unique_ptr<CInternetFile> CInternetSession::OpenURL(LPCTSTR url, DWORD, DWORD flags, LPCTSTR headers,
                                                         DWORD headersLength)
{
    if (!url || !*url)
        return nullptr;
    auto impl = std::make_unique<CInternetFile::Impl>();
    impl->easy = NewEasy(kHttpProtocols, m_agent, m_deadline);
    if (!impl->easy)
        return nullptr;
    CURL* e = impl->easy.get();
    if (!AppendHeaderLines(impl->headers, HeaderText(headers, headersLength)))
        return nullptr;
    if ((flags & INTERNET_FLAG_PRAGMA_NOCACHE) && !AppendHeaderLines(impl->headers, "Pragma: no-cache"))
        return nullptr;
    if (Lib().easy_setopt(e, CURLOPT_URL, url) != CURLE_OK)
        return nullptr;
    // libcurl keeps the pointer and does not copy the list, which is why the list lives in Impl
    // beside the handle.
    Lib().easy_setopt(e, CURLOPT_HTTPHEADER, impl->headers.get());
    impl->limit = vistrel::net::GetTransferLimits().maxDownloadBytes;
    BoundDownload(e, impl->limit);
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &CInternetFile::Impl::OnBody);
    // Impl stays at one heap address when its unique_ptr moves into the CInternetFile below, so
    // this pointer remains valid.
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, impl.get());
    // A reply of 400 or more ends the transfer as an error.
    Lib().easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    impl->multi = Lib().multi_init();
    if (!impl->multi || Lib().multi_add_handle(impl->multi, e) != CURLM_OK)
        return nullptr;
    // Open means: the final reply has come and its body has begun (or the transfer has ended).
    impl->Pump();
    long status = 0;
    Lib().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // No reply at all leaves status 0 and is refused here as well.
    if (status < 200 || status >= 400)
        return nullptr;
    // A transfer that failed after delivering some bytes still opens; Read hands those out and
    // then throws. An empty body that ended well opens too, and its first Read gives 0.
    if (impl->done && impl->result != CURLE_OK && impl->Available() == 0)
        return nullptr;
    return std::unique_ptr<CInternetFile>(new CInternetFile(std::move(impl)));
}

std::unique_ptr<CHttpConnection> CInternetSession::GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port)
{
    if (!server || !*server)
        return nullptr;
    // The port is always written out, even the scheme's usual one. OpenRequest appends an object
    // path that starts with a slash.
    std::string base = (flags & INTERNET_FLAG_SECURE) ? "https://" : "http://";
    base += server;
    base += ":" + std::to_string(port);
    return std::unique_ptr<CHttpConnection>(new CHttpConnection(*this, std::move(base)));
}

std::unique_ptr<CFtpConnection> CInternetSession::GetFtpConnection(LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                                                                   INTERNET_PORT port, BOOL passive)
{
    if (!server || !*server)
        return nullptr;
    std::string base = std::string("ftp://") + server + ":" + std::to_string(port);
    return std::unique_ptr<CFtpConnection>(new CFtpConnection(std::move(base), userName, password, passive));
}

// --- HTTP requests ---

std::unique_ptr<CHttpFile> CHttpConnection::OpenRequest(DWORD verb, LPCTSTR objectName, LPCTSTR, DWORD, LPCTSTR*,
                                                        LPCTSTR, DWORD)
{
    // An empty name asks for "/", and "a/b" becomes "/a/b"; without the slash the name would run
    // into the port number. Any verb but POST is sent as GET.
    std::string object = objectName && *objectName ? objectName : "/";
    if (object[0] != '/')
        object.insert(object.begin(), '/');
    return std::unique_ptr<CHttpFile>(
        new CHttpFile(m_session, m_base + object, verb == HTTP_VERB_POST ? "POST" : "GET"));
}

CHttpFile::CHttpFile(const CInternetSession& session, std::string url, std::string verb)
    : m_agent(session.Agent()), m_deadline(session.Deadline()), m_url(std::move(url)), m_verb(std::move(verb))
{
}

CHttpFile::~CHttpFile() = default;

BOOL CHttpFile::AddRequestHeaders(LPCTSTR headers)
{
    if (headers) {
        m_headers += headers;
        // Ends each addition so that the next one starts a new line; blank lines this creates are
        // skipped by AppendHeaderLines. The headers are kept for every later SendRequest.
        m_headers += "\r\n";
    }
    return TRUE;
}

// TRUE means a whole reply was received, not that the server agreed: a 404 gives TRUE, with its
// status and its body lines. A body is sent only for POST.
BOOL CHttpFile::SendRequest(LPCTSTR headers, DWORD headersLength, const void* body, DWORD bodyLength)
{
    // Cleared before anything can fail, so a failed send does not leave the previous reply to be
    // read.
    m_lines.clear();
    m_readIndex = 0;
    m_status = 0;
    std::string reply;
    Easy easy = NewEasy(kHttpProtocols, m_agent, m_deadline);
    if (!easy)
        return FALSE;
    CURL* e = easy.get();
    HeaderList list;
    // No "Expect: 100-continue", which curl adds to large bodies.
    if (!AppendHeaderLines(list, m_headers) || !AppendHeaderLines(list, HeaderText(headers, headersLength)) ||
        !AppendHeaderLines(list, "Expect:"))
        return FALSE;
    Lib().easy_setopt(e, CURLOPT_URL, m_url.c_str());
    Lib().easy_setopt(e, CURLOPT_HTTPHEADER, list.get());
    // source and the reply buffer are used by callbacks during easy_perform and must live until it
    // returns.
    MemoryBody source{static_cast<const char*>(body), body ? size_t(bodyLength) : 0};
    if (m_verb == "POST") {
        Lib().easy_setopt(e, CURLOPT_POST, 1L);
        Lib().easy_setopt(e, CURLOPT_READFUNCTION, &ReadFromMemory);
        Lib().easy_setopt(e, CURLOPT_READDATA, &source);
        // The length is given because the body comes from a callback; without it libcurl could not
        // announce a Content-Length.
        Lib().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(source.left));
    }
    BoundedText replyText{&reply, kMaxReplyBytes};
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &AppendBounded);
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, &replyText);
    const CURLcode result = Lib().easy_perform(e);
    // Read before the result is checked, so the status is known even when the body failed, as with
    // a reply over the bound.
    Lib().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &m_status);
    if (result != CURLE_OK)
        return FALSE;
    m_lines = vistrel::SplitLines(reply);
    return TRUE;
}

BOOL CHttpFile::ReadString(CString& line)
{
    // Emptied even when FALSE follows, so a blank line and the end of the reply differ only in the
    // return value.
    line.Empty();
    if (m_readIndex >= m_lines.size())
        return FALSE;
    line = CString(m_lines[m_readIndex++]);
    return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const
{
    // Status 0 stands for no reply. Close does not reset it, so the status can still be asked for
    // afterwards.
    status = DWORD(m_status);
    return m_status != 0;
}

void CHttpFile::Close()
{
    m_lines.clear();
    m_readIndex = 0;
}

// --- FTP ---

CFtpConnection::CFtpConnection(std::string base, const char* user, const char* password, BOOL passive)
    : m_base(std::move(base)), m_user(user ? user : ""), m_password(password ? password : ""), m_passive(passive)
{
}

CFtpConnection::~CFtpConnection()
{
    Close();
}

// Wipes the login, which each transfer takes from these members; a transfer after Close would log
// in with empty names. Calling it again, as the destructor does, is harmless.
void CFtpConnection::Close()
{
    Wipe(m_user);
    Wipe(m_password);
}

std::string CFtpConnection::RemoteUrl(const char* remoteFile) const
{
    const std::string path = remoteFile ? remoteFile : "";
    // "%2F" makes curl change to the server's root before walking the path.
    if (!path.empty() && path[0] == '/')
        return m_base + "/%2F" + path.substr(1);
    return m_base + "/" + path;
}

namespace {

// The transfer options of an FTP handle: login, binary, active or passive mode.
Easy NewFtpEasy(const std::string& url, const std::string& user, const std::string& password, BOOL passive)
{
    // No agent and no deadline are passed, so an FTP transfer is bounded by the process limits
    // alone.
    Easy easy = NewEasy(kFtpProtocols, std::string());
    if (!easy)
        return nullptr;
    CURL* e = easy.get();
    if (Lib().easy_setopt(e, CURLOPT_URL, url.c_str()) != CURLE_OK)
        return nullptr;
    Lib().easy_setopt(e, CURLOPT_USERNAME, user.c_str());
    Lib().easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    Lib().easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    // Setting this option turns on active mode, and "-" lets libcurl pick the local address. Left
    // unset, libcurl uses passive mode.
    if (!passive)
        Lib().easy_setopt(e, CURLOPT_FTPPORT, "-");
    return easy;
}

} // namespace

BOOL CFtpConnection::PutFile(LPCTSTR localFile, LPCTSTR remoteFile, DWORD, DWORD)
{
    std::string bytes;
    // The whole file is read before a handle is made, so an unreadable or too large one fails
    // without contacting the server.
    if (!remoteFile || !*remoteFile || !vistrel::ReadRegularFile(localFile, kMaxUploadBytes, bytes))
        return FALSE;
    Easy easy = NewFtpEasy(RemoteUrl(remoteFile), m_user, m_password, m_passive);
    if (!easy)
        return FALSE;
    CURL* e = easy.get();
    MemoryBody source{bytes.data(), bytes.size()};
    Lib().easy_setopt(e, CURLOPT_UPLOAD, 1L);
    Lib().easy_setopt(e, CURLOPT_READFUNCTION, &ReadFromMemory);
    Lib().easy_setopt(e, CURLOPT_READDATA, &source);
    // Announces the exact size, so libcurl can tell an upload that stopped short from a complete
    // one.
    Lib().easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    return Lib().easy_perform(e) == CURLE_OK ? TRUE : FALSE;
}

BOOL CFtpConnection::GetFile(LPCTSTR remoteFile, LPCTSTR localFile, BOOL failIfExists, DWORD, DWORD, DWORD)
{
    if (!remoteFile || !*remoteFile || !localFile || !*localFile)
        return FALSE;
    struct stat st {};
    // Asked before the transfer, so an existing file costs no download.
    if (failIfExists && ::stat(localFile, &st) == 0)
        return FALSE;
    Easy easy = NewFtpEasy(RemoteUrl(remoteFile), m_user, m_password, m_passive);
    if (!easy)
        return FALSE;
    vistrel::StagedFile file;
    if (!file.Create(localFile))
        return FALSE;
    CURL* e = easy.get();
    BoundedDownload download{&file, vistrel::net::GetTransferLimits().maxDownloadBytes};
    BoundDownload(e, download.limit);
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToStaged);
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, &download);
    if (Lib().easy_perform(e) != CURLE_OK)
        return FALSE;
    // Reached only after the whole transfer succeeded; a partial download returns above without a
    // commit.
    return file.Commit() ? TRUE : FALSE;
}
