#pragma once
#include <string>

namespace platform {

// Full path of the running program's executable.
std::string ProgramPath();

// Folder that holds the executable, without a trailing "/"; data files lie beside the program.
std::string ProgramFolder();

// File name of the executable without its folder (the caption of fatal-error boxes).
std::string ProgramFileName();

} // namespace platform
