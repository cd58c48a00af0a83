#include "shapes/object_counter.h"

namespace {
int g_objectCounter = 0;
}

int NextObjectId()
{
    return ++g_objectCounter;
}

void NoteLoadedId(int id)
{
    if (id > g_objectCounter)
        g_objectCounter = id;
}

int PeekObjectCounter()
{
    return g_objectCounter;
}
