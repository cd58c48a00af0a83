#pragma once
// The component registry: an INI text file with a section per class id ("[{class id}]" with ProgID=,
// Library=, TypeLib=, MiscStatus=, Categories=, ...), a section per type library ("[TypeLib {id}]")
// and a section per component category ("[Category {id}]" with one "409=description" line a locale).
// The file is VISTREL_REGISTRY, else $XDG_DATA_HOME/vistrel/registry.ini (~/.local/share when unset,
// the home folder being HOME, else the password database's);
// /etc/vistrel/registry.ini is read after it and never written. Edits rewrite the whole file through a
// temporary file in the same folder and keep every section, key and line they do not know.

#include "platform/com/com_base.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vistrel {

// The registry file that edits go to: empty when the user has no home folder.
std::string RegistryPath();
// The system-wide file read after it.
const char* SystemRegistryPath();

class RegistryFile {
public:
    // Reads the file; a missing file (or an empty path) is an empty registry. False when the file
    // exists but cannot be read, is not a regular file, is larger than kMaxRegistryBytes, or is not
    // the user's or root's alone to write; why then says which.
    bool Load(const std::string& path, std::string* why = nullptr);
    static constexpr uint64_t kMaxRegistryBytes = 1 << 20;
    void Parse(const std::string& text);
    // The lines as read, each ended by '\n', with the edits' lines in their places: a file read and
    // written back unchanged keeps its bytes (a last line without an end gets one).
    std::string Text() const;
    // Writes the whole text to a temporary file beside path and renames it over path; false, with the
    // old file untouched and no temporary file left, when any step fails.
    bool Save(const std::string& path) const;

    // Sections and keys match ignoring case.
    bool HasSection(const std::string& section) const;
    std::vector<std::string> Sections() const;
    bool Get(const std::string& section, const std::string& key, std::string* value) const;
    std::string Get(const std::string& section, const std::string& key) const;
    // Replaces the key's line, or adds it at the end of the section (made when missing).
    void Set(const std::string& section, const std::string& key, const std::string& value);
    void RemoveKey(const std::string& section, const std::string& key);
    void RemoveSection(const std::string& section);

private:
    struct Line {
        std::string raw; // the line as read (without its '\n'), or as an edit made it
        std::string key;
        std::string value;
        bool isKey = false;
    };
    struct Section {
        std::string name;
        std::string raw; // the header line as read; empty for a section an edit made
        std::vector<Line> lines;
    };
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;

    std::vector<Line> head_; // lines before the first section
    std::vector<Section> sections_;
};

// Loads the user's registry, applies edit and saves it. S_OK, or REGDB_E_READREGDB when it cannot be
// read and REGDB_E_WRITEREGDB when it cannot be written (the old file is then kept).
HRESULT EditRegistry(const std::function<void(RegistryFile&)>& edit);

std::string ClassSection(const CLSID& clsid);
std::string TypeLibSection(const GUID& libid);
std::string CategorySection(const CATID& catid);

// A class as the registry holds it.
struct ClassRecord {
    CLSID clsid;
    std::string progId;
    std::string library;
    std::string typeLib;
    std::string userType;
    DWORD miscStatus = 0;
    std::vector<CATID> categories;
};
// Looks in the user's file, then in the system-wide one; a file that is refused is passed over, and
// refused says which and why ("PATH refused: REASON", joined by "; ").
bool FindClass(const CLSID& clsid, ClassRecord* record, std::string* refused = nullptr);
bool FindClassByProgID(const std::string& progId, ClassRecord* record, std::string* refused = nullptr);
// The class id of a ProgID, as CLSIDFromProgID.
HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid);

} // namespace vistrel

// The component-category manager.
struct CATEGORYINFO {
    CATID catid;
    LCID lcid = 0;
    char szDescription[128] = {};
};

class ICatRegister : public IUnknown {
public:
    virtual HRESULT RegisterCategories(ULONG count, const CATEGORYINFO* infos) = 0;
    virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, const CATID* catids) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, const CATID* catids) = 0;

protected:
    // Out of line, so that the type information is the platform's own in every library.
    virtual ~ICatRegister();
};

// Makes the category manager over the user's registry (IID_ICatRegister or IID_IUnknown).
HRESULT CoCreateCategoryManager(REFIID riid, void** ppv);

// The published category ids of controls safe for initialising and for scripting.
extern const CATID CATID_SafeForInitializing;
extern const CATID CATID_SafeForScripting;
