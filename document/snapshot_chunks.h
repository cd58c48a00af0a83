#pragma once
// An undo snapshot kept in chunks: the archive's bytes cut where the document says its parts end
// (each top-level shape's record). A chunk whose bytes the step below holds already is shared
// with it, so that a step costs the memory of what it changed; read back in order, the chunks give
// the whole archive byte for byte. A snapshot that shares with no other (a drawing's base step)
// is kept packed instead (document/packed_chunks.h); once a step takes its chunks, each is
// expanded from the packed bytes only when its bytes are first read.
// Here are the chunks and their runs, the layout of the cuts, the comparing writer that makes the
// chunks and the file that reads them back.

#include "document/packed_chunks.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/base/win_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Told by the document, as it writes a snapshot, where the snapshot may be cut: after a part that
// an edit may change on its own. The archive's bytes up to there end a chunk; its count of
// classes and objects and of shapes written says in what state the next chunk is read. The shapes
// are the objects whose reading numbers a new object each (CArchive::CountStoredKind).
class SnapshotCutter {
public:
    virtual ~SnapshotCutter() = default;
    virtual void Cut(CArchive& ar) = 0;
    // Told before the parts are written how many chunks the snapshot will have, so that what keeps
    // them can be made for all at once.
    virtual void Expect(size_t chunks) { (void)chunks; }
    // Whether Reuse may take parts over; where not, every part is written.
    virtual bool MayReuse() const { return false; }
    // Told before a part is written, with the hash of the state it is written from (0 where there is
    // none to trust). TRUE when the part's chunk was taken from the step below instead, and counted
    // in the archive as written: the caller then writes nothing and cuts as after writing it. A
    // cutter that takes nothing answers FALSE. The objects of a part taken so are not known to the
    // archive: a document hands a hash only for a part none of whose objects another part writes
    // (or refers to).
    virtual bool Reuse(CArchive& ar, uint64_t stateHash)
    {
        (void)ar;
        (void)stateHash;
        return false;
    }
};

// Where a drawing's snapshot is cut: the shape list's count first, then each top-level shape's
// record in list order, then the page record with whatever the snapshot keeps after it, a chunk
// each. A snapshot of n shapes is n + 2 chunks. The document writes through this type and both
// readers of single records find them through it.
class UndoSnapshotLayout {
public:
    explicit UndoSnapshotLayout(size_t shapes) : m_shapes(shapes) {}
    // The layout of a snapshot of chunks chunks; none below two, as a snapshot written uncut is
    // one chunk.
    static std::optional<UndoSnapshotLayout> OfChunks(size_t chunks)
    {
        if (chunks < 2)
            return std::nullopt;
        return UndoSnapshotLayout(chunks - 2);
    }

    size_t Shapes() const { return m_shapes; }
    size_t Chunks() const { return m_shapes + 2; }
    // The chunk of the record of top-level shape i (below Shapes()).
    size_t ShapeChunk(size_t i) const { return i + 1; }
    size_t PageChunk() const { return m_shapes + 1; }

    // Writes the count, each shape's record by writeShape (called with 0 to count - 1 in order)
    // and the rest by writeRest, telling the cutter, where there is one, where each chunk ends.
    static void Write(CArchive& ar, SnapshotCutter* cutter, DWORD count, const std::function<void(size_t)>& writeShape,
                      const std::function<void()>& writeRest);

private:
    size_t m_shapes;
};

