#pragma once
// The folders the system keeps its files in: the configuration folder that stands in for the
// Windows system directory, and a private scratch folder for files made on the way (pictures,
// pages, packages, downloads). Names from Windows-made files (libraries, backgrounds) are found
// whatever their letter case, as on Windows.

#include <string>
#include <vector>

namespace vistrel {

// The folder named by VISTREL_SYSTEM_DIR, else the user's configuration folder for the product
// ($XDG_CONFIG_HOME/vistrel, else ~/.config/vistrel). Without a trailing separator; the folder
// need not exist.
std::string SystemDirectory();

// A private folder of this process (mkdtemp, mode 0700, under $TMPDIR or /tmp), made on first use
// and removed with its contents at exit. Empty when it cannot be made.
std::string ScratchFolder();

// A new private folder (mode 0700) inside parent, its name the prefix and six random characters.
// Empty when it cannot be made.
std::string MakePrivateFolder(const std::string& parent, const char* prefix);

// A new empty file (mode 0600) in folder, its name the prefix, six random characters and
// ".tmp", as the platform's temporary-file-name service makes them; its full path, or empty when
// it cannot be made. The name stays taken while the file is there.
std::string MakeUniqueTempFile(const std::string& folder, const char* prefix);

// The entry of folder named name: the name as written when it exists, else the one entry whose
// name equals it ignoring ASCII letter case. The full path, or empty when there is none, more
// than one, or name is empty, ".", ".." or holds a "/".
std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

// A Windows-style relative path (backslashes and slashes separate; empty and "." components are
// skipped) looked up under base one component at a time by FindNameIgnoringCase. The full path,
// or empty when a component is missing or is "..", or when the path names no component.
std::string FindRelativePathIgnoringCase(const std::string& base, const std::string& relative);

// The folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableFolder();

// The places of a folder beside the executable, in look-up order: the installed data folder (the
// one VISTREL_DATA_DIR names, else share/vistrel above the executable's folder), then the
// executable's folder; relative ("Libraries/BkGround") is joined to each with "/".
std::vector<std::string> FoldersBesideExecutable(const std::string& relative);

} // namespace vistrel
