/*
 * Turns lists of colour schemes into archive bytes and back, and finds the path of the file for
 * them. The bytes are an int count, then that many records, written by Store and read by
 * Serialize. Parsing and formatting work in memory only, apart from the path search.
 */
#include "dialogs/color_info.h"

#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/base/folders.h"

#include <sys/stat.h>

IMPLEMENT_SERIAL(ColorInfo, CObject, 0)

void ColorInfo::CopyFrom(const ColorInfo& other)
{
    name = other.name;
    front = other.front;
    back = other.back;
    shadow = other.shadow;
    line = other.line;
    text = other.text;
}

void ColorInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        ar >> name >> front >> back >> shadow >> line >> text;
}

void ColorInfo::Store(CArchive& ar) const
{
    // Same order as the load branch of Serialize; fields carry no tags, so changing one side alone
    // would misread this and later records.
    ar << name << UINT(front) << UINT(back) << UINT(shadow) << UINT(line) << UINT(text);
}

namespace vistrel {

namespace {

constexpr const char* kSchemeFile = "Config/ClrInfo.cfg";

bool IsFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ColorSchemeRead ParseColorSchemes(const std::string& bytes)
{
    ColorSchemeRead result;
    try {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        int count = 0;
        ar >> count;
        if (count < 0) {
            result.damaged = true;
            return result;
        }
        for (int i = 0; i < count; ++i) {
            auto scheme = std::make_unique<ColorInfo>();
            scheme->Serialize(ar);
            // Added only once fully read: with a count of 3 and bytes ending inside the third
            // record, two schemes stay and damaged is set.
            result.schemes.push_back(std::move(scheme));
        }
    } catch (const CException&) {
        // The records read before the damage stay.
        result.damaged = true;
    }
    return result;
}

std::string FormatColorSchemes(const std::vector<const ColorInfo*>& schemes)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << int(schemes.size());
        for (const ColorInfo* scheme : schemes)
            scheme->Store(ar);
        // Flushes the archive's buffer into the memory file, which must happen before Detach takes
        // the bytes.
        ar.Close();
    }
    const std::vector<BYTE> data = file.Detach();
    return std::string(data.begin(), data.end());
}

// Unlike FindColorSchemeFile, this can name a file that does not exist.
std::string UserColorSchemeFile()
{
    const std::string base = SystemDirectory();
    // A file there whatever its letter case is the one; else the name as written.
    const std::string found = FindRelativePathIgnoringCase(base, kSchemeFile);
    return found.empty() ? base + "/" + kSchemeFile : found;
}

std::string FindColorSchemeFile()
{
    // Order is priority: the system directory's file wins over one beside the executable.
    std::vector<std::string> bases{SystemDirectory()};
    for (const std::string& folder : FoldersBesideExecutable(""))
        bases.push_back(folder);
    for (const std::string& base : bases) {
        const std::string path = FindRelativePathIgnoringCase(base, kSchemeFile);
        if (IsFile(path))
            return path;
    }
    return {};
}

std::string ColorSchemeBackupFile(const std::string& path)
{
    return path + ".bak";
}

} // namespace vistrel
