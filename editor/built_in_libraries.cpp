#include "editor/built_in_libraries.h"

#include "platform/win/data_resources.h"

#include <cstdlib>
#include <sstream>

std::vector<BuiltInLibrary> BuiltInLibraries()
{
    std::vector<BuiltInLibrary> out;
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(1), "FCLINDEX");
    if (!found)
        return out;
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    std::istringstream lines(std::string(text, SizeofResource(nullptr, found)));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string resource, config, file, name;
        if (!std::getline(fields, resource, '\t') || !std::getline(fields, config, '\t') ||
            !std::getline(fields, file, '\t') || !std::getline(fields, name))
            continue;
        out.push_back({std::atoi(resource.c_str()), std::atoi(config.c_str()), file, name});
    }
    return out;
}

std::vector<uint8_t> BuiltInLibraryBytes(int resource)
{
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(resource), "FCL");
    if (!found)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(nullptr, found));
}
