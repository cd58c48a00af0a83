#include "document/snapshot_chunks.h"

#include "platform/base/memory_pages.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace {

size_t HashBytes(const BYTE* data, size_t size)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
}

// A drawing written whole puts each of its objects in the archive's table of objects, which
// doubles as they come, going through what it holds and taking fresh pages each time. Once a
// sixteenth of the shapes of a large drawing is written, the table is made for as many objects as
// those shapes promise for all, an eighth more, and at most kMostObjectsForeseen a shape, so that
// it mostly grows no more.
constexpr size_t kFewestShapesForeseen = 4096;
constexpr size_t kForeseenAfter = 16;
constexpr size_t kMostObjectsForeseen = 16;

void ForeseeObjects(CArchive& ar, size_t written, size_t count)
{
    const double all = double(ar.GetStoredObjectCount()) / double(written) * double(count) * 1.125;
    // Only a guess: where the memory for it cannot be had, the table grows as the objects come.
    try {
        ar.ReserveObjects(size_t(std::min(all, double(count) * double(kMostObjectsForeseen))));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

} // namespace

void UndoSnapshotLayout::Write(CArchive& ar, SnapshotCutter* cutter, DWORD count,
                               const std::function<void(size_t)>& writeShape, const std::function<void()>& writeRest)
{
    ar.WriteCount(count);
    if (cutter) {
        cutter->Expect(size_t(count) + 2);
        cutter->Cut(ar);
    }
    const bool whole = !cutter || !cutter->MayReuse();
    const size_t foreseeAt = whole && count >= kFewestShapesForeseen ? count / kForeseenAfter : 0;
    for (size_t i = 0; i < count; ++i) {
        if (i == foreseeAt && i)
            ForeseeObjects(ar, i, count);
        writeShape(i);
        if (cutter)
            cutter->Cut(ar);
    }
    writeRest();
}

SharedRef<SnapshotChunk> SnapshotChunk::Make(const BYTE* data, size_t size)
{
    if (size > UINT32_MAX)
        throw std::length_error("snapshot chunk");
    void* block = ::operator new(sizeof(SnapshotChunk) + size);
    BYTE* bytes = static_cast<BYTE*>(block) + sizeof(SnapshotChunk);
    if (size)
        std::memcpy(bytes, data, size);
    return SharedRef<SnapshotChunk>(new (block) SnapshotChunk(uint32_t(size), nullptr, bytes));
}

SharedRef<SnapshotChunk> SnapshotChunk::MakePending(size_t size, SnapshotChunkSlab& slab)
{
    if (size > UINT32_MAX)
        throw std::length_error("snapshot chunk");
    void* block = slab.Place(PendingSlabBytes());
    if (!block)
        throw std::bad_alloc();
    return SharedRef<SnapshotChunk>(new (block) SnapshotChunk(uint32_t(size), &slab, nullptr));
}

size_t SnapshotChunk::PendingSlabBytes()
{
    constexpr size_t align = alignof(SnapshotChunk);
    return (sizeof(SnapshotChunk) + align - 1) / align * align;
}

void SnapshotChunk::Free(SnapshotChunk* chunk)
{
    if (chunk->FromSource()) {
        PackedChunkSource* source = chunk->m_slab->Source();
        const bool wasPending = chunk->m_bytes == nullptr;
        ::operator delete(chunk->m_bytes);
        // The header stays in the slab until the slab goes: a chunk expanded later looks past it
        // for bytes to start from.
        chunk->m_bytes = nullptr;
        source->Forget(wasPending);
    }
    if (chunk->m_slab)
        chunk->m_slab->Release();
    else
        ::operator delete(chunk);
}

const BYTE* SnapshotChunk::Expand() const
{
    PackedChunkSource* source = m_slab->Source();
    m_bytes = source->Expand(source->IndexOf(this));
    source->Expanded();
    return m_bytes;
}

PackedChunkSource::PackedChunkSource(std::unique_ptr<PackedChunks> packed) : m_packed(std::move(packed)) {}

size_t PackedChunkSource::IndexOf(const SnapshotChunk* chunk) const
{
    return size_t(reinterpret_cast<const BYTE*>(chunk) - m_first) / SnapshotChunk::PendingSlabBytes();
}

const SnapshotChunk& PackedChunkSource::ChunkAt(size_t index) const
{
    return *reinterpret_cast<const SnapshotChunk*>(m_first + index * SnapshotChunk::PendingSlabBytes());
}

std::vector<SnapshotRunRef> PackedChunkSource::MakeRuns(std::unique_ptr<PackedChunks> packed)
{
    const size_t count = packed->Count();
    std::vector<SnapshotRunRef> runs;
    if (count == 0)
        return runs;
    runs.reserve((count + SnapshotRun::kLength - 1) / SnapshotRun::kLength);
    // The headers in one slab, which the filler holds until they are all made; the source goes
    // with the last of them.
    SnapshotChunkSlab* slab = SnapshotChunkSlab::Make(count * SnapshotChunk::PendingSlabBytes());
    struct FillerHold {
        SnapshotChunkSlab* slab;
        ~FillerHold() { slab->Release(); }
    } hold{slab};
    auto* source = new PackedChunkSource(std::move(packed));
    // Chunk i is the slab's i-th header, which finds the source through the slab.
    source->m_first = slab->Begin();
    slab->SetSource(source);
    try {
        // Straight into the runs: the step that reads the base step first pays for the headers
        // and the runs only.
        for (size_t begin = 0; begin < count; begin += SnapshotRun::kLength) {
            SnapshotRunRef run(new SnapshotRun);
            run->count = uint32_t(std::min(count - begin, SnapshotRun::kLength));
            for (size_t k = 0; k < run->count; ++k) {
                const size_t i = begin + k;
                const PackedChunks::Entry& e = source->m_packed->EntryOf(i);
                run->entries[k] =
                    SnapshotRun::Entry{SnapshotChunk::MakePending(e.size, *slab), e.objects, e.shapes, e.size};
                ++source->m_pending;
                ++source->m_holders;
            }
            runs.push_back(std::move(run));
        }
    } catch (...) {
        // The chunks made go with the runs, and the source with the last of them.
        if (source->m_holders == 0)
            delete source;
        throw;
    }
    return runs;
}

BYTE* PackedChunkSource::Expand(size_t index) const
{
    if (!m_packed || index >= m_packed->Count())
        throw CArchiveException(CArchiveException::genericException);
    const PackedChunks& packed = *m_packed;
    const size_t size = packed.EntryOf(index).size;
    // The chain of bases back from the chunk, to one kept whole or one whose chunk has its bytes
    // already (a chunk expanded just before, when they are read in order).
    std::array<size_t, PackedChunks::kDeepest + 1> chain;
    size_t length = 0;
    const BYTE* from = nullptr;
    for (size_t j = index;;) {
        if (length == chain.size())
            throw CArchiveException(CArchiveException::genericException);
        chain[length++] = j;
        const size_t base = packed.BaseOf(j);
        if (base >= j)
            break;
        const SnapshotChunk& chunk = ChunkAt(base);
        if (chunk.m_bytes) {
            if (chunk.m_size != size)
                throw CArchiveException(CArchiveException::genericException);
            from = chunk.m_bytes;
            break;
        }
        j = base;
    }
    BYTE* out = static_cast<BYTE*>(::operator new(size));
    try {
        packed.Expand(chain[length - 1], from, out);
        for (size_t k = length - 1; k-- > 0;)
            packed.ApplyDifference(chain[k], out);
    } catch (...) {
        ::operator delete(out);
        throw;
    }
    return out;
}

void PackedChunkSource::Expanded()
{
    if (--m_pending == 0)
        m_packed.reset();
}

void PackedChunkSource::Forget(bool wasPending)
{
    if (wasPending && --m_pending == 0)
        m_packed.reset();
    if (--m_holders == 0)
        delete this;
}

SnapshotChunkSlab* SnapshotChunkSlab::Make(size_t capacity)
{
    static_assert(sizeof(SnapshotChunkSlab) % alignof(SnapshotChunk) == 0, "chunks in a slab stay aligned");
    // Pages made all at once: touched one by one as the chunks fill them, each would cost a fault.
    const size_t mapped = vistrel::WholePages(sizeof(SnapshotChunkSlab) + capacity);
    void* pages = vistrel::MapPages(mapped, 0, true);
    if (!pages)
        throw std::bad_alloc();
    return new (pages) SnapshotChunkSlab(mapped - sizeof(SnapshotChunkSlab), mapped);
}

void* SnapshotChunkSlab::Place(size_t bytes)
{
    if (bytes > m_capacity - m_used)
        return nullptr;
    void* at = Start() + m_used;
    m_used += bytes;
    ++m_holders;
    return at;
}

void SnapshotChunkSlab::Release()
{
    if (--m_holders == 0) {
        const size_t mapped = m_mapped;
        this->~SnapshotChunkSlab();
        vistrel::UnmapPages(this, mapped);
    }
}

size_t SnapshotChunk::Hash() const
{
    if (hash == 0)
        hash = HashBytes(data(), size());
    return hash;
}

bool SnapshotChunk::Holds(const BYTE* bytes, size_t count) const
{
    return size() == count && (count == 0 || std::memcmp(data(), bytes, count) == 0);
}

UINT ChunkFile::Read(void* buffer, UINT count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count && m_chunk < m_chunks.size()) {
        const SnapshotChunk& chunk = *m_chunks[m_chunk];
        const size_t n = std::min(size_t(count - done), chunk.size() - m_offset);
        std::memcpy(out + done, chunk.data() + m_offset, n);
        done += UINT(n);
        m_offset += n;
        if (m_offset == chunk.size()) {
            ++m_chunk;
            m_offset = 0;
        }
    }
    m_position += done;
    return done;
}

