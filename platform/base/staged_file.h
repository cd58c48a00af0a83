#pragma once
// A file written beside its target and put in its place only once complete: until Commit, the
// target keeps what it held, and a staged file given up is removed.

#include <cstddef>
#include <string>

namespace vistrel {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { Abandon(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file in the target's folder. It takes the old target's permissions,
    // or those a newly created file gets. False when the target has no name or the file cannot be
    // made.
    bool Create(const std::string& target);
    bool Write(const void* data, size_t size);
    // Whether Commit waits for the bytes to reach the disk: a file that is not to outlive the
    // process (one in a private temporary folder) needs only the rename.
    enum class Sync { ToDisk, None };
    // Flushes (as sync says) and closes the file and renames it over the target. False, with the
    // temporary file removed and the target as it was, when any of that fails.
    bool Commit(Sync sync = Sync::ToDisk);
    // Closes and removes the temporary file; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    // The temporary file's descriptor, for a writer that seeks within the file; -1 when none is
    // open. Writes through it are not checked here: such a writer abandons the file when one fails.
    int Descriptor() const { return m_fd; }

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_ok = true;
};

} // namespace vistrel
