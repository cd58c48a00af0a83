#pragma once
// A run of bytes kept deflated in memory (zlib's raw deflate at a fast level): written in pieces,
// in order, by a Deflater and read back in order by an Inflater. The deflated bytes lie in blocks
// of kBlock, so that a long run never needs one large allocation, and an inflater that owns them
// frees each block as soon as it has read it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vistrel {

class DeflatedBytes {
public:
    static constexpr size_t kBlock = size_t(64) << 10;

    // The deflated bytes held, and how many bytes they inflate to.
    uint64_t Size() const;
    uint64_t InflatedSize() const { return m_inflated; }

private:
    friend class Deflater;
    friend class Inflater;
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
    };
    std::vector<Block> m_blocks;
    uint64_t m_inflated = 0;
};

class Deflater {
public:
    // Throws std::bad_alloc when zlib cannot start.
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Write(const void* data, size_t size);
    // Ends the run and hands its bytes over; nothing may be written after.
    DeflatedBytes Finish();

    struct State;

private:
    void Run(int flush);
    std::unique_ptr<State> m_state;
    DeflatedBytes m_out;
};

class Inflater {
public:
    // Reads the bytes where they are; they must outlive the inflater.
    explicit Inflater(const DeflatedBytes& bytes);
    // Takes the bytes over and frees each block once it has been read.
    explicit Inflater(DeflatedBytes&& bytes);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills out with the next size bytes; false when the run ends first or is damaged (out then
    // holds an unknown part of them).
    bool Read(void* out, size_t size);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace vistrel
