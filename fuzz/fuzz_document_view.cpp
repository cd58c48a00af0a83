// Opens arbitrary bytes as a document file (XML when they start with '<', else an archive), as the
// editor opens one, and draws it in the editor's view at two zooms, so that every count a file
// gives the view (grid, dashes, points, text) is drawn as well as read.
#include "fuzz/fuzz_editor.h"

#include "platform/base/folders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// A private folder for the input's file, removed at exit.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "fuzz-view-");
        if (f.empty())
            std::abort();
        return f;
    }();
    return folder;
}

// Holds its own copy of the path: it may outlive the function's static.
struct RemoveAtExit {
    std::string folder;
    ~RemoveAtExit()
    {
        for (const char* name : {"/input.kvd", "/input.xml"})
            ::unlink((folder + name).c_str());
        ::rmdir(folder.c_str());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RemoveAtExit cleanup{Folder()};
    fuzz::Editor& e = fuzz::Editor::Get();
    const bool xml = size > 0 && data[0] == '<';
    const std::string path = Folder() + (xml ? "/input.xml" : "/input.kvd");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    if (e.doc->OnOpenDocument(path.c_str())) {
        e.doc->ComputePageSize();
        e.view->BuildGridTile();
        e.view->UpdateScrollSizes();
        for (const float zoom : {1.0f, 2.5f}) {
            e.view->SetZoom(zoom);
            e.Draw();
        }
    }
    e.doc->OnNewDocument();
    return 0;
}
