#include "document/packed_chunks.h"

#include "platform/afx/archive.h"
#include "platform/base/processors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A chunk told as a difference is, after its base's bytes, a bit for each eight-byte word (the
// last one shorter) set where the word differs, then for each differing word in order a byte with
// a bit set for each of its bytes that differs, and those bytes. Records of one kind differ mostly
// in a few bytes of some of their numbers.
constexpr size_t kWord = 8;

// The set bits of a byte, from a table: without a population-count instruction in the target's
// baseline, std::popcount is a library call.
constexpr std::array<BYTE, 256> kBitsSet = [] {
    std::array<BYTE, 256> table{};
    for (size_t i = 1; i < table.size(); ++i)
        table[i] = BYTE(table[i / 2] + (i & 1));
    return table;
}();

size_t BitsSet(unsigned byte)
{
    return kBitsSet[byte & 0xFF];
}

size_t Words(size_t size)
{
    return (size + kWord - 1) / kWord;
}

// The word at i of a and b, whole (i + kWord at most size), and their bits that differ.
uint64_t WordDifference(const BYTE* a, const BYTE* b, size_t i)
{
    uint64_t x, y;
    std::memcpy(&x, a + i, kWord);
    std::memcpy(&y, b + i, kWord);
    return x ^ y;
}

// Of the differing bits of a whole word, each byte's lowest bit set where the byte differs.
uint64_t DifferingByteBits(uint64_t z)
{
    z |= z >> 4;
    z |= z >> 2;
    z |= z >> 1;
    return z & 0x0101010101010101ull;
}

// The bits of the bytes in which the word at i differs, bit j for byte j.
BYTE DifferingBytes(const BYTE* a, const BYTE* b, size_t i, size_t size)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (i + kWord <= size)
            return BYTE((DifferingByteBits(WordDifference(a, b, i)) * 0x0102040810204080ull) >> 56);
    }
    BYTE mask = 0;
    const size_t end = std::min(size, i + kWord);
    for (size_t j = i; j < end; ++j)
        if (a[j] != b[j])
            mask |= BYTE(1u << (j - i));
    return mask;
}

bool SameWord(const BYTE* a, const BYTE* b, size_t i, size_t size)
{
    if (i + kWord <= size) {
        uint64_t x, y;
        std::memcpy(&x, a + i, kWord);
        std::memcpy(&y, b + i, kWord);
        return x == y;
    }
    return std::memcmp(a + i, b + i, size - i) == 0;
}

// The words are compared two at a time: for the block of two at i (i + kBlockBytes at most size),
// bit j set where byte i + j differs.
constexpr size_t kBlockBytes = 2 * kWord;

unsigned DifferingBlockBytes(const BYTE* a, const BYTE* b, size_t i)
{
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
#else
    return unsigned(DifferingBytes(a, b, i, i + kBlockBytes)) |
           unsigned(DifferingBytes(a, b, i + kWord, i + kBlockBytes)) << kWord;
#endif
}

// What a word whose differing bytes are the bits of a byte adds to a difference: nothing where
// none differ, else its byte of bits and the bytes themselves.
constexpr std::array<BYTE, 256> kWordCost = [] {
    std::array<BYTE, 256> table{};
    for (size_t i = 1; i < table.size(); ++i)
        table[i] = BYTE(1 + kBitsSet[i]);
    return table;
}();

// The length of data told as a difference from base; once it reaches limit, limit (no shorter
// than what is kept already, the count goes no further).
size_t DifferenceLength(const BYTE* data, const BYTE* base, size_t size, size_t limit)
{
    size_t length = (Words(size) + 7) / 8;
    // Two whole words at a time, then what is left word by word, the last one maybe short.
    const size_t blocks = size / kBlockBytes * kBlockBytes;
    size_t i = 0;
    for (; i < blocks && length < limit; i += kBlockBytes)
        if (const unsigned m = DifferingBlockBytes(data, base, i))
            length += size_t(kWordCost[m & 0xFF]) + kWordCost[m >> kWord];
    for (; i < size && length < limit; i += kWord)
        if (!SameWord(data, base, i, size))
            length += kWordCost[DifferingBytes(data, base, i, size)];
    return std::min(length, limit);
}

[[noreturn]] void Damaged()
{
    throw CArchiveException(CArchiveException::genericException);
}

} // namespace

PackedChunks::Block::Block(size_t capacity)
    : m_data(static_cast<BYTE*>(capacity >= kBlock ? vistrel::MapBlock(capacity) : ::operator new(capacity))),
      m_capacity(capacity)
{
}

