#pragma once
// CArchive: the class library's binary object archive over a CFile, in its exact byte format.
// Integers are little-endian, floats IEEE. Strings carry a length prefix counting UTF-8 bytes
// (one byte below 255; 0xFF plus 16 bits below 0xFFFE; else 0xFF, 0xFFFF plus 32 bits); on reading,
// the Unicode-marked form (0xFF 0xFFFE then UTF-16) is accepted and bytes that are not UTF-8 are
// read as Windows-1252. Object references use the class library's tags; classes and objects share
// one index counter starting at 1.
//
// Fixed-size values and short strings are stored and loaded inline on the archive's contiguous
// buffer with one bounds check each; everything else (a full buffer, the wrong mode, a closed
// archive) takes the out-of-line path, which checks and throws.
//
// Reading is guarded: lengths and counts are checked against the bytes left before anything is
// allocated, nesting depth is capped, and an object whose record fails to read is deleted again.
// Every failure is a CArchiveException (or a CFileException from the file).

#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/releasable_allocator.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class CDocument;

// The buffer of an archive unless its maker says otherwise: every archive of the program uses it.
inline constexpr int kArchiveBuffer = 4096;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The largest nesting of objects inside objects that a loading archive accepts.
    static constexpr int kMaxDepth = 200;
    // Class names longer than this are refused, as the class library does.
    static constexpr UINT kMaxClassNameLength = 63;

    CArchive(CFile* file, UINT mode, int bufferSize = kArchiveBuffer, void* buffer = nullptr);
    // A storing archive that was not closed writes its buffer out; errors are lost then, so call
    // Close() to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Storing: writes the buffer to the file. Loading: gives unread buffered bytes back to the
    // file, so its position is where the archive's reading stopped.
    void Flush();
    void Close();
    // Detaches from the file without writing anything.
    void Abort();

    // Raw bytes. Read returns how many were read; ReadExact throws endOfFile when short.
    UINT Read(void* buffer, UINT count);
    void ReadExact(void* buffer, UINT count)
    {
        if (size_t(m_loadEnd - m_loadCur) >= count && count) {
            std::memcpy(buffer, m_loadCur, count);
            m_loadCur += count;
            return;
        }
        ReadExactSlow(buffer, count);
    }
    void Write(const void* buffer, UINT count)
    {
        if (size_t(m_storeEnd - m_storeCur) >= count && count) {
            std::memcpy(m_storeCur, buffer, count);
            m_storeCur += count;
            return;
        }
        WriteSlow(buffer, count);
    }

    // Bytes a loading archive has not yet read (from its buffer and the rest of its file).
    uint64_t GetBytesLeft() const;
    // Throws endOfFile unless count items of at least bytesPerItem bytes each can still follow.
    void CheckCount(uint64_t count, uint64_t bytesPerItem) const;

    void WriteCount(DWORD count)
    {
        if (count < 0xFFFF) {
            WriteFixed(WORD(count));
        } else {
            WriteFixed(WORD(0xFFFF), DWORD(count));
        }
    }
    DWORD ReadCount();

    void WriteString(const CString& s)
    {
        const std::string& text = s.str();
        const size_t n = text.size();
        // A short string: its one-byte length and its bytes in one step.
        if (n < 255 && size_t(m_storeEnd - m_storeCur) > n) {
            *m_storeCur++ = BYTE(n);
            // Most strings of a record are empty.
            if (n) {
                std::memcpy(m_storeCur, text.data(), n);
                m_storeCur += n;
            }
            return;
        }
        WriteStringSlow(s);
    }
    CString ReadString();

    // Room for count more objects and classes in the maps of object references, for a caller
    // that knows about how many the last archive of the same kind held.
    void ReserveObjects(size_t count);
    // Classes and objects written or read so far.
    DWORD GetObjectCount() const { return m_mapCount - 1; }
    // Storing: the objects written so far (not those of records counted as written unwritten).
    size_t GetStoredObjectCount() const { return m_storedObjectCount; }
    // Storing: the classes written so far with their indices, in index order.
    std::vector<std::pair<DWORD, const CRuntimeClass*>> GetStoredClasses() const;
    size_t GetStoredClassCount() const { return m_storedClasses.size(); }
    std::pair<DWORD, const CRuntimeClass*> GetStoredClass(size_t k) const
    {
        return {m_storedClasses[k].index, m_storedClasses[k].cls};
    }
    // Storing: from now on counts the new objects written whose class derives from base.
    void CountStoredKind(const CRuntimeClass* base);
    DWORD GetStoredKindCount() const { return m_kindCount; }
    // Storing: the back references to objects written so far.
    DWORD GetBackReferenceCount() const { return m_backReferences; }
    // Storing: counts as written, without writing it, a record whose bytes the caller holds
    // already: it numbered objects classes and objects, kinds of them of the counted kind, and
    // brought the classes given (index, class, in index order), each numbered within it. Objects
    // of the record are not known to later references: a record that refers to one must be
    // written.
    void SkipStoredRecord(DWORD objects, DWORD kinds, const std::pair<DWORD, const CRuntimeClass*>* classes,
                          size_t classCount);
    // Loading, before anything is read: continues an archive that had read objects classes and
    // objects, of which the given classes (index, class) are known; a reference to any of the
    // others is refused with badIndex, as a reference to an object whose record failed.
    void SeedLoadMap(DWORD objects, const std::vector<std::pair<DWORD, const CRuntimeClass*>>& classes);

    // Set by whoever writes or reads an in-memory snapshot that never leaves the process:
    // records may then carry more than the file format holds. Both sides must agree.
    bool m_bSnapshot = false;

    // Object references: a null tag, a new class (0xFFFF, schema, name), a known class (0x8000|i)
    // each followed by the object's record, or a back reference to an object read before.
    void WriteObject(const CObject* object);
    // The object, or nullptr for the null tag. A requested class (may be null) must be a base of
    // the object's class, else badClass.
    CObject* ReadObject(const CRuntimeClass* requested);
    // As ReadObject, but the reference must be a new object: a back reference is refused with
    // badIndex, since the caller takes ownership.
    CObject* ReadOwnedObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);
    // The class of a new- or known-class tag; nullptr for a null tag or an object back reference
    // (whose index goes to *objectTag).
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);

    // Each fixed-size value is stored as the unsigned bits Bits gives for it.
    CArchive& operator<<(BYTE v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(char v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(signed char v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(WORD v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(short v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(int v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(UINT v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(long long v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(unsigned long long v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(float v) { return WriteLE(Bits(v)); }
    CArchive& operator<<(double v) { return WriteLE(Bits(v)); }
    // The same bytes as writing each value with operator<< in turn, with one room check for them
    // all: records write their runs of numbers so. Only fixed-size values compile here.
    template <class... T> void WriteFixed(T... values)
    {
        constexpr size_t n = (sizeof(decltype(Bits(std::declval<T>()))) + ...);
        static_assert(n <= kMinBufferSize, "a run of fixed-size values fits in the smallest buffer");
        if (size_t(m_storeEnd - m_storeCur) < n)
            MakeRoom();
        m_storeCur = PutFixed(m_storeCur, values...);
    }
    // Writes count records of Size bytes, each laid out in place by fill(record, i) (with PutFixed),
    // with one room check for as many as the buffer holds: the bytes of writing them one by one.
    template <size_t Size, class F> void WriteRecords(size_t count, F fill)
    {
        static_assert(Size > 0 && Size <= kMinBufferSize, "a record fits in the smallest buffer");
        size_t i = 0;
        while (i < count) {
            const size_t room = size_t(m_storeEnd - m_storeCur) / Size;
            if (room == 0) {
                MakeRoom();
                continue;
            }
            const size_t end = count - i < room ? count : i + room;
            BYTE* p = m_storeCur;
            for (; i < end; ++i, p += Size)
                fill(p, i);
            m_storeCur = p;
        }
    }
    // Writes one record of Size bytes laid out in place by fill(record), with one room check.
    template <size_t Size, class F> void WriteRecord(F fill)
    {
        static_assert(Size > 0 && Size <= kMinBufferSize, "a record fits in the smallest buffer");
        if (size_t(m_storeEnd - m_storeCur) < Size)
            MakeRoom();
        fill(m_storeCur);
        m_storeCur += Size;
    }
    // Lays the values out at p as WriteFixed writes them; returns the byte after them.
    template <class... T> static BYTE* PutFixed(BYTE* p, T... values)
    {
        (Put(p, Bits(values)), ...);
        return p;
    }
    CArchive& operator<<(const CString& s)
    {
        WriteString(s);
        return *this;
    }
    CArchive& operator<<(const char* s)
    {
        WriteString(CString(s));
        return *this;
    }
    // bool has no record of its own in the format, and 'long' is 64 bits here but LONG is 32:
    // write BYTE, BOOL or LONG explicitly.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;

    CArchive& operator>>(BYTE& v) { return ReadLE(v); }
    CArchive& operator>>(char& v) { return ReadLE(reinterpret_cast<BYTE&>(v)); }
    CArchive& operator>>(signed char& v) { return ReadLE(reinterpret_cast<BYTE&>(v)); }
    CArchive& operator>>(WORD& v) { return ReadLE(v); }
    CArchive& operator>>(short& v) { return ReadLE(reinterpret_cast<WORD&>(v)); }
    CArchive& operator>>(int& v) { return ReadLE(reinterpret_cast<DWORD&>(v)); }
    CArchive& operator>>(UINT& v) { return ReadLE(v); }
    CArchive& operator>>(long long& v) { return ReadLE(reinterpret_cast<uint64_t&>(v)); }
    CArchive& operator>>(unsigned long long& v) { return ReadLE(reinterpret_cast<uint64_t&>(v)); }
    CArchive& operator>>(float& v)
    {
        uint32_t bits;
        ReadLE(bits);
        v = std::bit_cast<float>(bits);
        return *this;
    }
    CArchive& operator>>(double& v)
    {
        uint64_t bits;
        ReadLE(bits);
        v = std::bit_cast<double>(bits);
        return *this;
    }
    CArchive& operator>>(CString& s)
    {
        s = ReadString();
        return *this;
    }
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;

    // The document that loading objects may consult; set by whoever reads.
    CDocument* m_pDocument = nullptr;

private:
    struct LoadEntry {
        CRuntimeClass* cls; // set for a class entry
        CObject* object;    // set for an object entry (cleared when its record failed)
    };

    static constexpr UINT kMinBufferSize = 128;

    static uint8_t Bits(BYTE v) { return v; }
    static uint8_t Bits(char v) { return BYTE(v); }
    static uint8_t Bits(signed char v) { return BYTE(v); }
    static uint16_t Bits(WORD v) { return v; }
    static uint16_t Bits(short v) { return WORD(v); }
    static uint32_t Bits(int v) { return DWORD(v); }
    static uint32_t Bits(UINT v) { return v; }
    static uint64_t Bits(long long v) { return uint64_t(v); }
    static uint64_t Bits(unsigned long long v) { return v; }
    static uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
    static uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
    static uint8_t Bits(bool) = delete;
    static uint32_t Bits(long) = delete;
    static uint32_t Bits(unsigned long) = delete;
    template <class T> static void Put(BYTE*& p, T bits)
    {
        bits = ToLittleEndian(bits);
        std::memcpy(p, &bits, sizeof(T));
        p += sizeof(T);
    }

    template <class T> static T ToLittleEndian(T v)
    {
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
            return v;
        } else {
            T r = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                r = T((r << 8) | ((v >> (8 * i)) & 0xFF));
            return r;
        }
    }
    template <class T> CArchive& WriteLE(T v)
    {
        v = ToLittleEndian(v);
        if (size_t(m_storeEnd - m_storeCur) >= sizeof(T)) {
            std::memcpy(m_storeCur, &v, sizeof(T));
            m_storeCur += sizeof(T);
        } else {
            WriteSlow(&v, sizeof(T));
        }
        return *this;
    }
    template <class T> CArchive& ReadLE(T& v)
    {
        if (size_t(m_loadEnd - m_loadCur) >= sizeof(T)) {
            std::memcpy(&v, m_loadCur, sizeof(T));
            m_loadCur += sizeof(T);
        } else {
            ReadExactSlow(&v, sizeof(T));
        }
        v = ToLittleEndian(v);
        return *this;
    }
    void CheckLoading() const;
    void CheckStoring() const;
    void ReadExactSlow(void* buffer, UINT count);
    void WriteSlow(const void* buffer, UINT count);
    // Writes the buffer out so that it has room for any run of fixed-size values; throws as
    // WriteSlow does.
    void MakeRoom();
    void WriteStringSlow(const CString& s);
    void FillBuffer();
    void WriteBuffer();
    // The buffer's bytes not yet read.
    size_t Buffered() const { return size_t(m_loadEnd - m_loadCur); }
    CObject* ReadObjectImpl(const CRuntimeClass* requested, bool owned);
    // The string's length prefix; sets *wide when it carries the Unicode mark.
    DWORD ReadStringLength(bool* wide);

    CFile* m_file;
    bool m_loading;
    bool m_closed = false;
    UINT m_bufferSize;
    std::vector<BYTE> m_buffer;
    // Storing: the next free byte of m_buffer and its end. Loading: the next unread byte and the
    // end of what was read into it. The pair of the other mode, and both once closed, are null,
    // so that the inline paths always fall through to the checks.
    BYTE* m_storeCur = nullptr;
    BYTE* m_storeEnd = nullptr;
    const BYTE* m_loadCur = nullptr;
    const BYTE* m_loadEnd = nullptr;
    uint64_t m_fileLeft = 0; // loading: bytes of the file not yet in the buffer
    int m_depth = 0;

    DWORD m_mapCount = 1;
    const CRuntimeClass* m_countedKind = nullptr;
    DWORD m_kindCount = 0;
    DWORD m_backReferences = 0;
    // Storing: the objects written so far, in a table open-addressed by the object's address and
    // at most two thirds full (a free slot holds no object), with each one's index in the same slot
    // of m_storedIndices; and the classes in index order, few enough to be looked for one by one.
    struct StoredClass {
        const CRuntimeClass* cls;
        DWORD index;
        bool counted; // derives from m_countedKind
    };
    // A large table has pages of its own, given back when it goes: a drawing written whole grows
    // it several times, and the heap would keep the free pages.
    template <class T> using StoredTable = std::vector<T, vistrel::ReleasableAllocator<T>>;
    // The table is looked in by blocks of this many slots (a power of two), one for each page of
    // memory the objects lie on.
    static constexpr size_t kStoredBlock = 64;
    StoredTable<const CObject*> m_storedObjects;
    StoredTable<DWORD> m_storedIndices;
    size_t m_storedObjectCount = 0;
    std::vector<StoredClass> m_storedClasses;
    // The entry of m_storedClasses last found for a class, in a slot picked by the class's address,
    // so that a run of objects of a few classes finds its classes without going through the list.
    struct ClassHint {
        const CRuntimeClass* cls = nullptr;
        size_t entry = 0;
    };
    static constexpr size_t kClassHints = 16;
    ClassHint m_classHints[kClassHints];
    static size_t ClassHintSlot(const CRuntimeClass* cls);
    // The slot that holds the object, or the free one where it goes; the table has room for one
    // more object after it.
    size_t FindStored(const CObject* object);
    // The same slot, in the table as it is.
    size_t StoredSlot(const CObject* object) const;
    // Makes the table big enough for count objects at most two thirds full.
    void GrowStored(size_t count);
    // The entry of a class, written as a known- or new-class tag; the slow path finds it in the
    // list or adds it.
    const StoredClass& StoreClass(const CRuntimeClass* cls);
    const StoredClass& StoreClassSlow(const CRuntimeClass* cls);
    void WriteClassTag(DWORD index);
    // Loading: the entries of the indices from m_seeded on, in index order; those below were
    // seeded (SeedLoadMap), of which only the classes are kept.
    std::vector<LoadEntry> m_loaded{LoadEntry{nullptr, nullptr}};
    DWORD m_seeded = 0;
    std::vector<std::pair<DWORD, CRuntimeClass*>> m_seededClasses;
    // The entry of an index read or seeded, or an empty one.
    LoadEntry LoadedAt(DWORD index) const;
    size_t NextLoadIndex() const { return m_seeded + m_loaded.size(); }
};

inline CArchive& operator<<(CArchive& ar, const CObject* object)
{
    ar.WriteObject(object);
    return ar;
}

inline CArchive& operator>>(CArchive& ar, CObject*& object)
{
    object = ar.ReadObject(nullptr);
    return ar;
}
