// Reads arbitrary bytes as Config.xml, the list of shape libraries in the system folder, as the
// template bar lists its libraries and as a document looks up a template's library.
#include "fuzz/fuzz_editor.h"

#include "editor/template_bar.h"
#include "platform/base/folders.h"
#include "shapes/base_obj.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

// A private system folder for the input's Config.xml, removed at exit.
const std::string& SystemFolder()
{
    static const std::string folder = [] {
        std::string f = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "fuzz-config-");
        if (f.empty())
            std::abort();
        ::setenv("VISTREL_SYSTEM_DIR", f.c_str(), 1);
        return f;
    }();
    return folder;
}

// Holds its own copy of the path: it may outlive the function's static.
struct RemoveAtExit {
    std::string folder;
    ~RemoveAtExit()
    {
        ::unlink((folder + "/Config.xml").c_str());
        ::rmdir(folder.c_str());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RemoveAtExit cleanup{SystemFolder()};
    const std::string config = SystemFolder() + "/Config.xml";
    fuzz::Editor& e = fuzz::Editor::Get();
    FILE* f = std::fopen(config.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    try {
        e.control->GetMainFrame()->GetTemplateBar().LoadLibraryList();
    } catch (const CException&) {
    } catch (const std::exception&) {
    }
    for (const char* id : {"101", "1", "0", "-1"}) {
        CBaseObj* shape = e.doc->LoadTemplateShape(CString(id), 0);
        delete shape;
    }
    return 0;
}
