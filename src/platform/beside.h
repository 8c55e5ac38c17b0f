#pragma once

// What lies beside a file, for the checker: the other entries of its
// folder, and whether the series files could be made there. Nothing here
// creates, changes or writes a file.

#include <cstdint>
#include <string>
#include <vector>

namespace orv::platform {

// The names of the entries of the folder that holds path (the current
// directory for a name without a folder), without the folder, as the
// system spells them; none when the folder cannot be listed.
std::vector<std::string> NamesBeside(const std::string& path);

// The path of name in the folder that holds path.
std::string PathBeside(const std::string& path, const std::string& name);

// The input/output code CreateForWriting would give for the name, as far as
// it can be told without creating, cutting or writing the file: 0 when it
// would make the file, else the code of the refusal.
int32_t ProbeForWriting(const std::string& name);

}  // namespace orv::platform
