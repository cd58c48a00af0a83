#pragma once
// A fast 64-bit hash of bytes, for telling whether an object's state has changed between two
// moments: equal inputs give equal values, and any one changed word of an input of the same length
// always gives another value (each step below is one-to-one in the word and in the running state).
// Not for hash tables across processes nor against chosen inputs: nothing here is keyed.
//
// Bytes are taken eight at a time into four independent lanes, so that the multiplies of four words
// overlap and an object's memory is hashed about as fast as it is fetched; a tail of fewer than eight
// bytes is one more word that carries its length.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vistrel {

class StateHasher {
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        m_size += size;
        while (size >= 32) {
            m_lane0 = Mix0(m_lane0 ^ Load(p));
            m_lane1 = Mix1(m_lane1 ^ Load(p + 8));
            m_lane2 = Mix0(m_lane2 ^ Load(p + 16));
            m_lane3 = Mix1(m_lane3 ^ Load(p + 24));
            p += 32;
            size -= 32;
        }
        while (size >= 16) {
            m_lane0 = Mix0(m_lane0 ^ Load(p));
            m_lane1 = Mix1(m_lane1 ^ Load(p + 8));
            p += 16;
            size -= 16;
        }
        if (size >= 8) {
            m_lane0 = Mix0(m_lane0 ^ Load(p));
            p += 8;
            size -= 8;
        }
        if (size > 0) {
            // The tail's bytes in the low bytes and its length in the top one, so that a tail of
            // zero bytes is not taken for a shorter one.
            uint64_t tail = 0;
            std::memcpy(&tail, p, size);
            m_lane1 = Mix1(m_lane1 ^ tail ^ (uint64_t(size) << 56));
        }
    }

    void Word(uint64_t word)
    {
        m_size += 8;
        m_lane0 = Mix0(m_lane0 ^ word);
    }

    // A plain value by its bytes (padding bytes included, so a value with padding is best hashed
    // by its fields).
    template <class T> void Pod(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a plain value");
        Bytes(&value, sizeof value);
    }

    // The hash of everything given so far; more may be given after.
    uint64_t Value() const
    {
        uint64_t h = Finish(m_lane0 ^ (m_size * kMul1));
        h = Finish(h ^ m_lane2);
        h = Finish(h ^ m_lane3);
        return Finish(h ^ m_lane1);
    }

private:
    static constexpr uint64_t kMul0 = 0x9E3779B97F4A7C15ull;
    static constexpr uint64_t kMul1 = 0xC2B2AE3D27D4EB4Full;

    static uint64_t Load(const unsigned char* p)
    {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // An odd multiply and a xor-shift: both one-to-one, the shift brings the product's well-mixed
    // high bits down to where the next word's low bits meet them.
    static uint64_t Mix0(uint64_t x)
    {
        x *= kMul0;
        return x ^ (x >> 29);
    }
    static uint64_t Mix1(uint64_t x)
    {
        x *= kMul1;
        return x ^ (x >> 31);
    }
    // A full avalanche of the lanes at the end (each step one-to-one).
    static uint64_t Finish(uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        return x ^ (x >> 33);
    }

    uint64_t m_lane0 = 0x243F6A8885A308D3ull;
    uint64_t m_lane1 = 0x13198A2E03707344ull;
    uint64_t m_lane2 = 0x452821E638D01377ull;
    uint64_t m_lane3 = 0xBE5466CF34E90C6Cull;
    uint64_t m_size = 0;
};

} // namespace vistrel
