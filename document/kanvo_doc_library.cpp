// Template shapes from the shape libraries that Config.xml in the system directory lists.

#include "document/kanvo_doc.h"

#include "common/xml_navigator.h"
#include "document/document_file.h"
#include "document/library_file.h"
#include "platform/afx/file.h"
#include "platform/base/folders.h"
#include "platform/base/regular_file.h"
#include "shapes/base_obj.h"

#include <cstdio>
#include <map>

namespace {

// The largest Config.xml read.
constexpr uint64_t kMaxConfigBytes = uint64_t(16) << 20;

} // namespace

// What one document read has looked up already: the library path of each wanted id (empty for
// none) and each library loaded (null for one that did not load). The files are taken as they
// stand when the read begins.
struct CKanvoDoc::TemplateCache {
    std::map<std::string, std::string> paths;
    std::map<std::string, std::unique_ptr<CLibraryFile>> libraries;
};

CKanvoDoc::TemplateCacheScope::TemplateCacheScope(CKanvoDoc& doc) : m_doc(doc)
{
    if (!m_doc.m_templateCache) {
        m_doc.m_templateCache = std::make_shared<TemplateCache>();
        m_owner = true;
    }
}

CKanvoDoc::TemplateCacheScope::~TemplateCacheScope()
{
    if (m_owner)
        m_doc.m_templateCache.reset();
}

std::string CKanvoDoc::FindLibraryPath(const CString& libraryId)
{
    // Config.xml in the system directory, read whole.
    const std::string system = vistrel::SystemDirectory();
    std::string text;
    if (!vistrel::ReadRegularFile((system + "/Config.xml").c_str(), kMaxConfigBytes, text))
        return {};
    // The first Template of the first KVLibrary whose id matches, ignoring letter case.
    CXmlNavigator nav;
    if (!nav.Parse(text.c_str()) || !nav.FindNext("KVConfig") || !nav.FindChild("KVLibrary"))
        return {};
    nav.Enter();
    while (nav.FindChild("Template")) {
        const CString id = nav.GetAttribute(nav.GetChild(), "id");
        if (id.CompareNoCase(libraryId.c_str()) != 0)
            continue;
        // Its path under the system directory, each part found whatever its letter case.
        return vistrel::FindRelativePathIgnoringCase(system, nav.GetAttribute(nav.GetChild(), "path").str());
    }
    return {};
}

std::unique_ptr<CLibraryFile> CKanvoDoc::LoadLibrary(const std::string& path)
{
    // The library through a reading archive.
    std::string bytes;
    if (path.empty() || !ReadWholeFile(path.c_str(), &bytes))
        return nullptr;
    auto library = std::make_unique<CLibraryFile>();
    try {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        ar.m_pDocument = this;
        library->Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return nullptr;
    }
    return library;
}

CBaseObj* CKanvoDoc::LoadTemplateShape(const CString& libraryId, int item)
{
    // to 4. The library of the id, once per document read when a read is under way.
    std::unique_ptr<CLibraryFile> own;
    CLibraryFile* library = nullptr;
    if (m_templateCache) {
        auto found = m_templateCache->paths.find(libraryId.str());
        if (found == m_templateCache->paths.end())
            found = m_templateCache->paths.emplace(libraryId.str(), FindLibraryPath(libraryId)).first;
        auto loaded = m_templateCache->libraries.find(found->second);
        if (loaded == m_templateCache->libraries.end())
            loaded = m_templateCache->libraries.emplace(found->second, LoadLibrary(found->second)).first;
        library = loaded->second.get();
    } else {
        own = LoadLibrary(FindLibraryPath(libraryId));
        library = own.get();
    }
    if (!library)
        return nullptr;
    // A copy of the entry for this document, with the wanted id and the index.
    CBaseObj* entry = library->GetItem(item);
    CBaseObj* copy = entry ? entry->Clone(this) : nullptr;
    if (!copy)
        return nullptr;
    char info[32];
    std::snprintf(info, sizeof info, ",%d", item);
    copy->SetTemplateInfo(CString(libraryId.str() + info));
    // The library goes (or stays for the rest of the read).
    return copy;
}
