#pragma once
// The process-wide counter that numbers shapes and guidelines. Ids read from files raise it, so
// that a new object never repeats the id of a loaded one.

// The next id: the first object of a process gets 1.
int NextObjectId();
// Raises the counter to at least id.
void NoteLoadedId(int id);
// The last id handed out.
int PeekObjectCounter();
