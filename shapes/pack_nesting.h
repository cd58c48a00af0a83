#pragma once
// How deep groups nest, for the commands that make groups: the archive and XML readers follow
// CPackObj::kMaxNesting levels, and a multiple selection at the top of a document's list adds none.

class CBaseObj;

// Levels of groups in the shape: 0 for a shape that is none, 1 for a group of such shapes.
int GroupNestingLevels(CBaseObj* shape);
