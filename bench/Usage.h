#pragma once
#include <cstdio>
#include <cstring>

// A bench asked for --help or -h prints its one line of usage instead of measuring; true when
// it did, and the bench then ends with 0.
inline bool PrintedUsage(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s\n", usage);
            return true;
        }
    }
    return false;
}
