#include "platform/base/named_objects.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace {

thread_local DWORD lastError = 0;

struct NamedObjects {
    std::mutex lock;
    std::map<std::string, int> counts; // name -> open handles
    std::map<HANDLE, std::string> handles;
    uintptr_t next = 0x1000;
};

NamedObjects& Objects()
{
    static NamedObjects objects;
    return objects;
}

} // namespace

HANDLE CreateFileMapping(HANDLE, void*, DWORD, DWORD sizeHigh, DWORD sizeLow, const char* name)
{
    if (!name || !*name || (sizeHigh == 0 && sizeLow == 0)) {
        lastError = 87; // ERROR_INVALID_PARAMETER
        return nullptr;
    }
    NamedObjects& o = Objects();
    std::lock_guard<std::mutex> guard(o.lock);
    HANDLE h = reinterpret_cast<HANDLE>(o.next += 4);
    int& count = o.counts[name];
    lastError = count > 0 ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    ++count;
    o.handles[h] = name;
    return h;
}

BOOL CloseHandle(HANDLE handle)
{
    NamedObjects& o = Objects();
    std::lock_guard<std::mutex> guard(o.lock);
    auto it = o.handles.find(handle);
    if (it == o.handles.end()) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (--o.counts[it->second] <= 0)
        o.counts.erase(it->second);
    o.handles.erase(it);
    return TRUE;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

DWORD GetCurrentProcessId()
{
    return DWORD(getpid());
}
