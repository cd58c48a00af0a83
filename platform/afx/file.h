#pragma once
// Binary files: CFile over a file descriptor and CMemFile over a growable memory block. Failures
// throw CFileException.

#include "platform/afx/exception.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <vector>

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const char* path, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *error when given.
    virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);
    // The number of bytes read; fewer than asked only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual uint64_t Seek(int64_t offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    const CString& GetFilePath() const { return m_strFileName; }
    bool IsOpen() const { return m_fd >= 0; }

protected:
    [[noreturn]] void ThrowOsError(int error) const;

    int m_fd = -1;
    CString m_strFileName;
};

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    // A file over a copy of the bytes, positioned at the start.
    CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override = default;

    void Attach(const BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands the bytes to the caller and leaves the file empty.
    std::vector<BYTE> Detach();
    const std::vector<BYTE>& Data() const { return m_data; }
    // Room for bytes in all before the file grows again.
    void Reserve(uint64_t bytes) { m_data.reserve(size_t(bytes)); }

    BOOL Open(const char*, UINT, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    uint64_t Seek(int64_t offset, UINT from) override;
    uint64_t GetLength() const override { return m_data.size(); }
    uint64_t GetPosition() const override { return m_position; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    std::vector<BYTE> m_data;
    uint64_t m_position = 0;
    UINT m_growBytes;
};