PackedChunks::Block::Block(Block&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

PackedChunks::Block& PackedChunks::Block::operator=(Block&& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    return *this;
}

PackedChunks::Block::~Block()
{
    if (!m_data)
        return;
    if (m_capacity >= kBlock)
        vistrel::UnmapBlock(m_data, m_capacity);
    else
        ::operator delete(m_data);
}

BYTE* PackedChunks::Block::Append(size_t count)
{
    BYTE* at = m_data + m_size;
    m_size += count;
    return at;
}

void PackedChunks::Block::ShrinkToFit()
{
    if (m_size == m_capacity)
        return;
    Block cut(m_size);
    if (m_size)
        std::memcpy(cut.m_data, m_data, m_size);
    cut.m_size = m_size;
    *this = std::move(cut);
}

BYTE* PackedChunks::Room(size_t count)
{
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < count)
        m_blocks.emplace_back(std::max(kBlock, count));
    return m_blocks.back().Append(count);
}

void PackedChunks::Add(const BYTE* data, size_t size, DWORD objects, DWORD shapes)
{
    if (size > UINT32_MAX || m_entries.size() >= UINT32_MAX)
        throw std::length_error("snapshot chunk");
    Kept kept;
    kept.entry = {uint32_t(size), objects, shapes};
    // The closest recent chunk of the same size, where the difference from it is shorter.
    const Candidate* best = nullptr;
    size_t bestLength = size;
    if (size <= kLongest)
        for (size_t back = 1, compared = 0; back <= kCandidates && compared < kCompared; ++back) {
            const Candidate& c = m_candidates[(m_nextCandidate + kCandidates - back) % kCandidates];
            if (!c.used || c.bytes.size() != size || c.depth >= kDeepest)
                continue;
            ++compared;
            const size_t length = DifferenceLength(data, c.bytes.data(), size, bestLength);
            if (length < bestLength) {
                best = &c;
                bestLength = length;
            }
        }
    if (best) {
        // Written in place, into room for the longest a difference can be (every byte differing),
        // so that no count of it can write past its end; the length counted is its own. The room
        // is kept from chunk to chunk, and only the bits are cleared.
        const BYTE* base = best->bytes.data();
        const size_t bitBytes = (Words(size) + 7) / 8;
        if (m_difference.size() < bitBytes + Words(size) + size)
            m_difference.resize(bitBytes + Words(size) + size);
        BYTE* const bits = m_difference.data();
        std::memset(bits, 0, bitBytes);
        BYTE* out = bits + bitBytes;
        // A word's differing bytes: its bit, their bits and the bytes.
        auto put = [&](size_t i, unsigned mask) {
            bits[i / kWord / 8] |= BYTE(1u << (i / kWord % 8));
            *out++ = BYTE(mask);
            for (; mask; mask &= mask - 1)
                *out++ = data[i + size_t(std::countr_zero(mask))];
        };
        const size_t blocks = size / kBlockBytes * kBlockBytes;
        size_t i = 0;
        for (; i < blocks; i += kBlockBytes)
            if (const unsigned m = DifferingBlockBytes(data, base, i)) {
                if (m & 0xFF)
                    put(i, m & 0xFF);
                if (m >> kWord)
                    put(i + kWord, m >> kWord);
            }
        for (; i < size; i += kWord)
            if (!SameWord(data, base, i, size))
                put(i, DifferingBytes(data, base, i, size));
        if (out != bits + bestLength)
            throw std::logic_error("snapshot chunk difference");
        kept.base = uint32_t(best->index + 1);
        kept.depth = best->depth + 1;
        kept.length = uint32_t(bestLength);
    } else {
        kept.length = uint32_t(size);
    }
    BYTE* to = Room(kept.length);
    if (kept.length)
        std::memcpy(to, best ? m_difference.data() : data, kept.length);
    kept.block = uint32_t(m_blocks.size() - 1);
    kept.offset = uint32_t(to - m_blocks.back().data());
    m_entries.push_back(kept);
    m_length += size;
    if (size <= kLongest) {
        Candidate& c = m_candidates[m_nextCandidate];
        m_nextCandidate = (m_nextCandidate + 1) % kCandidates;
        c.index = m_entries.size() - 1;
        c.depth = kept.depth;
        c.bytes.assign(data, data + size);
        c.used = true;
    }
}

void PackedChunks::Finish()
{
    if (!m_blocks.empty())
        m_blocks.back().ShrinkToFit();
    m_entries.shrink_to_fit();
    m_candidates = {};
    m_difference = {};
}

size_t PackedChunks::BaseOf(size_t i) const
{
    const uint32_t base = m_entries[i].base;
    return base ? size_t(base - 1) : Count();
}

void PackedChunks::Expand(size_t i, const BYTE* base, BYTE* out) const
{
    const Kept& kept = m_entries[i];
    const size_t size = kept.entry.size;
    if (kept.block >= m_blocks.size() || kept.offset > m_blocks[kept.block].size() ||
        kept.length > m_blocks[kept.block].size() - kept.offset)
        Damaged();
    if (!kept.base) {
        if (kept.length != size)
            Damaged();
        if (size)
            std::memcpy(out, m_blocks[kept.block].data() + kept.offset, size);
        return;
    }
    if (!base || kept.base - 1 >= i)
        Damaged();
    std::memcpy(out, base, size);
    ApplyDifference(i, out);
}

