#pragma once
// The process-wide counter that numbers shapes and guidelines. Ids read from files raise it, so
// that a new object never repeats the id of a loaded one.

// The largest id a file may give an object. Ids above it (up to INT_MAX) are not taken from files,
// so that after any load at least a billion new ids remain before the counter's end.
constexpr int kMaxLoadedObjectId = 0x3FFFFFFF;

// The next id: the first object of a process gets 1. The counter stops at INT_MAX and never wraps.
int NextObjectId();
// Raises the counter to at least id. An id above both kMaxLoadedObjectId and the counter leaves it
// alone and gives FALSE: the object must keep a new id instead (see AdoptLoadedId).
bool NoteLoadedId(int id);
// The id an object read from a file gets: the file's id when NoteLoadedId takes it, else the id
// the object already has (a new one, unused in the document).
int AdoptLoadedId(int fileId, int currentId);
// The last id handed out.
int PeekObjectCounter();
// Moves the counter on as count new objects would, stopping at INT_MAX: for a reader that keeps
// objects in place of reading them again.
void SkipObjectIds(unsigned count);
// Puts the counter back to a value PeekObjectCounter gave, when every object numbered since is
// gone again.
void RewindObjectCounter(int last);
