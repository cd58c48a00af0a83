#include "platform/gfx/font_measures.h"

#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"
#include "platform/gfx/text_internal.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace vistrel::Gdiplus {

namespace {

constexpr const char kFirstLine[] = "vistrel font measures 1";
constexpr uint64_t kMaxFileBytes = 1 << 20;

// What fontconfig reads from the environment: where its configuration is, the user's folders it
// names, and the language its matching prefers.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_CACHE_HOME",
                                        "FC_LANG",
                                        "LANG",
                                        "LANGUAGE",
                                        "LC_ALL",
                                        "LC_CTYPE"};

std::string EnvironmentLines()
{
    std::string out;
    for (const char* name : kEnvironment) {
        const char* v = std::getenv(name);
        out += "env ";
        out += name;
        out += v ? "=" : "";
        if (v && !std::strpbrk(v, "\n"))
            out += v;
        out += '\n';
    }
    return out;
}

// A path's record line: its modification time, size and inode, or "-" when it is missing.
std::string PathLine(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "path - " + path + "\n";
    return "path " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
           std::to_string(st.st_size) + "/" + std::to_string(st.st_ino) + " " + path + "\n";
}

void AddList(FcStrList* list, std::set<std::string>& paths, bool parents)
{
    if (!list)
        return;
    while (FcChar8* s = FcStrListNext(list)) {
        const std::string path(reinterpret_cast<const char*>(s));
        paths.insert(path);
        if (parents)
            paths.insert(std::filesystem::path(path).parent_path().string());
    }
    FcStrListDone(list);
}

int AddLoadedLibrary(dl_phdr_info* info, size_t, void* data)
{
    // The libraries that shape, rasterise and match text: a new version may measure otherwise.
    static const char* const kNames[] = {"libfreetype", "libharfbuzz", "libpango", "libfontconfig", "libcairo"};
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const std::string name = std::filesystem::path(info->dlpi_name).filename().string();
    for (const char* n : kNames)
        if (name.rfind(n, 0) == 0)
            static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
    return 0;
}

// Every file and folder whose change may change a measurement: fontconfig's configuration files
// and their folders, its font folders (those configured, found or not, and every folder below
// them), the user's configuration that fontconfig would read were it there, the text libraries,
// and the library holding this code (a new build may measure otherwise).
std::set<std::string> DependedPaths()
{
    std::set<std::string> paths;
    AddList(FcConfigGetConfigFiles(nullptr), paths, true);
    AddList(FcConfigGetConfigDirs(nullptr), paths, false);
    AddList(FcConfigGetFontDirs(nullptr), paths, false);
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string user = config && *config ? std::string(config) : home ? std::string(home) + "/.config" : "";
    if (!user.empty())
        for (const char* p : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
            paths.insert(user + p);
    if (home)
        for (const char* p : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"})
            paths.insert(std::string(home) + p);
    dl_iterate_phdr(AddLoadedLibrary, &paths);
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&UserFontMeasures), &self) && self.dli_fname)
        paths.insert(self.dli_fname);
    return paths;
}

bool Splittable(const std::string& s)
{
    return s.find_first_of("\t\n") == std::string::npos;
}

} // namespace

FontMeasureStore::FontMeasureStore(std::string path) : m_path(std::move(path)) {}

void FontMeasureStore::Load()
{
    m_loaded = true;
    std::string text;
    if (m_path.empty() || !ReadRegularFile(m_path.c_str(), kMaxFileBytes, text))
        return;
    const std::string environment = EnvironmentLines();
    // The first line, then the environment as it was, then the paths and values.
    const std::string head = std::string(kFirstLine) + "\n";
    if (text.compare(0, head.size(), head) != 0 || text.compare(head.size(), environment.size(), environment) != 0)
        return;
    std::map<std::string, std::string> values;
    size_t at = head.size() + environment.size();
    bool sawPath = false;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return; // a cut line: the file is not whole
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("path ", 0) == 0) {
            // The path is the rest of the line after the record's second field.
            const size_t space = line.find(' ', 5);
            if (space == std::string::npos || PathLine(line.substr(space + 1)) != line + "\n")
                return;
            sawPath = true;
        } else if (line.rfind("value ", 0) == 0) {
            const size_t tab = line.find('\t', 6);
            if (tab == std::string::npos)
                return;
            values[line.substr(6, tab - 6)] = line.substr(tab + 1);
        } else {
            return;
        }
    }
    // A file that names nothing it depended on proves nothing.
    if (sawPath)
        m_values = std::move(values);
}

bool FontMeasureStore::Find(const std::string& key, std::string* value)
{
    if (!m_loaded)
        Load();
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return false;
    if (value)
        *value = it->second;
    return true;
}

void FontMeasureStore::Keep(const std::string& key, const std::string& value)
{
    if (!m_loaded)
        Load();
    if (m_path.empty() || !Splittable(key) || !Splittable(value))
        return;
    AwaitFontConfig();
    // fontconfig's files changed since it loaded them: what was measured may not be what they give now.
    if (!FcConfigUptoDate(nullptr))
        return;
    m_values[key] = value;
    std::string text = std::string(kFirstLine) + "\n" + EnvironmentLines();
    for (const std::string& path : DependedPaths())
        if (Splittable(path))
            text += PathLine(path);
    for (const auto& [k, v] : m_values)
        text += "value " + k + "\t" + v + "\n";
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), failed);
    StagedFile file;
    if (file.Create(m_path) && file.Write(text.data(), text.size()))
        file.Commit(StagedFile::Sync::None);
}

FontMeasureStore& UserFontMeasures()
{
    static FontMeasureStore* store = [] {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        std::string folder = cache && *cache == '/' ? std::string(cache)
                             : home && *home        ? std::string(home) + "/.cache"
                                                    : "";
        return new FontMeasureStore(folder.empty() ? std::string() : folder + "/vistrel/font-measures");
    }();
    return *store;
}

} // namespace vistrel::Gdiplus
