// Undo snapshots' chunks as tests compare them.
#pragma once

#include "document/snapshot_chunks.h"

#include <gtest/gtest.h>

namespace doc_test {

// Expects the chunks the same, one by one: their bytes and hashes, and the archive's count of
// objects and shapes before each.
inline void ExpectSameChunks(const SnapshotChunks& got, const SnapshotChunks& want)
{
    ASSERT_EQ(got.Count(), want.Count());
    for (size_t i = 0; i < want.Count(); ++i) {
        const SnapshotRun::Entry& a = got.Entry(i);
        const SnapshotRun::Entry& b = want.Entry(i);
        EXPECT_TRUE(a.chunk->Holds(b.chunk->data(), b.chunk->size())) << "chunk " << i;
        EXPECT_EQ(a.chunk->Hash(), b.chunk->Hash()) << "chunk " << i;
        EXPECT_EQ(a.objects, b.objects) << "chunk " << i;
        EXPECT_EQ(a.shapes, b.shapes) << "chunk " << i;
    }
}

} // namespace doc_test
