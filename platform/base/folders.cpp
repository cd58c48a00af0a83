#include "platform/base/folders.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <ftw.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

std::string g_scratch;
pid_t g_scratchOwner = 0;

void RemoveScratchFolder()
{
    // A forked child shares the name but not the ownership: only the maker removes it.
    if (!g_scratch.empty() && g_scratchOwner == ::getpid())
        ::nftw(g_scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace

std::string SystemDirectory()
{
    if (const char* dir = std::getenv("VISTREL_SYSTEM_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return JoinPath(config, "vistrel");
    const char* home = std::getenv("HOME");
    return JoinPath(JoinPath(home && *home ? home : ".", ".config"), "vistrel");
}

std::string MakePrivateFolder(const std::string& parent, const char* prefix)
{
    std::string pattern = JoinPath(parent, std::string(prefix ? prefix : "") + "XXXXXX");
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::string MakeUniqueTempFile(const std::string& folder, const char* prefix)
{
    if (folder.empty())
        return {};
    std::string pattern = JoinPath(folder, std::string(prefix ? prefix : "") + "XXXXXX.tmp");
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

std::string ScratchFolder()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* tmp = std::getenv("TMPDIR");
        g_scratch = MakePrivateFolder(tmp && *tmp ? tmp : "/tmp", "vistrel-");
        if (!g_scratch.empty()) {
            g_scratchOwner = ::getpid();
            std::atexit(RemoveScratchFolder);
        }
    });
    return g_scratch;
}

std::string FindNameIgnoringCase(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    const std::string exact = JoinPath(folder, name);
    struct stat st {};
    if (::lstat(exact.c_str(), &st) == 0)
        return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualIgnoringAsciiCase(entry->d_name, name.c_str())) {
            ++matches;
            found = entry->d_name;
        }
    }
    ::closedir(dir);
    return matches == 1 ? JoinPath(folder, found) : std::string();
}

std::string FindRelativePathIgnoringCase(const std::string& base, const std::string& relative)
{
    std::string path = base;
    bool named = false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        path = FindNameIgnoringCase(path, part);
        if (path.empty())
            return {};
        named = true;
    }
    return named ? path : std::string();
}

std::string ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::string();
    return exe.parent_path().string();
}

std::vector<std::string> FoldersBesideExecutable(const std::string& relative)
{
    std::vector<std::string> folders;
    const std::string exe = ExecutableFolder();
    const char* data = std::getenv("VISTREL_DATA_DIR");
    if (data && *data)
        folders.push_back(data);
    else if (!exe.empty())
        folders.push_back((std::filesystem::path(exe).parent_path() / "share" / "vistrel").string());
    if (!exe.empty())
        folders.push_back(exe);
    for (std::string& f : folders)
        if (!relative.empty())
            f += "/" + relative;
    return folders;
}

} // namespace vistrel
