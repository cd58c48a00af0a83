#pragma once
// Measurements that depend only on the installed fonts and fontconfig's configuration (a dialog
// font's base units), kept in a file between runs, so that a start that needs one such number
// takes it without loading fontconfig (tens of millions of instructions). The file records what
// the measurements depended on: the libraries' versions, fontconfig's environment, and the time
// and size of every configuration file and font folder fontconfig read. A value is given back only
// while all of that is as it was; anything changed, missing or unreadable is a miss, and the
// caller measures again.

#include <map>
#include <string>

namespace vistrel::Gdiplus {

class FontMeasureStore {
public:
    // A store kept in the file at path (whose folder is made when a value is kept).
    explicit FontMeasureStore(std::string path);

    // The value kept under key, when the file holds it and what it depended on is unchanged.
    bool Find(const std::string& key, std::string* value);
    // Keeps value under key (a key and a value are one line each: no line breaks or tabs), with
    // the values kept before that still hold. Loads fontconfig if it is not loaded. The file is
    // replaced whole, so that a reader never sees half of it; a failure leaves it as it was.
    void Keep(const std::string& key, const std::string& value);

private:
    void Load();

    std::string m_path;
    bool m_loaded = false;
    std::map<std::string, std::string> m_values;
};

// The store in the user's cache folder ($XDG_CACHE_HOME/vistrel, else ~/.cache/vistrel).
FontMeasureStore& UserFontMeasures();

} // namespace vistrel::Gdiplus