void ChunkFile::Write(const void*, UINT)
{
    throw CFileException(CFileException::accessDenied);
}

uint64_t ChunkFile::Seek(int64_t offset, UINT from)
{
    const int64_t base = from == begin ? 0 : from == current ? int64_t(m_position) : int64_t(m_length);
    const int64_t target = base + offset;
    if (target < 0 || uint64_t(target) > m_length)
        throw CFileException(CFileException::badSeek);
    m_position = uint64_t(target);
    m_chunk = 0;
    m_offset = 0;
    uint64_t left = m_position;
    while (m_chunk < m_chunks.size() && left >= m_chunks[m_chunk]->size()) {
        left -= m_chunks[m_chunk]->size();
        ++m_chunk;
    }
    m_offset = size_t(left);
    return m_position;
}

void ChunkFile::SetLength(uint64_t)
{
    throw CFileException(CFileException::accessDenied);
}

namespace {

// A storing file that makes the bytes written between cuts the snapshot's chunks, so that the
// whole snapshot is never held in one run. While the bytes since the last cut agree with the
// reference's chunk in their place they are only compared, not kept: the chunk is shared then.
// Once they differ, they are kept (those that agreed copied from the reference's chunk) and make a
// fresh chunk. An empty chunk is no chunk: its cut is passed over. A packed snapshot's chunks are
// packed as they are cut, so that the buffer holds one chunk at a time.
class ChunkWriter : public CFile, public SnapshotCutter {
public:
    ChunkWriter(std::vector<BYTE>& bytes, const SnapshotChunks* reference, WrittenChunks& written,
                const ReusableChunks* reusable)
        : m_bytes(bytes), m_reference(reference), m_written(written), m_reusable(reusable)
    {
        m_bytes.clear();
        if (m_written.packed)
            m_packer = std::make_unique<ChunkPacker>(*m_written.packed);
        if (m_reusable && !(m_reusable->chunks && m_reusable->classes && m_reusable->referring && m_reusable->hashes &&
                            m_reusable->hashes->size() == m_reusable->chunks->Count()))
            m_reusable = nullptr;
    }
    UINT Read(void*, UINT) override { return 0; }
    void Write(const void* buffer, UINT count) override
    {
        const BYTE* in = static_cast<const BYTE*>(buffer);
        if (m_agreeing) {
            const SnapshotChunk* chunk = Reference();
            if (chunk && m_agreed + count <= chunk->size() && std::memcmp(chunk->data() + m_agreed, in, count) == 0) {
                m_agreed += count;
                m_position += count;
                return;
            }
            KeepAgreed();
        }
        m_bytes.insert(m_bytes.end(), in, in + count);
        m_position += count;
    }
    uint64_t Seek(int64_t, UINT) override { return m_position; }
    uint64_t GetLength() const override { return m_position; }
    uint64_t GetPosition() const override { return m_position; }
    void SetLength(uint64_t) override {}
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    void Cut(CArchive& ar) override
    {
        ar.Flush();
        if (m_agreed || !m_bytes.empty()) {
            Take(ar.GetObjectCount(), ar.GetStoredKindCount(), ar.GetBackReferenceCount());
        }
    }
    void Expect(size_t chunks) override
    {
        if (m_packer)
            m_packer->Expect(chunks);
        m_written.hashes.reserve(chunks);
    }
    bool MayReuse() const override { return m_reusable && !m_packer; }
    bool Reuse(CArchive& ar, uint64_t stateHash) override
    {
        m_hash = stateHash;
        if (!stateHash || !MayReuse() || m_agreed || !m_bytes.empty())
            return false;
        // The chunk of that state, in its place as the parts before it moved it: where parts were
        // taken out, added or moved before it, the places of the others are a few apart.
        const size_t j = Find(Index(), stateHash);
        if (j == kNone)
            return false;
        ar.Flush();
        const SnapshotChunks& chunks = *m_reusable->chunks;
        const SnapshotRun::Entry& entry = chunks.Entry(j);
        const DWORD after = chunks.Entry(j + 1).objects;
        if (after < entry.objects)
            return false;
        // The record names each class it writes by its index among those known before it, or by
        // name where it brings the class: the archive must know the same classes under the same
        // indices. Then it reads the same wherever the count of objects stands, unless it brings a
        // class, whose index it names again after the first object of it.
        const SnapshotClasses& classes = *m_reusable->classes;
        const size_t first = ClassesUpTo(entry.objects), last = ClassesUpTo(after);
        const DWORD objects = ar.GetObjectCount();
        if (!KnowsClassesAlike(ar, first) || (last > first && entry.objects != objects))
            return false;
        ar.SkipStoredRecord(after - entry.objects, entry.shapes, classes.data() + first, last - first);
        m_offset = ptrdiff_t(j) - ptrdiff_t(Index());
        m_written.entries.push_back(WrittenEntry{entry.chunk.get(), objects, entry.shapes, entry.size});
        m_written.hashes.push_back(stateHash);
        ++m_written.reused;
        m_position += entry.size;
        m_objects = ar.GetObjectCount();
        m_shapes = ar.GetStoredKindCount();
        m_hash = 0;
        m_agreed = 0;
        m_agreeing = true;
        return true;
    }
    // The bytes after the last cut, once the archive is closed, as the last chunk; a snapshot
    // without bytes is one empty chunk.
    void Finish(DWORD shapes, DWORD references)
    {
        if (m_agreed || !m_bytes.empty() || (m_packer ? !m_packer->Count() : m_written.entries.empty()))
            Take(0, shapes, references);
        if (m_packer)
            m_packer->Finish();
        m_written.length = m_position;
    }

private:
    // The place of the next chunk.
    size_t Index() const { return m_packer ? m_packer->Count() : m_written.entries.size(); }
    // The reusable classes numbered up to objects.
    size_t ClassesUpTo(DWORD objects) const
    {
        const SnapshotClasses& classes = *m_reusable->classes;
        return size_t(
            std::upper_bound(classes.begin(), classes.end(), objects,
                             [](DWORD n, const std::pair<DWORD, const CRuntimeClass*>& c) { return n < c.first; }) -
            classes.begin());
    }
    static constexpr size_t kNone = SIZE_MAX;
    // The reusable chunk written from that state for the part in place i: in the same place as the
    // last one taken, or one on either side; none where its record referred to an object, or where
    // it is the first chunk or the last (no part's).
    size_t Find(size_t i, uint64_t stateHash) const
    {
        const std::vector<uint64_t>& hashes = *m_reusable->hashes;
        for (const ptrdiff_t d : {m_offset, m_offset + 1, m_offset - 1}) {
            const ptrdiff_t j = ptrdiff_t(i) + d;
            if (j < 1 || size_t(j) + 1 >= hashes.size() || hashes[size_t(j)] != stateHash)
                continue;
            if (std::binary_search(m_reusable->referring->begin(), m_reusable->referring->end(), size_t(j)))
                return kNone;
            return size_t(j);
        }
        return kNone;
    }
    // Whether the archive knows just the first known classes of the reusable snapshot, under the
    // same indices. Both lists only grow, so a class once found alike stays so.
    bool KnowsClassesAlike(const CArchive& ar, size_t known)
    {
        if (ar.GetStoredClassCount() != known)
            return false;
        const SnapshotClasses& classes = *m_reusable->classes;
        for (; m_classesAlike < known; ++m_classesAlike)
            if (ar.GetStoredClass(m_classesAlike) != classes[m_classesAlike])
                return false;
        return true;
    }
    // The reference's chunk in the place of the next one.
    const SnapshotChunk* Reference() const
    {
        const size_t i = m_written.entries.size();
        return m_reference && i < m_reference->Count() ? m_reference->Chunk(i).get() : nullptr;
    }
    // The bytes that agreed so far, from the reference's chunk, as the start of the kept ones.
    void KeepAgreed()
    {
        if (m_agreed) {
            const BYTE* agreed = Reference()->data();
            m_bytes.assign(agreed, agreed + m_agreed);
        }
        m_agreed = 0;
        m_agreeing = false;
    }
    void Take(DWORD objects, DWORD shapes, DWORD references)
    {
        if (references != m_references)
            m_written.referring.push_back(Index());
        m_references = references;
        m_written.hashes.push_back(m_hash);
        m_hash = 0;
        if (m_packer) {
            m_packer->Add(m_bytes.data(), m_bytes.size(), m_objects, shapes - m_shapes);
            m_objects = objects;
            m_shapes = shapes;
            m_bytes.clear();
            return;
        }
        const size_t i = m_written.entries.size();
        WrittenEntry entry;
        if (m_agreeing && Reference() && m_agreed == Reference()->size()) {
            entry.chunk = m_reference->Chunk(i).get();
        } else {
            KeepAgreed();
            m_written.made.push_back(SnapshotChunk::Make(m_bytes.data(), m_bytes.size()));
            entry.chunk = m_written.made.back().get();
            m_written.fresh.emplace_back(i, entry.chunk);
        }
        entry.objects = m_objects;
        entry.shapes = shapes - m_shapes;
        entry.size = uint32_t(entry.chunk->size());
        m_written.entries.push_back(entry);
        m_objects = objects;
        m_shapes = shapes;
        m_bytes.clear();
        m_agreed = 0;
        m_agreeing = true;
    }

