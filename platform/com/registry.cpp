#include "platform/com/registry.h"

#include "platform/base/number_text.h"
#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

const CATID CATID_SafeForInitializing = {0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
const CATID CATID_SafeForScripting = {0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};

namespace vistrel {

namespace {

bool SameText(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Makes every missing folder of the path's parent.
void MakeParentFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

} // namespace

std::string RegistryPath()
{
    if (const char* p = std::getenv("VISTREL_REGISTRY"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/vistrel/registry.ini";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h == '/') {
        home = h;
    } else {
        // No usable HOME: the user's home folder as the password database has it, never a shared one.
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty())
        return std::string(); // no registry of the user's own
    return home + "/.local/share/vistrel/registry.ini";
}

const char* SystemRegistryPath()
{
    return "/etc/vistrel/registry.ini";
}

bool RegistryFile::Load(const std::string& path, std::string* why)
{
    head_.clear();
    sections_.clear();
    struct stat st {};
    if (path.empty() || (::stat(path.c_str(), &st) != 0 && errno == ENOENT))
        return true;
    // It names the libraries that get loaded: a regular file of bounded size that no one but the
    // user or root could have written.
    std::string text;
    if (!ReadOwnedRegularFile(path.c_str(), kMaxRegistryBytes, text, why))
        return false;
    Parse(text);
    return true;
}

void RegistryFile::Parse(const std::string& text)
{
    head_.clear();
    sections_.clear();
    // Lines end at '\n' only: a carriage return stays in the line's text, so that writing the lines
    // back gives the same bytes.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        const std::string t = Trim(raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            sections_.push_back({Trim(t.substr(1, t.size() - 2)), raw, {}});
            continue;
        }
        Line line;
        line.raw = raw;
        const size_t eq = raw.find('=');
        if (eq != std::string::npos && t[0] != ';' && t[0] != '#' && !Trim(raw.substr(0, eq)).empty()) {
            line.isKey = true;
            line.key = Trim(raw.substr(0, eq));
            line.value = Trim(raw.substr(eq + 1));
        }
        (sections_.empty() ? head_ : sections_.back().lines).push_back(std::move(line));
    }
}

std::string RegistryFile::Text() const
{
    std::string out;
    auto put = [&out](const Line& l) {
        out += l.raw;
        out += '\n';
    };
    for (const Line& l : head_)
        put(l);
    for (const Section& s : sections_) {
        out += s.raw.empty() ? "[" + s.name + "]" : s.raw;
        out += '\n';
        for (const Line& l : s.lines)
            put(l);
    }
    return out;
}

bool RegistryFile::Save(const std::string& path) const
{
    const std::string text = Text();
    // Replaced only once written whole; 0644 whatever the old mode or the umask, since Load trusts
    // only a file no one but its owner can write.
    StagedFile file;
    return file.Create(path) && ::fchmod(file.Descriptor(), 0644) == 0 && file.Write(text.data(), text.size()) &&
           file.Commit();
}

RegistryFile::Section* RegistryFile::FindSection(const std::string& name)
{
    for (Section& s : sections_)
        if (SameText(s.name, name))
            return &s;
    return nullptr;
}

const RegistryFile::Section* RegistryFile::FindSection(const std::string& name) const
{
    for (const Section& s : sections_)
        if (SameText(s.name, name))
            return &s;
    return nullptr;
}

bool RegistryFile::HasSection(const std::string& section) const
{
    return FindSection(section) != nullptr;
}

std::vector<std::string> RegistryFile::Sections() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

bool RegistryFile::Get(const std::string& section, const std::string& key, std::string* value) const
{
    const Section* s = FindSection(section);
    if (!s)
        return false;
    for (const Line& l : s->lines)
        if (l.isKey && SameText(l.key, key)) {
            if (value)
                *value = l.value;
            return true;
        }
    return false;
}

std::string RegistryFile::Get(const std::string& section, const std::string& key) const
{
    std::string v;
    Get(section, key, &v);
    return v;
}

void RegistryFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back({section, "", {}});
        s = &sections_.back();
    }
    for (Line& l : s->lines)
        if (l.isKey && SameText(l.key, key)) {
            // The line keeps its own end, carriage return included.
            const bool cr = !l.raw.empty() && l.raw.back() == '\r';
            l.value = value;
            l.raw = l.key + "=" + value + (cr ? "\r" : "");
            return;
        }
    Line l;
    l.isKey = true;
    l.key = key;
    l.value = value;
    l.raw = key + "=" + value;
    // Before any trailing blank lines, so that sections stay apart.
    auto at = s->lines.end();
    while (at != s->lines.begin() && !(at - 1)->isKey && Trim((at - 1)->raw).empty())
        --at;
    s->lines.insert(at, std::move(l));
}

void RegistryFile::RemoveKey(const std::string& section, const std::string& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    std::erase_if(s->lines, [&](const Line& l) { return l.isKey && SameText(l.key, key); });
}

void RegistryFile::RemoveSection(const std::string& section)
{
    std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
}

HRESULT EditRegistry(const std::function<void(RegistryFile&)>& edit)
{
    const std::string path = RegistryPath();
    RegistryFile file;
    if (path.empty() || !file.Load(path))
        return REGDB_E_READREGDB;
    edit(file);
    MakeParentFolders(path);
    return file.Save(path) ? S_OK : REGDB_E_WRITEREGDB;
}

