#pragma once
// Config.xml as the template bar reads it: one Template entry per library.

#include <string>

namespace library_test {

inline std::string Entry(const char* id, const char* name, const char* path, const char* show = "TRUE",
                         const char* focus = "FALSE")
{
    return std::string("<Template id=\"") + id + "\" name=\"" + name + "\" path=\"" + path + "\" bShow=\"" + show +
           "\" bFocus=\"" + focus + "\"/>\n";
}

inline std::string Config(const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<KVConfig>\n<KVLibrary>\n" + entries + "</KVLibrary>\n</KVConfig>\n";
}

} // namespace library_test