    std::vector<BYTE>& m_bytes;
    const SnapshotChunks* m_reference;
    WrittenChunks& m_written;
    uint64_t m_position = 0;
    // Bytes since the last cut that agree with the reference's chunk, while they all do.
    size_t m_agreed = 0;
    bool m_agreeing = true;
    DWORD m_objects = 0;
    DWORD m_shapes = 0;
    DWORD m_references = 0;
    const ReusableChunks* m_reusable;
    // Where the snapshot is packed, what packs its chunks as they come.
    std::unique_ptr<ChunkPacker> m_packer;
    // The state hash of the part being written, for its chunk.
    uint64_t m_hash = 0;
    // How many of the archive's classes were found alike those of the reusable snapshot.
    size_t m_classesAlike = 0;
    // How far from its place the last chunk taken was in the reusable snapshot.
    ptrdiff_t m_offset = 0;
};

// Chunks looked for by content through a pass over the neighbour's chunks each, before an index
// of them by hash is made.
constexpr size_t kPassesBeforeIndex = 8;

} // namespace

namespace {

ChunkReuseCheck& ReuseCheck()
{
    static ChunkReuseCheck check;
    return check;
}

WrittenChunks WriteOnce(const std::function<void(CArchive&, SnapshotCutter&)>& write, SnapshotScratch& s,
                        const SnapshotChunks* reference, bool pack, const ReusableChunks* reusable)
{
    WrittenChunks written;
    if (pack && !reference)
        written.packed = std::make_unique<PackedChunks>();
    else
        written.entries.reserve((reference ? reference->Count() : 0) + 1);
    written.hashes.reserve((reference ? reference->Count() : 0) + 1);
    ChunkWriter file(s.bytes, reference, written, reusable);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    // An eighth more than last time, so that a slightly larger drawing still fits; where records are
    // taken unwritten, for as many as were written last time, as most of them will be again (after a
    // write that took none, such as the base step's, nothing is known of that, and the table grows
    // as objects come: made for all of them, it would be fresh pages that the step mostly leaves
    // untouched).
    const size_t expected = reusable ? s.storedObjects : s.objects;
    if (expected)
        ar.ReserveObjects(expected + expected / 8);
    write(ar, file);
    s.objects = ar.GetObjectCount();
    s.storedObjects = reusable ? ar.GetStoredObjectCount() : 0;
    s.shapes = ar.GetStoredKindCount();
    s.classes = ar.GetStoredClasses();
    const DWORD references = ar.GetBackReferenceCount();
    ar.Close();
    file.Finish(s.shapes, references);
    return written;
}

// The first difference between a snapshot written with chunks taken unwritten and the same
// written whole, or an empty text.
std::string Difference(const WrittenChunks& a, const SnapshotScratch& as, const WrittenChunks& b,
                       const SnapshotScratch& bs)
{
    if (a.entries.size() != b.entries.size())
        return "chunk count " + std::to_string(a.entries.size()) + " against " + std::to_string(b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const WrittenEntry &x = a.entries[i], &y = b.entries[i];
        if (!x.chunk->Holds(y.chunk->data(), y.chunk->size()))
            return "bytes of chunk " + std::to_string(i) + " (" + std::to_string(x.chunk->size()) + " against " +
                   std::to_string(y.chunk->size()) + " bytes)";
        if (x.objects != y.objects || x.shapes != y.shapes)
            return "numbering before chunk " + std::to_string(i);
    }
    if (a.length != b.length)
        return "length";
    if (a.referring != b.referring)
        return "chunks that refer to objects";
    if (as.objects != bs.objects || as.shapes != bs.shapes || as.classes != bs.classes)
        return "the archive's classes and objects at the end";
    return {};
}

} // namespace

