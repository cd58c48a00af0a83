#include "platform/gfx/startup.h"

#include "platform/gfx/text_internal.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace vistrel::Gdiplus {

namespace {
std::atomic<int> startups{0};
std::atomic<int> shutdowns{0};
std::atomic<uintptr_t> nextToken{1};
std::atomic<bool> prepareAhead{true};

// fontconfig is loaded on a thread of its own, the first start's, while the caller goes on
// (reading fontconfig's files takes tens of milliseconds); whatever needs a font before it is done
// waits for it. A shutdown, and the end of the process, wait for it.
class FontMapPreparation {
public:
    ~FontMapPreparation() { Wait(); }
    void Start()
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (started_)
            return;
        started_ = true;
        {
            std::lock_guard<std::mutex> loading(loadLock_);
            if (!loaded_)
                loading_ = true;
        }
        try {
            thread_ = std::thread(PrepareFontMap);
        } catch (const std::system_error&) {
            PrepareFontMap();
        }
    }
    void LoadFontConfig()
    {
        FcInit();
        // Loaded once for the process: a later start's preparation finds it loaded.
        std::lock_guard<std::mutex> loading(loadLock_);
        loaded_ = true;
        loading_ = false;
        loadDone_.notify_all();
    }
    void AwaitFontConfig()
    {
        std::unique_lock<std::mutex> loading(loadLock_);
        loadDone_.wait(loading, [this] { return !loading_; });
    }
    void Wait()
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (thread_.joinable())
            thread_.join();
        // A later start prepares the map again, its caches having been cleared.
        started_ = false;
    }

private:
    std::mutex lock_;
    bool started_ = false;
    std::thread thread_;
    // Whether fontconfig is loaded, and whether a preparation is loading it now.
    std::mutex loadLock_;
    std::condition_variable loadDone_;
    bool loaded_ = false;
    bool loading_ = false;
};

FontMapPreparation& Preparation()
{
    static FontMapPreparation preparation;
    return preparation;
}
} // namespace

void LoadFontConfig()
{
    Preparation().LoadFontConfig();
}

void AwaitFontConfig()
{
    Preparation().AwaitFontConfig();
}

Status GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input, void*)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return InvalidParameter;
    ++startups;
    if (prepareAhead)
        Preparation().Start();
    *token = nextToken++;
    return Ok;
}

void GdiplusShutdown(uintptr_t)
{
    ++shutdowns;
    Preparation().Wait();
    ClearFontCaches();
}

void SetFontPreparationAhead(bool ahead)
{
    prepareAhead = ahead;
}

int GdiplusStartupCount()
{
    return startups.load();
}

int GdiplusShutdownCount()
{
    return shutdowns.load();
}

} // namespace vistrel::Gdiplus
