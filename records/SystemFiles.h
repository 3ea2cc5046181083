// The system's errors as causes and the path helpers that the file layer and the whole-file writer of one
// system share. Included only by the files written for that system.
#pragma once

#include <string>

#include "records/DiskFile.h"

namespace systemfile {

#if defined(_WIN32)
using Error = unsigned long;  // a DWORD from GetLastError
// A UTF-8 path as the wide text the system's calls take.
std::wstring Wide(const std::string& utf8);
#else
using Error = int;  // an errno value
// The folder a path names a file in: "." for a bare name.
std::string FolderOf(const std::string& path);
#endif

// refused is the cause for a refusal of access, which differs between opening for reading and for writing.
FileCause CauseOf(Error error, FileCause refused);

}  // namespace systemfile
