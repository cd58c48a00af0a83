#include "platform/zip/deflated_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vistrel {

namespace {

// Level 2 of deflate's fast strategy: on archive records, a little smaller and no slower than 1.
constexpr int kLevel = 2;
// Raw deflate, no header or checksum: the bytes never leave the process.
constexpr int kWindowBits = -15;
constexpr int kMemLevel = 8;
// zlib counts in uInt: longer pieces go in slices.
constexpr size_t kMostAtOnce = size_t(1) << 30;

} // namespace

uint64_t DeflatedBytes::Size() const
{
    uint64_t size = 0;
    for (const Block& block : m_blocks)
        size += block.size;
    return size;
}

struct Deflater::State {
    z_stream z{};
};

Deflater::Deflater() : m_state(std::make_unique<State>())
{
    if (deflateInit2(&m_state->z, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
}

Deflater::~Deflater()
{
    deflateEnd(&m_state->z);
}

void Deflater::Run(int flush)
{
    z_stream& z = m_state->z;
    for (;;) {
        if (m_out.m_blocks.empty() || m_out.m_blocks.back().size == DeflatedBytes::kBlock)
            m_out.m_blocks.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[DeflatedBytes::kBlock]), 0});
        DeflatedBytes::Block& block = m_out.m_blocks.back();
        z.next_out = block.bytes.get() + block.size;
        z.avail_out = uInt(DeflatedBytes::kBlock - block.size);
        const int result = deflate(&z, flush);
        block.size = DeflatedBytes::kBlock - z.avail_out;
        if (result == Z_STREAM_END)
            return;
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw std::runtime_error("deflate");
        // Short of the end, done when deflate left room in the block: it has taken all its input
        // and holds back only what it may still match.
        if (z.avail_out != 0 && (flush == Z_NO_FLUSH || result == Z_BUF_ERROR)) {
            if (flush != Z_NO_FLUSH)
                throw std::runtime_error("deflate");
            return;
        }
    }
}

void Deflater::Write(const void* data, size_t size)
{
    z_stream& z = m_state->z;
    const Bytef* in = static_cast<const Bytef*>(data);
    m_out.m_inflated += size;
    while (size) {
        const size_t n = std::min(size, kMostAtOnce);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = uInt(n);
        Run(Z_NO_FLUSH);
        in += n;
        size -= n;
    }
}

DeflatedBytes Deflater::Finish()
{
    z_stream& z = m_state->z;
    z.next_in = nullptr;
    z.avail_in = 0;
    Run(Z_FINISH);
    // The last block is cut to its size.
    DeflatedBytes::Block& last = m_out.m_blocks.back();
    if (last.size < DeflatedBytes::kBlock) {
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[std::max<size_t>(last.size, 1)]);
        std::memcpy(bytes.get(), last.bytes.get(), last.size);
        last.bytes = std::move(bytes);
    }
    return std::move(m_out);
}

struct Inflater::State {
    z_stream z{};
    const DeflatedBytes* bytes = nullptr;
    DeflatedBytes owned;
    bool owns = false;
    size_t next = 0;
    bool ended = false;
};

Inflater::Inflater(const DeflatedBytes& bytes) : m_state(std::make_unique<State>())
{
    m_state->bytes = &bytes;
    if (inflateInit2(&m_state->z, kWindowBits) != Z_OK)
        throw std::bad_alloc();
}

Inflater::Inflater(DeflatedBytes&& bytes) : m_state(std::make_unique<State>())
{
    m_state->owned = std::move(bytes);
    m_state->bytes = &m_state->owned;
    m_state->owns = true;
    if (inflateInit2(&m_state->z, kWindowBits) != Z_OK)
        throw std::bad_alloc();
}

Inflater::~Inflater()
{
    inflateEnd(&m_state->z);
}

bool Inflater::Read(void* out, size_t size)
{
    State& s = *m_state;
    z_stream& z = s.z;
    Bytef* to = static_cast<Bytef*>(out);
    while (size) {
        if (s.ended)
            return false;
        const size_t n = std::min(size, kMostAtOnce);
        z.next_out = to;
        z.avail_out = uInt(n);
        while (z.avail_out) {
            if (z.avail_in == 0 && s.next < s.bytes->m_blocks.size()) {
                // The block read before is done with.
                if (s.owns && s.next > 0)
                    s.owned.m_blocks[s.next - 1].bytes.reset();
                const DeflatedBytes::Block& block = s.bytes->m_blocks[s.next++];
                z.next_in = block.bytes.get();
                z.avail_in = uInt(block.size);
            }
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                s.ended = true;
                if (z.avail_out)
                    return false;
                break;
            }
            // Z_BUF_ERROR: no input left and no progress made.
            if (result != Z_OK)
                return false;
        }
        to += n;
        size -= n;
    }
    return true;
}

} // namespace vistrel
