#pragma once
// Writing a ZIP archive: created by file name, files added one by one as deflated entries under
// bare names, then closed. Every step reports failure.

#include <string>

namespace vistrel {

class ZipWriter {
public:
    ZipWriter() = default;
    // An archive not closed is closed here; its result is then lost.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates (or truncates) the archive file. False when it cannot be created.
    bool Create(const std::string& path);
    // Adds the file's bytes, deflated, under the entry name, with the file's modification time.
    // False when no archive is open, the name is not a bare name (empty, ".", "..", or holding
    // "/" or "\"), or the file cannot be read or written into the archive.
    bool AddFile(const std::string& entryName, const std::string& sourcePath);
    // Writes the central directory and closes the file. False when that fails or none is open.
    bool Close();

    static bool IsBareEntryName(const std::string& name);

private:
    void* m_zip = nullptr;
};

} // namespace vistrel
