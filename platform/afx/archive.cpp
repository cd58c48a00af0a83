#include "platform/afx/archive.h"

#include "platform/base/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;

[[noreturn]] void Fail(int cause)
{
    throw CArchiveException(cause);
}

// Counts nesting of object reads; the cap keeps hostile archives from exhausting the stack.
class DepthGuard {
public:
    DepthGuard(int& depth, int max) : depth_(depth)
    {
        if (++depth_ > max) {
            --depth_;
            Fail(CArchiveException::genericException);
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace

CObject* ReadObjectOfClass(CArchive& ar, const CRuntimeClass* cls)
{
    return ar.ReadObject(cls);
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file), m_loading((mode & load) != 0), m_bufferSize(std::max(UINT(std::max(bufferSize, 0)), kMinBufferSize))
{
    if (!m_file)
        Fail(CArchiveException::genericException);
    if (m_loading) {
        try {
            const uint64_t length = m_file->GetLength();
            const uint64_t position = m_file->GetPosition();
            m_fileLeft = length > position ? length - position : 0;
        } catch (const CFileException&) {
            m_fileLeft = std::numeric_limits<uint64_t>::max();
        }
    } else {
        m_buffer.resize(m_bufferSize);
        m_storeCur = m_buffer.data();
        m_storeEnd = m_storeCur + m_buffer.size();
    }
}

CArchive::~CArchive()
{
    if (!m_closed && m_file) {
        try {
            Flush();
        } catch (const CException&) {
            // Nothing can be reported from a destructor; Close() reports.
        }
    }
}

void CArchive::CheckLoading() const
{
    if (!m_loading)
        Fail(CArchiveException::writeOnly);
    if (m_closed)
        Fail(CArchiveException::genericException);
}

void CArchive::CheckStoring() const
{
    if (m_loading)
        Fail(CArchiveException::readOnly);
    if (m_closed)
        Fail(CArchiveException::genericException);
}

void CArchive::WriteBuffer()
{
    const size_t used = size_t(m_storeCur - m_buffer.data());
    if (used) {
        // The buffer is free again before the file can throw, so nothing is written twice.
        m_storeCur = m_buffer.data();
        m_file->Write(m_buffer.data(), UINT(used));
    }
}

void CArchive::FillBuffer()
{
    // The unread rest moves to the front, then the file fills up to one buffer more.
    const size_t have = Buffered();
    if (have && m_loadCur != m_buffer.data())
        std::memmove(m_buffer.data(), m_loadCur, have);
    m_buffer.resize(have + m_bufferSize);
    const UINT n = m_file->Read(m_buffer.data() + have, m_bufferSize);
    m_buffer.resize(have + n);
    m_loadCur = m_buffer.data();
    m_loadEnd = m_loadCur + m_buffer.size();
    if (m_fileLeft != std::numeric_limits<uint64_t>::max())
        m_fileLeft = m_fileLeft > n ? m_fileLeft - n : 0;
    if (n == 0)
        m_fileLeft = 0;
}

void CArchive::Flush()
{
    if (m_closed || !m_file)
        return;
    if (m_loading) {
        const size_t unread = Buffered();
        if (unread)
            m_file->Seek(-int64_t(unread), CFile::current);
        if (m_fileLeft != std::numeric_limits<uint64_t>::max())
            m_fileLeft += unread;
        m_buffer.clear();
        m_loadCur = m_loadEnd = nullptr;
    } else {
        WriteBuffer();
    }
}

void CArchive::Close()
{
    Flush();
    m_closed = true;
    m_storeCur = m_storeEnd = nullptr;
    m_loadCur = m_loadEnd = nullptr;
}

void CArchive::Abort()
{
    m_buffer.clear();
    m_closed = true;
    m_storeCur = m_storeEnd = nullptr;
    m_loadCur = m_loadEnd = nullptr;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (Buffered() == 0) {
            // Large reads go straight to the file.
            if (count - done >= m_bufferSize) {
                const UINT n = m_file->Read(out + done, count - done);
                if (m_fileLeft != std::numeric_limits<uint64_t>::max())
                    m_fileLeft = m_fileLeft > n ? m_fileLeft - n : 0;
                done += n;
                if (n == 0)
                    m_fileLeft = 0;
                break;
            }
            FillBuffer();
            if (Buffered() == 0)
                break;
        }
        const UINT n = UINT(std::min<size_t>(count - done, Buffered()));
        std::memcpy(out + done, m_loadCur, n);
        m_loadCur += n;
        done += n;
    }
    return done;
}

void CArchive::ReadExactSlow(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        Fail(CArchiveException::endOfFile);
}

void CArchive::WriteSlow(const void* buffer, UINT count)
{
    CheckStoring();
    if (count == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    if (size_t(m_storeEnd - m_storeCur) < count) {
        WriteBuffer();
        if (count >= m_bufferSize) {
            m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_storeCur, in, count);
    m_storeCur += count;
}

void CArchive::MakeRoom()
{
    CheckStoring();
    WriteBuffer();
}

uint64_t CArchive::GetBytesLeft() const
{
    const uint64_t buffered = Buffered();
    if (m_fileLeft == std::numeric_limits<uint64_t>::max())
        return m_fileLeft;
    return buffered + m_fileLeft;
}

void CArchive::CheckCount(uint64_t count, uint64_t bytesPerItem) const
{
    const uint64_t left = GetBytesLeft();
    if (bytesPerItem == 0)
        bytesPerItem = 1;
    if (count > left / bytesPerItem)
        Fail(CArchiveException::endOfFile);
}

DWORD CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

void CArchive::WriteStringSlow(const CString& s)
{
    const size_t n = s.str().size();
    if (n > 0xFFFFFFFEu)
        Fail(CArchiveException::genericException);
    if (n < 255) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
    Write(s.str().data(), UINT(n));
}

DWORD CArchive::ReadStringLength(bool* wide)
{
    *wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {
        // Unicode mark; the real length prefix follows.
        *wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    if (d == 0xFFFFFFFF)
        Fail(CArchiveException::genericException); // 64-bit lengths are never written here
    return d;
}

CString CArchive::ReadString()
{
    // A short string whole in the buffer and plain ASCII is its own UTF-8 text.
    if (Buffered() != 0 && m_loadCur[0] < 0xFF && Buffered() > m_loadCur[0]) {
        const size_t n = m_loadCur[0];
        const char* text = reinterpret_cast<const char*>(m_loadCur + 1);
        if (std::all_of(text, text + n, [](char c) { return (BYTE(c) & 0x80) == 0; })) {
            m_loadCur += 1 + n;
            return CString(std::string_view(text, n));
        }
    }
    CheckLoading();
    bool wide = false;
    const DWORD n = ReadStringLength(&wide);
    CheckCount(n, wide ? 2 : 1);
    if (wide) {
        std::vector<BYTE> raw(size_t(n) * 2);
        ReadExact(raw.data(), UINT(raw.size()));
        std::vector<uint16_t> units(n);
        for (size_t i = 0; i < n; ++i)
            units[i] = uint16_t(raw[2 * i] | (raw[2 * i + 1] << 8));
        return CString(vistrel::Utf16ToUtf8(units.data(), units.size()));
    }
    std::string bytes(n, '\0');
    ReadExact(bytes.data(), n);
    return CString(vistrel::LegacyBytesToUtf8(bytes));
}

void CArchive::ReserveObjects(size_t count)
{
    if (m_loading)
        m_loaded.reserve(count + 1);
    else
        GrowStored(count);
}

void CArchive::GrowStored(size_t count)
{
    // Room for count objects with the table at most two thirds full, and for one more, in whole
    // blocks of slots.
    const size_t wanted = std::max<size_t>(kStoredBlock, count + count / 2 + 2);
    const size_t capacity = (wanted + kStoredBlock - 1) / kStoredBlock * kStoredBlock;
    if (capacity <= m_storedObjects.size())
        return;
    StoredTable<const CObject*> objects(capacity, nullptr);
    StoredTable<DWORD> indices(capacity, 0);
    objects.swap(m_storedObjects);
    indices.swap(m_storedIndices);
    for (size_t k = 0; k < objects.size(); ++k)
        if (objects[k]) {
            const size_t slot = StoredSlot(objects[k]);
            m_storedObjects[slot] = objects[k];
            m_storedIndices[slot] = indices[k];
        }
}

inline size_t CArchive::StoredSlot(const CObject* object) const
{
    // Objects lie at least 8 bytes apart. Objects are mostly written in about the order they were
    // made, so the lookups go through memory page by page: each page has a block of slots,
    // pages one after another blocks one after another (the page's number modulo the count of
    // blocks), and the object's place in its page, mixed, picks the first slot in the block to look
    // at. A run of lookups then goes through the table block by block, where a slot picked at
    // random for each would wait for the memory each time.
    const size_t size = m_storedObjects.size();
    const uint64_t unit = uint64_t(reinterpret_cast<uintptr_t>(object)) >> 3;
    const size_t block = size_t((unit >> 9) % (size / kStoredBlock));
    size_t i = block * kStoredBlock + size_t((unit ^ (unit >> 6)) & (kStoredBlock - 1));
    while (m_storedObjects[i] && m_storedObjects[i] != object)
        if (++i == size)
            i = 0;
    return i;
}

inline size_t CArchive::FindStored(const CObject* object)
{
    if (3 * (m_storedObjectCount + 1) > 2 * m_storedObjects.size())
        GrowStored(2 * (m_storedObjectCount + 1));
    return StoredSlot(object);
}

std::vector<std::pair<DWORD, const CRuntimeClass*>> CArchive::GetStoredClasses() const
{
    std::vector<std::pair<DWORD, const CRuntimeClass*>> classes;
    classes.reserve(m_storedClasses.size());
    for (const StoredClass& entry : m_storedClasses)
        classes.emplace_back(entry.index, entry.cls);
    return classes;
}

void CArchive::CountStoredKind(const CRuntimeClass* base)
{
    m_countedKind = base;
    for (StoredClass& entry : m_storedClasses)
        entry.counted = base && entry.cls->IsDerivedFrom(base);
}

void CArchive::SkipStoredRecord(DWORD objects, DWORD kinds, const std::pair<DWORD, const CRuntimeClass*>* classes,
                                size_t classCount)
{
    CheckStoring();
    const DWORD first = m_mapCount;
    if (objects > UINT32_MAX - m_mapCount || kinds > objects || classCount > objects)
        Fail(CArchiveException::genericException);
    for (size_t k = 0; k < classCount; ++k) {
        const auto& [index, cls] = classes[k];
        if (!cls || index < first || index - first >= objects || (k && index <= classes[k - 1].first))
            Fail(CArchiveException::genericException);
        for (const StoredClass& entry : m_storedClasses)
            if (entry.cls == cls)
                Fail(CArchiveException::genericException);
        m_storedClasses.push_back(StoredClass{cls, index, m_countedKind && cls->IsDerivedFrom(m_countedKind)});
    }
    m_mapCount += objects;
    m_kindCount += kinds;
}

void CArchive::SeedLoadMap(DWORD objects, const std::vector<std::pair<DWORD, const CRuntimeClass*>>& classes)
{
    CheckLoading();
    if (NextLoadIndex() != 1)
        Fail(CArchiveException::genericException);
    // Indices up to objects are known without an entry each: the classes among them are kept
    // apart, and every other one refers to no object.
    m_loaded.clear();
    m_seeded = objects + 1;
    m_seededClasses.clear();
    for (const auto& [index, cls] : classes)
        if (index >= 1 && index <= objects)
            m_seededClasses.emplace_back(index, const_cast<CRuntimeClass*>(cls));
    m_mapCount = objects + 1;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    CheckStoring();
    StoreClass(cls);
}

size_t CArchive::ClassHintSlot(const CRuntimeClass* cls)
{
    // The address without its low bits, spread by a multiplier, its top bits pick the slot.
    static_assert(kClassHints == 16, "four bits pick the slot");
    const uint64_t spread = (uint64_t(reinterpret_cast<uintptr_t>(cls)) >> 3) * 0x9E3779B97F4A7C15ull;
    return size_t(spread >> 60);
}

void CArchive::WriteClassTag(DWORD index)
{
    if (index < kBigObjectTag)
        WriteFixed(WORD(kClassTag | index));
    else
        WriteFixed(kBigObjectTag, DWORD(kBigClassTag | index));
}

inline const CArchive::StoredClass& CArchive::StoreClass(const CRuntimeClass* cls)
{
    // A class found before is in its hint's slot, most often; a hint holds only classes written.
    const ClassHint& hint = m_classHints[ClassHintSlot(cls)];
    if (hint.cls == cls && cls) {
        const StoredClass& entry = m_storedClasses[hint.entry];
        WriteClassTag(entry.index);
        return entry;
    }
    return StoreClassSlow(cls);
}

const CArchive::StoredClass& CArchive::StoreClassSlow(const CRuntimeClass* cls)
{
    if (!cls || cls->m_wSchema == 0xFFFF)
        Fail(CArchiveException::badClass);
    ClassHint& hint = m_classHints[ClassHintSlot(cls)];
    for (size_t k = 0; k < m_storedClasses.size(); ++k)
        if (m_storedClasses[k].cls == cls) {
            hint = ClassHint{cls, k};
            WriteClassTag(m_storedClasses[k].index);
            return m_storedClasses[k];
        }
    const size_t len = std::strlen(cls->m_lpszClassName);
    WriteFixed(kNewClassTag, WORD(cls->m_wSchema), WORD(len));
    Write(cls->m_lpszClassName, UINT(len));
    hint = ClassHint{cls, m_storedClasses.size()};
    m_storedClasses.push_back(StoredClass{cls, m_mapCount++, m_countedKind && cls->IsDerivedFrom(m_countedKind)});
    return m_storedClasses.back();
}

void CArchive::WriteObject(const CObject* object)
{
    if (m_loading || m_closed)
        CheckStoring();
    if (!object) {
        WriteFixed(kNullTag);
        return;
    }
    const size_t slot = FindStored(object);
    if (m_storedObjects[slot]) {
        ++m_backReferences;
        const DWORD index = m_storedIndices[slot];
        if (index < kBigObjectTag)
            WriteFixed(WORD(index));
        else
            WriteFixed(kBigObjectTag, DWORD(index));
        return;
    }
    // The class tag touches no object entry, so the slot found stays the object's.
    const bool counted = StoreClass(object->GetRuntimeClass()).counted;
    m_storedObjects[slot] = object;
    m_storedIndices[slot] = m_mapCount++;
    ++m_storedObjectCount;
    if (counted)
        ++m_kindCount;
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    CheckLoading();
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);
    if (objectTag)
        *objectTag = 0;

    CRuntimeClass* cls;
    if (tag == kNewClassTag) {
        WORD storedSchema, len;
        *this >> storedSchema >> len;
        if (len > kMaxClassNameLength)
            Fail(CArchiveException::badClass);
        char name[kMaxClassNameLength + 1];
        ReadExact(name, len);
        name[len] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->IsSerializable())
            Fail(CArchiveException::badClass);
        if (storedSchema != cls->m_wSchema)
            Fail(CArchiveException::badSchema);
        m_loaded.push_back(LoadEntry{cls, nullptr});
        ++m_mapCount;
    } else if (obTag & kBigClassTag) {
        const DWORD index = obTag & ~kBigClassTag;
        cls = index == 0 ? nullptr : LoadedAt(index).cls;
        if (!cls)
            Fail(CArchiveException::badIndex);
    } else {
        if (objectTag)
            *objectTag = obTag;
        return nullptr;
    }
    if (requested && !cls->IsDerivedFrom(requested))
        Fail(CArchiveException::badClass);
    if (schema)
        *schema = cls->m_wSchema;
    return cls;
}

CArchive::LoadEntry CArchive::LoadedAt(DWORD index) const
{
    if (index < m_seeded) {
        for (const auto& [seeded, cls] : m_seededClasses)
            if (seeded == index)
                return LoadEntry{cls, nullptr};
        return LoadEntry{nullptr, nullptr};
    }
    const size_t entry = size_t(index) - m_seeded;
    return entry < m_loaded.size() ? m_loaded[entry] : LoadEntry{nullptr, nullptr};
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    return ReadObjectImpl(requested, false);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* requested)
{
    return ReadObjectImpl(requested, true);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* requested, bool owned)
{
    CheckLoading();
    DepthGuard depth(m_depth, kMaxDepth);
    DWORD obTag = 0;
    CRuntimeClass* cls = ReadClass(requested, nullptr, &obTag);
    if (!cls) {
        if (obTag == 0)
            return nullptr;
        CObject* known = owned ? nullptr : LoadedAt(obTag).object;
        if (!known)
            Fail(CArchiveException::badIndex);
        if (requested && !known->IsKindOf(requested))
            Fail(CArchiveException::badClass);
        return known;
    }
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object)
        Fail(CArchiveException::badClass);
    const size_t entry = m_loaded.size();
    m_loaded.push_back(LoadEntry{nullptr, object.get()});
    ++m_mapCount;
    try {
        object->Serialize(*this);
    } catch (...) {
        // Later back references to it must not find a deleted object.
        m_loaded[entry].object = nullptr;
        throw;
    }
    return object.release();
}
