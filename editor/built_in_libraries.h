#pragma once
// The shape libraries built into the control as "FCL" resources, written at build time by the
// library writer (resources/libraries/make_libraries.cpp), which also lists them as files in the
// build's system folder and its Config.xml. The writer adds an index of them: resource "FCLINDEX"
// 1, one line per library, "resource<TAB>config id<TAB>file<TAB>name".

#include <cstdint>
#include <string>
#include <vector>

struct BuiltInLibrary {
    int resource;     // the resource number LoadTemplate takes
    int configId;     // the library's id in the build's Config.xml
    std::string file; // its file under Libraries in the build's system folder
    std::string name;
};

// Every built-in library, in the order of the build's Config.xml; empty without the index.
std::vector<BuiltInLibrary> BuiltInLibraries();
// The bytes of the built-in library of that resource number; empty when there is none.
std::vector<uint8_t> BuiltInLibraryBytes(int resource);
