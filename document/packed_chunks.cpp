#include "document/packed_chunks.h"

#include "platform/afx/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// Equal bytes fewer than this between two differing ones are kept with them: a new pair of run
// lengths would cost as much.
constexpr size_t kShortestSame = 3;

// How many bytes from from on are the same in a and b, up to n.
size_t SameRun(const BYTE* a, const BYTE* b, size_t from, size_t n)
{
    size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return i + size_t(std::countr_zero(x ^ y) / 8) - from;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i - from;
}

// The eight-byte words (and the bytes of the tail) in which a and b differ, as a cheap measure of
// how far apart they are.
size_t DifferingWords(const BYTE* a, const BYTE* b, size_t n)
{
    size_t count = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        count += x != y;
    }
    for (; i < n; ++i)
        count += a[i] != b[i];
    return count;
}

void PutNumber(std::vector<BYTE>& out, size_t value)
{
    while (value >= 0x80) {
        out.push_back(BYTE(value | 0x80));
        value >>= 7;
    }
    out.push_back(BYTE(value));
}

// A number of up to 32 bits, seven bits a byte, low first; false where the bytes end first or it
// is longer.
bool TakeNumber(const BYTE*& p, const BYTE* end, size_t& value)
{
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end)
            return false;
        const BYTE b = *p++;
        value |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

[[noreturn]] void Damaged()
{
    throw CArchiveException(CArchiveException::genericException);
}

} // namespace

BYTE* PackedChunks::Room(size_t count)
{
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < count) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlock, count));
    }
    std::vector<BYTE>& block = m_blocks.back();
    const size_t at = block.size();
    block.resize(at + count);
    return block.data() + at;
}

void PackedChunks::Add(const BYTE* data, size_t size, DWORD objects, DWORD shapes)
{
    if (size > UINT32_MAX || m_entries.size() >= UINT32_MAX)
        throw std::length_error("snapshot chunk");
    Kept kept;
    kept.entry = {uint32_t(size), objects, shapes};
    // The closest recent chunk of the same size, where a difference from it is worth keeping.
    const Candidate* best = nullptr;
    size_t bestWords = 0;
    if (size <= kLongest)
        for (const Candidate& c : m_candidates)
            if (c.used && c.bytes.size() == size) {
                const size_t words = DifferingWords(data, c.bytes.data(), size);
                if (!best || words < bestWords) {
                    best = &c;
                    bestWords = words;
                }
            }
    bool based = false;
    if (best && bestWords * 8 < size / 2) {
        // Pairs of run lengths, the same bytes then the differing ones, with the differing bytes.
        const BYTE* base = best->bytes.data();
        m_difference.clear();
        for (size_t pos = 0; pos < size && m_difference.size() < size;) {
            const size_t start = pos + SameRun(data, base, pos, size);
            size_t end = start;
            while (end < size) {
                if (data[end] != base[end]) {
                    ++end;
                    continue;
                }
                const size_t same = SameRun(data, base, end, size);
                if (same >= kShortestSame || end + same == size)
                    break;
                end += same;
            }
            PutNumber(m_difference, start - pos);
            PutNumber(m_difference, end - start);
            m_difference.insert(m_difference.end(), data + start, data + end);
            pos = end;
        }
        based = m_difference.size() < size;
    }
    if (based) {
        kept.base = uint32_t(best->index + 1);
        kept.length = uint32_t(m_difference.size());
    } else {
        kept.length = uint32_t(size);
    }
    BYTE* to = Room(kept.length);
    if (kept.length)
        std::memcpy(to, based ? m_difference.data() : data, kept.length);
    kept.block = uint32_t(m_blocks.size() - 1);
    kept.offset = uint32_t(to - m_blocks.back().data());
    m_entries.push_back(kept);
    m_length += size;
    if (size <= kLongest) {
        Candidate& c = m_candidates[m_nextCandidate];
        m_nextCandidate = (m_nextCandidate + 1) % kCandidates;
        c.index = m_entries.size() - 1;
        c.bytes.assign(data, data + size);
        c.used = true;
    }
}

void PackedChunks::Finish()
{
    if (!m_blocks.empty())
        m_blocks.back().shrink_to_fit();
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
    const BYTE* p = m_blocks[kept.block].data() + kept.offset;
    const BYTE* const end = p + kept.length;
    if (!kept.base) {
        if (kept.length != size)
            Damaged();
        if (size)
            std::memcpy(out, p, size);
        return;
    }
    if (!base || kept.base - 1 >= i)
        Damaged();
    std::memcpy(out, base, size);
    for (size_t pos = 0; pos < size;) {
        size_t same = 0, differing = 0;
        if (!TakeNumber(p, end, same) || !TakeNumber(p, end, differing) || same + differing == 0 || same > size - pos ||
            differing > size - pos - same || differing > size_t(end - p))
            Damaged();
        pos += same;
        std::memcpy(out + pos, p, differing);
        p += differing;
        pos += differing;
    }
    if (p != end)
        Damaged();
}

void PackedChunks::ReleaseBefore(size_t i)
{
    if (i >= Count())
        return;
    for (size_t b = 0; b < m_entries[i].block; ++b)
        std::vector<BYTE>().swap(m_blocks[b]);
}

uint64_t PackedChunks::KeptSize() const
{
    uint64_t size = m_entries.capacity() * sizeof(Kept);
    for (const std::vector<BYTE>& block : m_blocks)
        size += block.capacity();
    return size;
}