// A counted reference to a block that the undo stack's steps share: T keeps the count of its
// holders (m_refs, 1 when made) in the block itself, and T::Free frees the block when the last
// holder lets go. The undo stack is used from one thread only.
template <class T> class SharedRef {
public:
    SharedRef() = default;
    // Takes over a block just made, whose count is 1.
    explicit SharedRef(T* made) : m_block(made) {}
    // One more holder of a block that others hold.
    static SharedRef Share(T* held)
    {
        if (held)
            ++held->m_refs;
        return SharedRef(held);
    }
    SharedRef(const SharedRef& other) : m_block(other.m_block)
    {
        if (m_block)
            ++m_block->m_refs;
    }
    SharedRef(SharedRef&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    SharedRef& operator=(SharedRef other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~SharedRef()
    {
        if (m_block && --m_block->m_refs == 0)
            T::Free(m_block);
    }

    // A block is changed only by the step that makes it, before any other holds it.
    T* get() const { return m_block; }
    T* operator->() const { return m_block; }
    T& operator*() const { return *m_block; }
    explicit operator bool() const { return m_block != nullptr; }
    bool operator==(const SharedRef& other) const { return m_block == other.m_block; }
    bool operator!=(const SharedRef& other) const { return m_block != other.m_block; }

private:
    T* m_block = nullptr;
};

class SnapshotChunkSlab;
class PackedChunkSource;

// A run of snapshot bytes, shared by every step whose snapshot holds the same bytes. The bytes
// follow the header in the same heap block, so that a chunk costs one block of its own size and
// a little more; or, where many chunks are made at once, in a slab that holds them side by side,
// freed when the last of them goes. A chunk of a packed snapshot is a header in a slab until its
// bytes are first read: they are expanded then into a block of their own, and kept.
class SnapshotChunk {
public:
    // A new chunk holding a copy of the bytes, its hash 0.
    static SharedRef<SnapshotChunk> Make(const BYTE* data, size_t size);
    // A new chunk of size bytes that the slab's source gives when first read, the next header in
    // the slab, which has room for it (PendingSlabBytes).
    static SharedRef<SnapshotChunk> MakePending(size_t size, SnapshotChunkSlab& slab);
    // The bytes a chunk not yet expanded takes in a slab: its header, aligned.
    static size_t PendingSlabBytes();

    // The bytes, expanded first where they are not yet: that may throw, as reading a damaged
    // snapshot does, or for want of memory.
    const BYTE* data() const { return m_bytes ? m_bytes : Expand(); }
    size_t size() const { return m_size; }
    // Whether the bytes are still to be expanded.
    bool IsPending() const { return m_bytes == nullptr; }
    // Whether the chunk holds exactly these bytes.
    bool Holds(const BYTE* bytes, size_t count) const;

    // The hash of the bytes, taken at the first call and kept.
    size_t Hash() const;

    // The kept hash of the bytes, or 0 until one is taken: a look-up by content takes it. It
    // changes in const use, keeping what the chunk holds the same.
    mutable size_t hash = 0;

private:
    friend class SharedRef<SnapshotChunk>;
    friend class PackedChunkSource;
    SnapshotChunk(uint32_t size, SnapshotChunkSlab* slab, BYTE* bytes) : m_slab(slab), m_bytes(bytes), m_size(size) {}
    static void Free(SnapshotChunk* chunk);
    BYTE* After() const { return reinterpret_cast<BYTE*>(const_cast<SnapshotChunk*>(this) + 1); }
    // Whether the chunk came from a packed snapshot (its bytes, once expanded, lie elsewhere).
    bool FromSource() const { return m_bytes != After(); }
    const BYTE* Expand() const;

    // The slab that holds the chunk, or none where it is a heap block of its own.
    SnapshotChunkSlab* m_slab;
    // The bytes: after the header, or a block of their own once expanded; none until then.
    mutable BYTE* m_bytes;
    uint32_t m_size;
    uint32_t m_refs = 1;
};

using SnapshotChunkRef = SharedRef<SnapshotChunk>;

// Pages of their own that hold many chunks one after another, so that making them costs one
// allocation rather than one each and their pages are made at once; it counts its chunks and the one filling it, and is
// freed when the last lets go. Its chunks' bytes are not reused before then.
class SnapshotChunkSlab {
public:
    // A slab with room for capacity bytes of chunks (SnapshotChunk::SlabBytes each), held by the
    // one that fills it until it calls Release.
    static SnapshotChunkSlab* Make(size_t capacity);
    // Room for bytes more, or null where there is not enough; counts the chunk placed there.
    void* Place(size_t bytes);
    // Where the first chunk placed lies.
    const BYTE* Begin() const { return reinterpret_cast<const BYTE*>(this + 1); }
    // The packed chunks that a slab of chunks still to be expanded holds the headers of, or none.
    void SetSource(PackedChunkSource* source) { m_source = source; }
    PackedChunkSource* Source() const { return m_source; }
    // Lets go of one chunk's hold, or the filler's.
    void Release();

private:
    SnapshotChunkSlab(size_t capacity, size_t mapped) : m_capacity(capacity), m_mapped(mapped) {}
    BYTE* Start() { return reinterpret_cast<BYTE*>(this + 1); }

    size_t m_capacity;
    // The pages the slab takes, itself included.
    size_t m_mapped;
    size_t m_used = 0;
    size_t m_holders = 1;
    PackedChunkSource* m_source = nullptr;
};

// A run of a snapshot's consecutive chunks, with the archive's classes and objects before each and
// the shapes each numbers; shared by every step whose snapshot holds the same chunks in the same
// places, so that a step that changed one chunk costs one run beside the chunks it made.
struct SnapshotRun {
    static constexpr size_t kLength = 64;
    struct Entry {
        SnapshotChunkRef chunk;
        DWORD objects = 0;
        DWORD shapes = 0;
        // The chunk's size, kept here so that a step taking the chunk over need not read it.
        uint32_t size = 0;
        bool operator==(const Entry& other) const
        {
            return chunk == other.chunk && objects == other.objects && shapes == other.shapes;
        }
    };
    // The first count entries are the run's.
    std::array<Entry, kLength> entries;
    uint32_t count = 0;

private:
    friend class SharedRef<SnapshotRun>;
    static void Free(SnapshotRun* run) { delete run; }
    uint32_t m_refs = 1;
};
using SnapshotRunRef = SharedRef<SnapshotRun>;

// The classes an archive wrote, with their indices in index order.
using SnapshotClasses = std::vector<std::pair<DWORD, const CRuntimeClass*>>;

// What a stack keeps from one snapshot to the next: the buffer that holds the bytes written since
// the last cut, so that writing touches no new memory, and the archive's maps at the end of the
// last snapshot.
struct SnapshotScratch {
    std::vector<BYTE> bytes;
    size_t objects = 0;
    // Of those, the objects the archive wrote itself where it took records unwritten, for the size
    // of its table of them next time; 0 after a write that took none.
    size_t storedObjects = 0;
    DWORD shapes = 0;
    SnapshotClasses classes;
    // The state hash each chunk of one step's snapshot was written from (0: none known), and the
    // serial number of that step (0: none). The document's parts whose hashes still agree can be
    // taken from that step unwritten.
    std::vector<uint64_t> hashes;
    uint64_t hashesOf = 0;
};

// A snapshot's chunks as its cuts give them, with the archive's classes and objects before each
// and the shapes each numbers. A chunk is shared with the reference's chunk in its place where the
// bytes agree; the others are fresh, made by the writer, their hash not yet set. A packed
// snapshot's chunks are all in packed instead.
// A written chunk in its place, with the archive's classes and objects before it and the shapes it
// numbers. It does not hold its chunk: the written chunks, the reference or the reusable snapshot
// that it came from do, until the chunks are assembled into a snapshot, so that taking a chunk
// over from the step below costs no count of holders until it goes into a run of its own.
struct WrittenEntry {
    SnapshotChunk* chunk = nullptr;
    DWORD objects = 0;
    DWORD shapes = 0;
    uint32_t size = 0;
};

// The packed bytes of a snapshot whose chunks wait to be expanded, and where the slab of their
// headers starts (chunk i is its i-th header), so that a chunk expanded starts from its base's
// bytes where that chunk has them already. Freed when
// the last of its chunks goes; its packed bytes go as soon as none is left to expand.
class PackedChunkSource {
public:
    // Takes the packed chunks over and makes a chunk of each, in runs of SnapshotRun::kLength.
    static std::vector<SnapshotRunRef> MakeRuns(std::unique_ptr<PackedChunks> packed);

private:
    friend class SnapshotChunk;
    explicit PackedChunkSource(std::unique_ptr<PackedChunks> packed);
    // Expands chunk index into a new block of its size, from the nearest chunk before it on its
    // chain of bases that has its bytes, or from the one kept whole.
    BYTE* Expand(size_t index) const;
    // Told by a chunk that its bytes were expanded, or that it goes.
    void Expanded();
    void Forget(bool wasPending);
    // A chunk's index, and the chunk of an index: the slab's headers in order. A chunk that went
    // keeps its header there, without bytes.
    size_t IndexOf(const SnapshotChunk* chunk) const;
    const SnapshotChunk& ChunkAt(size_t index) const;

    std::unique_ptr<PackedChunks> m_packed;
    const BYTE* m_first = nullptr;
    size_t m_pending = 0;
    size_t m_holders = 0;
};

struct WrittenChunks {
    std::vector<WrittenEntry> entries;
    // The chunks the writer made.
    std::vector<SnapshotChunkRef> made;
    // For each chunk, the state hash its part was written from (SnapshotCutter::Reuse), or 0.
    std::vector<uint64_t> hashes;
    std::vector<std::pair<size_t, SnapshotChunk*>> fresh;
    // The chunks whose writing wrote a back reference to an object, in order: a record without one
    // reads the same wherever the archive's numbering stands before it.
    std::vector<size_t> referring;
    std::unique_ptr<PackedChunks> packed;
    uint64_t length = 0;
    // How many chunks were taken from the step below unwritten.
    size_t reused = 0;
};

class SnapshotChunks;

// What a snapshot may take from the step below instead of writing it again: that step's chunks,
// the classes its archive numbered, the chunks whose writing referred to an earlier object, and
// for each chunk the state hash its part was written from (0: none). A part whose state hash is
// that of a chunk in its place (or a few places off, where parts before it were taken out, added
// or moved), written where the archive knows the same classes under the same indices as there,
// writes the chunk's bytes: the chunk is taken as it is. A chunk that brings a class must also
// start where the count of objects stood there; records that refer to an object are always
// written.
struct ReusableChunks {
    const SnapshotChunks* chunks = nullptr;
    const SnapshotClasses* classes = nullptr;
    const std::vector<size_t>* referring = nullptr;
    const std::vector<uint64_t>* hashes = nullptr;
};

// A test mode: every snapshot written with chunks taken unwritten is written whole as well, and
// the two compared; a difference is handed to the check, described. None set: no check.
using ChunkReuseCheck = std::function<void(const std::string& difference)>;
void SetChunkReuseCheck(ChunkReuseCheck check);

class SnapshotChunks;

// Writes a snapshot through write, which is handed the archive and the cutter, in chunks that
// share the reference's in their places, and keeps the archive's maps at the end in the scratch.
// Without a reference, pack packs the chunks as they are cut, so that their bytes are never held
// whole.
// With reusable chunks, a part whose state did not change is taken from them unwritten.
WrittenChunks WriteChunks(const std::function<void(CArchive&, SnapshotCutter&)>& write, SnapshotScratch& scratch,
                          const SnapshotChunks* reference, bool pack = false, const ReusableChunks* reusable = nullptr);

// One snapshot's chunks, in runs of SnapshotRun::kLength, the last one shorter; or packed, until
// the first call that reads a chunk or its entry makes them chunks and runs for good (each chunk
// expanded from the packed bytes when its own bytes are first read).
class SnapshotChunks {
public:
    size_t Count() const { return m_count; }
    // Chunk i (below the count) with the archive's classes and objects before it and the objects
    // reading it numbers, as its writing counted them.
    const SnapshotRun::Entry& Entry(size_t i) const
    {
        if (m_packed)
            Unpack();
        return m_runs[i / SnapshotRun::kLength]->entries[i % SnapshotRun::kLength];
    }
    const SnapshotChunkRef& Chunk(size_t i) const { return Entry(i).chunk; }
    // The chunks in order.
    std::vector<SnapshotChunkRef> All() const;
    // The bytes of all chunks in order, length of them; packed chunks stay packed.
    std::vector<BYTE> Bytes(uint64_t length) const;
    // Whether the chunks are packed, and the bytes that then hold them.
    bool IsPacked() const { return m_packed != nullptr; }
    uint64_t PackedSize() const { return m_packed ? m_packed->KeptSize() : 0; }

    // Takes the written chunks as these, sharing with the neighbour each fresh chunk whose bytes it
    // holds anywhere and each run it holds in the same place; answers the bytes of the chunks that
    // stay fresh (all of a packed snapshot's).
    uint64_t Assemble(WrittenChunks written, const SnapshotChunks* neighbour);

private:
    // Makes the packed chunks chunks and runs. Where that fails (the memory runs out, or the packed
    // bytes do not give every chunk) it throws, and the snapshot is left with no chunks: every
    // later read of it fails as a read of a damaged snapshot does. A chunk whose packed bytes
    // prove damaged throws when its bytes are read.
    void Unpack() const;
    // The entries in runs, each the neighbour's run in its place where it holds the same.
    static std::vector<SnapshotRunRef> MakeRuns(const std::vector<WrittenEntry>& entries,
                                                const SnapshotChunks* neighbour);

    // These change in a const call only where the packed chunks are made chunks, which keeps what
    // the chunks read the same.
    mutable std::vector<SnapshotRunRef> m_runs;
    mutable std::unique_ptr<PackedChunks> m_packed;
    mutable size_t m_count = 0;
};

// A loading file over chunks, read as one run of bytes, length of them.
class ChunkFile : public CFile {
public:
    ChunkFile(const std::vector<SnapshotChunkRef>& chunks, uint64_t length) : m_chunks(chunks), m_length(length) {}
    UINT Read(void* buffer, UINT count) override;
    void Write(const void*, UINT) override;
    uint64_t Seek(int64_t offset, UINT from) override;
    uint64_t GetLength() const override { return m_length; }
    uint64_t GetPosition() const override { return m_position; }
    void SetLength(uint64_t) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    const std::vector<SnapshotChunkRef>& m_chunks;
    uint64_t m_length;
    uint64_t m_position = 0;
    size_t m_chunk = 0;
    size_t m_offset = 0;
};
