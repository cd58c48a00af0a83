#pragma once
// Colour schemes: a named set of five colours (front, back, shadow, line, text) kept in the file
// Config/ClrInfo.cfg, and the reading and writing of that file.
//
// The file is a class-library archive without class tags: a signed 32-bit count, then each record
// as its name (the archive's string with its length prefix) and five COLORREFs.
//
// Where it lives: it is read from the user's configuration folder, else from the installed data
// folder, else from beside the executable (the first that has one). It is written only into the
// user's folder, whole, through a temporary file renamed over the old one.

#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;

class ColorInfo : public CObject {
    DECLARE_SERIAL(ColorInfo)
public:
    ColorInfo() = default;
    ~ColorInfo() override = default;
    void CopyFrom(const ColorInfo& other);
    // The record of the scheme file: the name, then front, back, shadow, line and text.
    void Serialize(CArchive& ar) override;
    void Store(CArchive& ar) const;

    // A placeholder that reading and the New Color Scheme dialog always replace.
    CString name = " ";
    COLORREF front = 0xFFFFFF;
    COLORREF back = 0x000000;
    COLORREF shadow = 0xC0C0C0;
    COLORREF line = 0x000000;
    COLORREF text = 0x000000;
};

namespace vistrel {

// What reading a scheme file gave: the records before any damage, and whether the reading stopped
// on bad data (a count below zero or beyond the bytes, a record cut short).
struct ColorSchemeRead {
    std::vector<std::unique_ptr<ColorInfo>> schemes;
    bool damaged = false;
};

// The records of the file's bytes.
ColorSchemeRead ParseColorSchemes(const std::string& bytes);
// The file's bytes for the records, in order.
std::string FormatColorSchemes(const std::vector<const ColorInfo*>& schemes);

// The scheme file of the user's configuration folder, where it is written (it need not exist).
std::string UserColorSchemeFile();
// The scheme file that is read: the first that exists of the user's, the installed data folder's
// and the one beside the executable; empty when there is none.
std::string FindColorSchemeFile();
// The name the file that was read is kept under when damaged data is replaced.
std::string ColorSchemeBackupFile(const std::string& path);

} // namespace vistrel
