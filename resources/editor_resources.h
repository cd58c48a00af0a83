#pragma once
// The editor's own resource tables, registered once; safe to call again.

void RegisterEditorResources();
