#pragma once
// A snapshot's chunks kept small: the form of a step that shares its chunks with no other (a
// drawing's base step). The records of a drawing's shapes are mostly the same bytes in the same
// places, fixed by the archive format, so each chunk is kept as the bytes where it differs from a
// chunk of the same size a little before it (the closest of the last kCompared of its size among
// the last kCandidates), or whole where that is no shorter. Chunks are added in order; a chunk is expanded from the one
// it differs from, and that from its own, back to one kept whole: no chain of them is longer than kDeepest.

#include "platform/base/releasable_allocator.h"
#include "platform/base/win_types.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PackedChunks {
public:
    // The recent chunks a new one may be told as the difference from, and how many of those of its
    // size it is compared with, the latest first. A drawing repeats its kinds of shape in groups:
    // the record like a shape's is often a group's length back, past records of other sizes.
    static constexpr size_t kCandidates = 32;
    static constexpr size_t kCompared = 4;
    // Chunks longer than this are kept whole and never serve as a base: the records that repeat are
    // short, and a long one is not copied aside.
    static constexpr size_t kLongest = size_t(64) << 10;
    // The most chunks told as differences one from the next: a chunk read on its own is expanded
    // from at most this many.
    static constexpr uint32_t kDeepest = 64;
    // Where the kept bytes lie: in blocks of at least this, so that they grow without copying. A
    // block has pages of its own, which go back to the system as soon as the chunks are freed.
    static constexpr size_t kBlock = vistrel::kMappedBlockBytes;

    struct Entry {
        uint32_t size = 0;
        DWORD objects = 0;
        DWORD shapes = 0;
    };

    // Room for the entries of count chunks in all.
    void Reserve(size_t count) { m_entries.reserve(count); }
    // Adds the next chunk, with what its entry holds beside its bytes.
    void Add(const BYTE* data, size_t size, DWORD objects, DWORD shapes);
    // Ends the adding: the last block and the entries are cut to their size and the copies kept
    // for comparing go.
    void Finish();

    size_t Count() const { return m_entries.size(); }
    const Entry& EntryOf(size_t i) const { return m_entries[i].entry; }
    // The chunk that chunk i is told as the difference from, below i; Count() where it is whole.
    size_t BaseOf(size_t i) const;
    // Writes chunk i's bytes (EntryOf(i).size of them) to out, given its base's bytes (none where
    // it has no base). Throws the archive's exception where the kept bytes do not give them.
    void Expand(size_t i, const BYTE* base, BYTE* out) const;
    // Changes out, which holds the bytes of chunk i's base, into chunk i's; the same exception.
    void ApplyDifference(size_t i, BYTE* out) const;
    // The bytes of all chunks in order, and the bytes kept to give them.
    uint64_t Length() const { return m_length; }
    uint64_t KeptSize() const;

private:
    struct Kept {
        Entry entry;
        // One more than the base's index, 0 for none.
        uint32_t base = 0;
        uint32_t block = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        // How many bases lie behind it: 0 for one kept whole.
        uint32_t depth = 0;
    };
    // A recent chunk's bytes, copied aside while adding.
    struct Candidate {
        size_t index = 0;
        uint32_t depth = 0;
        std::vector<BYTE> bytes;
        bool used = false;
    };

    // Room for count more bytes at the end of the last block.
    BYTE* Room(size_t count);

    std::vector<Kept> m_entries;
    // A run of kept bytes, on pages of its own from kBlock bytes on, so that freeing it gives them
    // back to the system.
    class Block {
    public:
        Block() = default;
        explicit Block(size_t capacity);
        Block(Block&& other) noexcept;
        Block& operator=(Block&& other) noexcept;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();
        const BYTE* data() const { return m_data; }
        size_t size() const { return m_size; }
        size_t capacity() const { return m_capacity; }
        // Room for count more bytes at the end; count is at most what the capacity leaves.
        BYTE* Append(size_t count);
        // The block cut to its bytes.
        void ShrinkToFit();

    private:
        BYTE* m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };
    std::vector<Block> m_blocks;
    uint64_t m_length = 0;
    std::array<Candidate, kCandidates> m_candidates;
    size_t m_nextCandidate = 0;
    // Room for the difference of the chunk being added, before it is kept; it only grows.
    std::vector<BYTE> m_difference;
};

// Packs chunks on a thread of its own while the next ones are written, in the order they come, into
// the same chunks PackedChunks::Add makes. The chunks are copied into batches of about kBatch bytes,
// a few of which are reused in turn, so that the bytes waiting to be packed stay few; the thread
// starts only once a batch is full, and where there is one processor or no thread to be had, each
// batch is packed as it fills.
class ChunkPacker {
public:
    static constexpr size_t kBatch = size_t(64) << 10;
    static constexpr size_t kBatches = 4;

    explicit ChunkPacker(PackedChunks& packed);
    ChunkPacker(const ChunkPacker&) = delete;
    ChunkPacker& operator=(const ChunkPacker&) = delete;
    // Where Finish was not reached (the write failed), the chunks not yet packed are dropped.
    ~ChunkPacker();

    // Makes room for the entries of count chunks in all, before the thread starts: memory the
    // thread takes stays with its own heap after it ends, where the next allocations of this
    // thread would not find it.
    void Expect(size_t count);
    void Add(const BYTE* data, size_t size, DWORD objects, DWORD shapes);
    // The chunks added so far.
    size_t Count() const { return m_count; }
    // Packs what is left and ends the adding (PackedChunks::Finish); throws what the packing threw.
    void Finish();

private:
    struct Item {
        size_t size = 0;
        DWORD objects = 0;
        DWORD shapes = 0;
    };
    struct Batch {
        std::vector<BYTE> bytes;
        std::vector<Item> items;
    };

    // Packs a batch's chunks and empties it.
    void Pack(Batch& batch);
    // Hands the batch being filled on, and takes an empty one.
    void Hand();
    void Work();
    // Stops the thread, once what it was handed is packed or dropped.
    void Stop(bool drop);

    PackedChunks& m_packed;
    size_t m_count = 0;
    std::unique_ptr<Batch> m_filling;
    bool m_sync = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex: the batches handed on, oldest first, the empty ones, how many batches there
    // are, and whether the adding ended, dropping what is left.
    std::vector<std::unique_ptr<Batch>> m_ready;
    std::vector<std::unique_ptr<Batch>> m_empty;
    size_t m_made = 0;
    bool m_done = false;
    bool m_drop = false;
    std::exception_ptr m_error;
};
