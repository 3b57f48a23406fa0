#pragma once
#include <cstdio>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// The keyed text table over a text table file (or a built-in array of lines).
//
// An entry starts at a key line, "#" followed by the key up to the line end (exact,
// case-sensitive, blanks included); its lines are numbered from 0, the line after the key
// line. The first occurrence of a key wins, and the key "End_Of_Ovl" ends the source.
// Lines longer than 8191 characters continue as the next line. CR LF line ends read as LF.
//
// Keys are found by a lazy forward scan that goes only as far as the wanted key; often used
// keys move to the front of the known-key list, and recently read file lines are cached.
// A missing key, or a line past the end of the source, is a fatal internal error.
class cmcGTex {
public:
    cmcGTex() = default;
    ~cmcGTex();
    cmcGTex(const cmcGTex&) = delete;
    cmcGTex& operator=(const cmcGTex&) = delete;

    // Takes the file as the source when the table has none yet (returns 1); else returns 0
    // and keeps the first source. The file is opened at the first lookup.
    int OpenFile(const std::string& path);
    // The same for a copy of an array of lines; the end of the array ends the source.
    int OpenLines(std::vector<std::string> lines);

    // Line n of the entry, without its line end. Lines past the entry's last line are the
    // lines that follow in the source, key lines of later entries included.
    std::string GetLine(std::string_view key, int n);
    std::string GetText(std::string_view key) { return GetLine(key, 0); }
    // Lines 0, 1, ... of the entry joined with "\n", up to the first line that starts with "#".
    std::string GetBlock(std::string_view key);

private:
    enum Mode { kNone = 0, kLines = 1, kFile = 2 };

    struct KeyNode {
        std::string key;
        long entryPosition;    // position of the entry's line 0
        int nextIndex;         // index of the line after the last one read
        long lastReadPosition; // position after the last line read
    };
    struct CachedLine {
        long offset;
        long byteCount;
        std::string text;
    };

    [[noreturn]] static void NotFound(std::string_view key);
    bool OpenSource();
    void ScanOneLine();
    KeyNode* FindKey(std::string_view key);
    bool Seek(long position);
    bool ReadRawLine(std::string& line);
    bool ReadLine(std::string& line);

    Mode mode_ = kNone;
    bool opened_ = false;
    std::FILE* file_ = nullptr;
    std::vector<std::string> lines_;
    long position_ = 0;
    std::string path_;
    long scanPosition_ = 0;
    std::list<CachedLine> cache_; // most recently used first
    std::list<KeyNode> keys_;     // in order of discovery, often used ones moved to the front
    bool scanNotFinished_ = true;
};

} // namespace klonra