void PackedChunks::ApplyDifference(size_t i, BYTE* out) const
{
    const Kept& kept = m_entries[i];
    const size_t size = kept.entry.size;
    if (!kept.base || kept.base - 1 >= i || kept.block >= m_blocks.size() ||
        kept.offset > m_blocks[kept.block].size() || kept.length > m_blocks[kept.block].size() - kept.offset ||
        m_entries[kept.base - 1].entry.size != size)
        Damaged();
    const BYTE* p = m_blocks[kept.block].data() + kept.offset;
    const BYTE* const end = p + kept.length;
    const size_t words = Words(size), maskBytes = (words + 7) / 8;
    if (kept.length < maskBytes)
        Damaged();
    const BYTE* const wordBits = p;
    p += maskBytes;
    // The set bits in order, eight words at a time: most words of a record are as in its base.
    for (size_t m = 0; m < maskBytes; ++m)
        for (unsigned bits = wordBits[m]; bits; bits &= bits - 1) {
            const size_t w = m * 8 + size_t(std::countr_zero(bits));
            // A bit past the last word, a byte past the chunk's end or a word told as differing in
            // none of its bytes is not what Add writes.
            if (w >= words || p == end || *p == 0)
                Damaged();
            const unsigned mask = *p++;
            // The word's last differing byte lies inside the chunk, and its bytes before the end.
            const size_t at = w * kWord;
            if ((at + kWord > size && at + size_t(std::bit_width(mask)) > size) ||
                (size_t(end - p) < kWord && size_t(end - p) < BitsSet(mask)))
                Damaged();
            for (unsigned bytes = mask; bytes; bytes &= bytes - 1)
                out[at + size_t(std::countr_zero(bytes))] = *p++;
        }
    if (p != end)
        Damaged();
}

uint64_t PackedChunks::KeptSize() const
{
    uint64_t size = m_entries.capacity() * sizeof(Kept);
    for (const Block& block : m_blocks)
        size += block.capacity();
    return size;
}

ChunkPacker::ChunkPacker(PackedChunks& packed) : m_packed(packed), m_filling(std::make_unique<Batch>()), m_made(1)
{
    m_sync = vistrel::UsableProcessors() < 2;
}

ChunkPacker::~ChunkPacker()
{
    if (m_thread.joinable())
        Stop(true);
}

void ChunkPacker::Expect(size_t count)
{
    if (!m_thread.joinable())
        m_packed.Reserve(count);
}

void ChunkPacker::Add(const BYTE* data, size_t size, DWORD objects, DWORD shapes)
{
    if (!m_filling->items.empty() && m_filling->bytes.size() + size > kBatch)
        Hand();
    m_filling->bytes.insert(m_filling->bytes.end(), data, data + size);
    m_filling->items.push_back({size, objects, shapes});
    ++m_count;
}

void ChunkPacker::Pack(Batch& batch)
{
    const BYTE* at = batch.bytes.data();
    for (const Item& item : batch.items) {
        m_packed.Add(at, item.size, item.objects, item.shapes);
        at += item.size;
    }
    batch.bytes.clear();
    batch.items.clear();
    // A batch that grew for one long chunk does not keep its room.
    if (batch.bytes.capacity() > 2 * kBatch)
        std::vector<BYTE>().swap(batch.bytes);
}

void ChunkPacker::Hand()
{
    if (!m_sync && !m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            m_sync = true;
        }
    }
    if (m_sync) {
        Pack(*m_filling);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_error)
        std::rethrow_exception(m_error);
    m_ready.push_back(std::move(m_filling));
    m_changed.notify_all();
    if (m_empty.empty() && m_made < kBatches) {
        ++m_made;
        lock.unlock();
        m_filling = std::make_unique<Batch>();
        return;
    }
    m_changed.wait(lock, [this] { return !m_empty.empty(); });
    m_filling = std::move(m_empty.back());
    m_empty.pop_back();
}

void ChunkPacker::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
        if (m_ready.empty())
            return;
        std::unique_ptr<Batch> batch = std::move(m_ready.front());
        m_ready.erase(m_ready.begin());
        const bool pack = !m_drop && !m_error;
        lock.unlock();
        if (pack) {
            try {
                Pack(*batch);
            } catch (...) {
                lock.lock();
                m_error = std::current_exception();
                lock.unlock();
            }
        }
        batch->bytes.clear();
        batch->items.clear();
        lock.lock();
        m_empty.push_back(std::move(batch));
        m_changed.notify_all();
    }
}

void ChunkPacker::Stop(bool drop)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_drop = drop;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ChunkPacker::Finish()
{
    if (m_thread.joinable()) {
        if (!m_filling->items.empty()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready.push_back(std::move(m_filling));
        }
        Stop(false);
        if (m_error)
            std::rethrow_exception(m_error);
    } else {
        Pack(*m_filling);
    }
    m_packed.Finish();
}
