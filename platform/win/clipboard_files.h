#pragma once
// File lists on the clipboard, as the desktop's file managers copy files: "text/uri-list" (one URI
// a line, RFC 2483) or GNOME's "x-special/gnome-copied-files" (a first line "copy" or "cut", then
// the URIs).

#include <string>
#include <vector>

namespace vistrel {

// The two formats' names, registered so that a backend brings them in from other programs.
void RegisterFileListFormats();

// The entries of a file list text in order: the local path of each "file:" URI (host empty or
// "localhost", percent escapes decoded), an empty string for any other entry. gnomeForm: the text
// starts with its "copy" or "cut" line.
std::vector<std::string> ParseFileList(const std::string& text, bool gnomeForm);

// The file list the clipboard offers (GNOME's form first), parsed as above; empty when it offers
// none.
std::vector<std::string> ClipboardFileList();

} // namespace vistrel
