#include "platform/ProgramPath.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ProgramFolder()
{
    return std::filesystem::path(ProgramPath()).parent_path().string();
}

std::string ProgramFileName()
{
    return std::filesystem::path(ProgramPath()).filename().string();
}

} // namespace platform
