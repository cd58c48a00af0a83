#pragma once
// Writing a ZIP archive: created by file name, files added one by one as deflated entries under
// bare names, then closed. Every step reports failure. The archive is written to a temporary file
// beside the target and put in its place by Close: until then, and when any write fails, the old
// file stays as it was.

#include <memory>
#include <string>

namespace vistrel {

class ZipWriter {
public:
    ZipWriter();
    // An archive not closed is closed here; its result is then lost.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts the archive that replaces the file at path. False when its temporary file cannot be
    // created beside it.
    bool Create(const std::string& path);
    // Adds the file's bytes, deflated, under the entry name, with the file's modification time.
    // False when no archive is open, the name is not a bare name (empty, ".", "..", or holding
    // "/" or "\"), or the file cannot be read or written into the archive.
    bool AddFile(const std::string& entryName, const std::string& sourcePath);
    // Writes the central directory and puts the archive in the target's place. False, with the
    // target as it was, when that or an earlier write failed, or when none is open.
    bool Close();

    static bool IsBareEntryName(const std::string& name);

    struct Output;

private:
    void* m_zip = nullptr;
    std::unique_ptr<Output> m_out;
};

} // namespace vistrel