void SetChunkReuseCheck(ChunkReuseCheck check)
{
    ReuseCheck() = std::move(check);
}

WrittenChunks WriteChunks(const std::function<void(CArchive&, SnapshotCutter&)>& write, SnapshotScratch& s,
                          const SnapshotChunks* reference, bool pack, const ReusableChunks* reusable)
{
    WrittenChunks written = WriteOnce(write, s, reference, pack, reusable);
    if (!written.reused)
        return written;
    if (const ChunkReuseCheck& check = ReuseCheck()) {
        SnapshotScratch whole;
        whole.objects = s.objects;
        whole.storedObjects = s.objects;
        WrittenChunks all = WriteOnce(write, whole, reference, pack, nullptr);
        const std::string difference = Difference(written, s, all, whole);
        if (!difference.empty())
            check(difference);
    }
    return written;
}

std::vector<SnapshotChunkRef> SnapshotChunks::All() const
{
    if (m_packed)
        Unpack();
    std::vector<SnapshotChunkRef> chunks;
    chunks.reserve(m_count);
    for (const SnapshotRunRef& run : m_runs)
        for (size_t e = 0; e < run->count; ++e)
            chunks.push_back(run->entries[e].chunk);
    return chunks;
}

std::vector<BYTE> SnapshotChunks::Bytes(uint64_t length) const
{
    if (m_packed) {
        const PackedChunks& packed = *m_packed;
        if (length != packed.Length())
            throw CArchiveException(CArchiveException::genericException);
        std::vector<BYTE> bytes(static_cast<size_t>(length));
        // Where each chunk starts among the bytes, so that its base's bytes are found there.
        std::vector<size_t> starts(packed.Count());
        size_t at = 0;
        for (size_t i = 0; i < packed.Count(); ++i) {
            starts[i] = at;
            const size_t base = packed.BaseOf(i);
            packed.Expand(i, base < i ? bytes.data() + starts[base] : nullptr, bytes.data() + at);
            at += packed.EntryOf(i).size;
        }
        return bytes;
    }
    std::vector<BYTE> bytes;
    bytes.reserve(size_t(length));
    for (const SnapshotRunRef& run : m_runs)
        for (size_t e = 0; e < run->count; ++e) {
            const SnapshotChunk& chunk = *run->entries[e].chunk;
            bytes.insert(bytes.end(), chunk.data(), chunk.data() + chunk.size());
        }
    return bytes;
}

