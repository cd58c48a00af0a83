#include "shapes/object_counter.h"

#include <algorithm>
#include <climits>

namespace {
int g_objectCounter = 0;
}

int NextObjectId()
{
    if (g_objectCounter < INT_MAX)
        ++g_objectCounter;
    return g_objectCounter;
}

bool NoteLoadedId(int id)
{
    // An id this process has handed out already is always taken back (undo, a file saved and
    // opened again); a larger one only up to kMaxLoadedObjectId.
    if (id > kMaxLoadedObjectId && id > g_objectCounter)
        return false;
    if (id > g_objectCounter)
        g_objectCounter = id;
    return true;
}

int AdoptLoadedId(int fileId, int currentId)
{
    return NoteLoadedId(fileId) ? fileId : currentId;
}

int PeekObjectCounter()
{
    return g_objectCounter;
}

void SkipObjectIds(unsigned count)
{
    g_objectCounter = int(std::min<long long>(INT_MAX, (long long)g_objectCounter + count));
}

void RewindObjectCounter(int last)
{
    if (last >= 0 && last < g_objectCounter)
        g_objectCounter = last;
}