std::string ClassSection(const CLSID& clsid)
{
    return GuidToString(clsid);
}

std::string TypeLibSection(const GUID& libid)
{
    return "TypeLib " + GuidToString(libid);
}

std::string CategorySection(const CATID& catid)
{
    return "Category " + GuidToString(catid);
}

namespace {

bool ReadClass(const RegistryFile& file, const std::string& section, ClassRecord* record)
{
    ClassRecord r;
    if (!GuidFromString(section, &r.clsid) || !file.Get(section, "Library", &r.library))
        return false;
    r.progId = file.Get(section, "ProgID");
    r.typeLib = file.Get(section, "TypeLib");
    r.userType = file.Get(section, "UserType");
    r.miscStatus = DWORD(std::strtoul(file.Get(section, "MiscStatus").c_str(), nullptr, 0));
    const std::string cats = file.Get(section, "Categories");
    for (size_t at = 0; at < cats.size();) {
        size_t comma = cats.find(',', at);
        if (comma == std::string::npos)
            comma = cats.size();
        CATID id;
        if (GuidFromString(Trim(cats.substr(at, comma - at)), &id))
            r.categories.push_back(id);
        at = comma + 1;
    }
    if (record)
        *record = std::move(r);
    return true;
}

template <class Match> bool FindInRegistries(Match match, ClassRecord* record, std::string* refused)
{
    for (const std::string& path : {RegistryPath(), std::string(SystemRegistryPath())}) {
        RegistryFile file;
        std::string why;
        if (!file.Load(path, &why)) {
            if (refused)
                *refused += (refused->empty() ? "" : "; ") + path + " refused: " + why;
            continue;
        }
        for (const std::string& s : file.Sections())
            if (match(file, s) && ReadClass(file, s, record))
                return true;
    }
    return false;
}

} // namespace

bool FindClass(const CLSID& clsid, ClassRecord* record, std::string* refused)
{
    const std::string want = ClassSection(clsid);
    return FindInRegistries([&](const RegistryFile&, const std::string& s) { return SameText(s, want); }, record,
                            refused);
}

bool FindClassByProgID(const std::string& progId, ClassRecord* record, std::string* refused)
{
    if (progId.empty())
        return false;
    return FindInRegistries(
        [&](const RegistryFile& f, const std::string& s) {
            std::string p;
            return f.Get(s, "ProgID", &p) && SameText(p, progId);
        },
        record, refused);
}

HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid)
{
    ClassRecord r;
    if (!FindClassByProgID(progId, &r))
        return REGDB_E_CLASSNOTREG;
    if (clsid)
        *clsid = r.clsid;
    return S_OK;
}

namespace {

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    for (size_t at = 0; at < text.size();) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        if (std::string t = Trim(text.substr(at, comma - at)); !t.empty())
            items.push_back(t);
        at = comma + 1;
    }
    return items;
}

std::string JoinList(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& i : items)
        out += (out.empty() ? "" : ",") + i;
    return out;
}

// The category manager over the user's registry file.
class CategoryManager final : public ICatRegister {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ICatRegister) {
            *ppv = static_cast<ICatRegister*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return refs_.Add(); }
    ULONG Release() override
    {
        const ULONG n = refs_.Drop();
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT RegisterCategories(ULONG count, const CATEGORYINFO* infos) override
    {
        if (count && !infos)
            return E_POINTER;
        return EditRegistry([&](RegistryFile& f) {
            for (ULONG i = 0; i < count; ++i) {
                // The description is at most 127 characters, whatever the caller left in the record.
                const std::string text(infos[i].szDescription, strnlen(infos[i].szDescription, 127));
                f.Set(CategorySection(infos[i].catid), FormatC("%x", unsigned(infos[i].lcid)), text);
            }
        });
    }
    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, const CATID* catids) override
    {
        return EditCategories(clsid, count, catids, true);
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, const CATID* catids) override
    {
        return EditCategories(clsid, count, catids, false);
    }

private:
    HRESULT EditCategories(REFCLSID clsid, ULONG count, const CATID* catids, bool add)
    {
        if (count && !catids)
            return E_POINTER;
        return EditRegistry([&](RegistryFile& f) {
            const std::string section = ClassSection(clsid);
            if (!add && !f.HasSection(section))
                return;
            std::vector<std::string> items = SplitList(f.Get(section, "Categories"));
            for (ULONG i = 0; i < count; ++i) {
                const std::string id = GuidToString(catids[i]);
                std::erase_if(items, [&](const std::string& s) { return SameText(s, id); });
                if (add)
                    items.push_back(id);
            }
            if (items.empty())
                f.RemoveKey(section, "Categories");
            else
                f.Set(section, "Categories", JoinList(items));
        });
    }

    CRefCount refs_;
};

} // namespace

} // namespace vistrel

HRESULT CoCreateCategoryManager(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    auto* manager = new vistrel::CategoryManager;
    const HRESULT hr = manager->QueryInterface(riid, ppv);
    manager->Release();
    return hr;
}

ICatRegister::~ICatRegister() = default;