void SnapshotChunks::Unpack() const
{
    // Each chunk is a header that the packed bytes give the bytes of when they are first read,
    // so that a step which takes the chunks over unread expands none. Should that fail, the
    // snapshot is left without chunks.
    std::unique_ptr<PackedChunks> packed = std::move(m_packed);
    const size_t count = m_count;
    m_count = 0;
    m_runs.clear();
    if (packed->Count() != count)
        throw CArchiveException(CArchiveException::genericException);
    m_runs = PackedChunkSource::MakeRuns(std::move(packed));
    m_count = count;
}

std::vector<SnapshotRunRef> SnapshotChunks::MakeRuns(const std::vector<WrittenEntry>& entries,
                                                     const SnapshotChunks* neighbour)
{
    const size_t count = entries.size();
    std::vector<SnapshotRunRef> runs;
    runs.reserve((count + SnapshotRun::kLength - 1) / SnapshotRun::kLength);
    for (size_t begin = 0; begin < count; begin += SnapshotRun::kLength) {
        const size_t end = std::min(count, begin + SnapshotRun::kLength);
        const size_t r = begin / SnapshotRun::kLength;
        const auto first = entries.begin() + ptrdiff_t(begin), last = entries.begin() + ptrdiff_t(end);
        if (neighbour && r < neighbour->m_runs.size()) {
            const SnapshotRun& run = *neighbour->m_runs[r];
            if (run.count == end - begin &&
                std::equal(first, last, run.entries.begin(), [](const WrittenEntry& a, const SnapshotRun::Entry& b) {
                    return a.chunk == b.chunk.get() && a.objects == b.objects && a.shapes == b.shapes;
                })) {
                runs.push_back(neighbour->m_runs[r]);
                continue;
            }
        }
        SnapshotRunRef run(new SnapshotRun);
        run->count = uint32_t(end - begin);
        for (size_t k = 0; k < run->count; ++k) {
            const WrittenEntry& e = entries[begin + k];
            run->entries[k] = SnapshotRun::Entry{SnapshotChunkRef::Share(e.chunk), e.objects, e.shapes, e.size};
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

uint64_t SnapshotChunks::Assemble(WrittenChunks written, const SnapshotChunks* neighbour)
{
    if (written.packed) {
        m_count = written.packed->Count();
        m_runs.clear();
        m_packed = std::move(written.packed);
        return written.length;
    }
    // The neighbour's chunks are compared in place.
    if (neighbour && neighbour->m_packed)
        neighbour->Unpack();
    m_packed.reset();
    std::vector<WrittenEntry>& entries = written.entries;
    const size_t count = entries.size();
    const size_t known = neighbour ? neighbour->Count() : 0;
    uint64_t newBytes = 0;
    // The neighbour's chunk with these bytes, looked for by content. The first few are looked for
    // by a pass over the neighbour's chunks, which hashes only those of the same size; past that,
    // through an index by hash made once, which costs more than a pass. A chunk of a packed snapshot
    // not yet expanded is not looked in: it would be expanded for it, and the step's records taken
    // from it unwritten are found by their state already.
    std::unordered_multimap<size_t, const SnapshotChunkRef*> byHash;
    bool indexed = false;
    size_t passes = 0;
    auto findByContent = [&](const BYTE* p, size_t n, size_t hash) -> const SnapshotChunkRef* {
        if (passes < kPassesBeforeIndex) {
            ++passes;
            for (const SnapshotRunRef& run : neighbour->m_runs)
                for (size_t e = 0; e < run->count; ++e) {
                    const SnapshotChunkRef& chunk = run->entries[e].chunk;
                    if (chunk->size() == n && !chunk->IsPending() && chunk->Hash() == hash && chunk->Holds(p, n))
                        return &chunk;
                }
            return nullptr;
        }
        if (!indexed) {
            indexed = true;
            byHash.reserve(known);
            for (size_t k = 0; k < known; ++k)
                if (!neighbour->Chunk(k)->IsPending())
                    byHash.emplace(neighbour->Chunk(k)->Hash(), &neighbour->Chunk(k));
        }
        const auto range = byHash.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if ((*it->second)->Holds(p, n))
                return it->second;
        return nullptr;
    };
    for (auto& [i, chunk] : written.fresh) {
        const BYTE* p = chunk->data();
        const size_t n = chunk->size();
        const SnapshotChunkRef* found = nullptr;
        // After chunks added or taken out, the others are in their places counted from the end.
        if (known != count && count - i <= known && neighbour->Chunk(known - (count - i))->Holds(p, n))
            found = &neighbour->Chunk(known - (count - i));
        // A chunk is hashed when it is looked for, or looked in: those of a snapshot that shares
        // with none wait until then.
        if (!found && known)
            found = findByContent(p, n, chunk->Hash());
        if (found) {
            entries[i].chunk = found->get();
            continue;
        }
        newBytes += n;
    }
    // The runs, each the neighbour's in its place where it holds the same.
    m_count = count;
    m_runs = MakeRuns(entries, neighbour);
    return newBytes;
}
