#include "document/packed_chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Chunks like a drawing's records: a few sizes in turn, each a variant of the last of its size in
// some bytes, with now and then one longer than a batch and one longer than any kept as a
// difference.
std::vector<std::vector<BYTE>> DrawingLikeChunks()
{
    std::vector<std::vector<BYTE>> chunks;
    const size_t sizes[] = {1, 7, 40, 333, 1003, 2048};
    for (size_t i = 0; i < 1500; ++i) {
        size_t size = sizes[i % 6];
        if (i % 500 == 250)
            size = ChunkPacker::kBatch + 17;
        if (i == 777)
            size = PackedChunks::kLongest + 5;
        std::vector<BYTE> chunk(size);
        for (size_t k = 0; k < size; ++k)
            chunk[k] = BYTE(k * 7 + size);
        for (size_t k = i % 13; k < size; k += 29)
            chunk[k] = BYTE(i);
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// Each chunk's bytes as the packed chunks give them back, first to last.
std::vector<std::vector<BYTE>> Expanded(const PackedChunks& packed)
{
    std::vector<std::vector<BYTE>> out(packed.Count());
    for (size_t i = 0; i < packed.Count(); ++i) {
        out[i].resize(packed.EntryOf(i).size);
        const size_t base = packed.BaseOf(i);
        packed.Expand(i, base < i ? out[base].data() : nullptr, out[i].data());
    }
    return out;
}

} // namespace

// Packed as they come on a thread of their own, the chunks are packed just as one by one: the same
// bases, the same bytes kept, the same entries, and they give back what was added.
TEST(ChunkPacker, PacksAsAddingOneByOneDoes)
{
    const std::vector<std::vector<BYTE>> chunks = DrawingLikeChunks();
    PackedChunks direct;
    for (size_t i = 0; i < chunks.size(); ++i)
        direct.Add(chunks[i].data(), chunks[i].size(), DWORD(i), DWORD(i % 3));
    direct.Finish();

    PackedChunks packed;
    ChunkPacker packer(packed);
    for (size_t i = 0; i < chunks.size(); ++i) {
        packer.Add(chunks[i].data(), chunks[i].size(), DWORD(i), DWORD(i % 3));
        EXPECT_EQ(packer.Count(), i + 1);
    }
    packer.Finish();

    ASSERT_EQ(packed.Count(), chunks.size());
    EXPECT_EQ(packed.Length(), direct.Length());
    EXPECT_EQ(packed.KeptSize(), direct.KeptSize());
    EXPECT_LT(packed.KeptSize(), packed.Length() / 2);
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(packed.BaseOf(i), direct.BaseOf(i)) << "chunk " << i;
        EXPECT_EQ(packed.EntryOf(i).objects, DWORD(i)) << "chunk " << i;
        EXPECT_EQ(packed.EntryOf(i).shapes, DWORD(i % 3)) << "chunk " << i;
    }
    EXPECT_EQ(Expanded(packed), chunks);
}

// Few chunks are packed as they finish, without a thread; a packer left unfinished (the write
// failed) drops what it was handed and leaves.
TEST(ChunkPacker, FewChunksAndAnUnfinishedPacker)
{
    const std::vector<std::vector<BYTE>> chunks = DrawingLikeChunks();
    {
        PackedChunks packed;
        ChunkPacker packer(packed);
        for (size_t i = 0; i < 5; ++i)
            packer.Add(chunks[i].data(), chunks[i].size(), 0, 0);
        EXPECT_EQ(packed.Count(), 0u);
        packer.Finish();
        ASSERT_EQ(packed.Count(), 5u);
        EXPECT_EQ(Expanded(packed), std::vector<std::vector<BYTE>>(chunks.begin(), chunks.begin() + 5));
    }
    {
        PackedChunks packed;
        {
            ChunkPacker packer(packed);
            for (const std::vector<BYTE>& chunk : chunks)
                packer.Add(chunk.data(), chunk.size(), 0, 0);
        }
        EXPECT_LE(packed.Count(), chunks.size());
    }
}
