/*
 * Finds keyed entries in a file or an array of lines and reads them by line number. FindKey looks
 * through the known keys, then has ScanOneLine extend them; GetLine reads on from the entry's
 * remembered place. Scanning and reading share position_, a byte offset for a file and an array
 * index for lines, so each seeks to its own saved place first. A source must be set before the
 * first lookup, because a failed opening ends the scan for good.
 */
#include "core/cmcGTex.h"

#include "platform/Fatal.h"

namespace klonra {

namespace {

constexpr std::size_t kLineLimit = 8191; // characters read as one line at most
constexpr std::size_t kCacheLines = 64;
constexpr int kMoveToFrontPlace = 11;
constexpr std::string_view kEndKey = "End_Of_Ovl";

bool IsKeyLine(std::string_view line)
{
    // A line with nothing but "#" is no key, though it ends a block in GetBlock.
    return line.size() >= 2 && line[0] == '#' && line[1] != '\n';
}

std::string_view CutAtNewline(std::string_view line)
{
    return line.substr(0, line.find('\n'));
}

} // namespace

cmcGTex::~cmcGTex()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void cmcGTex::NotFound(std::string_view key)
{
    platform::Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
}

int cmcGTex::OpenFile(const std::string& path)
{
    if (mode_ != kNone)
        return 0;
    mode_ = kFile;
    path_ = path;
    return 1;
}

int cmcGTex::OpenLines(std::vector<std::string> lines)
{
    if (mode_ != kNone)
        return 0;
    mode_ = kLines;
    lines_ = std::move(lines);
    return 1;
}

bool cmcGTex::OpenSource()
{
    if (mode_ == kFile && !path_.empty())
        file_ = std::fopen(path_.c_str(), "rb");
    opened_ = mode_ == kLines || file_ != nullptr;
    position_ = 0;
    return opened_;
}

bool cmcGTex::Seek(long position)
{
    if (!opened_ || position < 0)
        return false;
    if (mode_ == kFile && std::fseek(file_, position, SEEK_SET) != 0)
        return false;
    position_ = position;
    return true;
}

// One line at the current position with its "\n" (when it has one), like a text-mode read:
// CR LF becomes LF. False at the end of the source.
bool cmcGTex::ReadRawLine(std::string& line)
{
    line.clear();
    if (mode_ == kLines) {
        if (position_ < 0 || static_cast<std::size_t>(position_) >= lines_.size())
            return false;
        line = lines_[static_cast<std::size_t>(position_)].substr(0, kLineLimit);
        line += '\n';
        ++position_;
        return true;
    }
    while (line.size() < kLineLimit) {
        int c = std::getc(file_);
        if (c == EOF)
            break;
        if (c == '\r') {
            // A CR not followed by LF stays in the text, so the character read ahead goes back to
            // the stream.
            const int next = std::getc(file_);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file_);
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    position_ = std::ftell(file_);
    return !line.empty();
}

bool cmcGTex::ReadLine(std::string& line)
{
    if (mode_ != kFile)
        return ReadRawLine(line);
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->offset == position_) {
            line = it->text;
            cache_.splice(cache_.begin(), cache_, it);
            // The seek uses the byte count because the text can be shorter than its source: "ab"
            // with CR LF takes 4 bytes but is kept as 3 characters.
            return Seek(position_ + it->byteCount);
        }
    }
    const long offset = position_;
    if (!ReadRawLine(line))
        return false;
    if (cache_.size() == kCacheLines)
        cache_.pop_back();
    cache_.push_front({offset, position_ - offset, line});
    return true;
}

void cmcGTex::ScanOneLine()
{
    if (!opened_ && !OpenSource()) {
        scanNotFinished_ = false;
        return;
    }
    std::string line;
    // The raw read bypasses the cache, so a long scan does not push out lines that GetLine has
    // read.
    if (!Seek(scanPosition_) || !ReadRawLine(line)) {
        scanNotFinished_ = false;
        return;
    }
    if (IsKeyLine(line)) {
        const std::string key(CutAtNewline(line).substr(1));
        keys_.push_back({key, position_, 0, position_});
        if (key == kEndKey)
            scanNotFinished_ = false;
    }
    scanPosition_ = position_;
}

cmcGTex::KeyNode* cmcGTex::FindKey(std::string_view key)
{
    int place = 0;
    for (auto it = keys_.begin(); it != keys_.end(); ++it, ++place) {
        if (it->key == key) {
            // Counting from 0, this moves the twelfth key and later ones. splice relinks the node,
            // so pointers to it stay valid.
            if (place >= kMoveToFrontPlace)
                keys_.splice(keys_.begin(), keys_, it);
            return &*it;
        }
    }
    while (scanNotFinished_) {
        const std::size_t known = keys_.size();
        ScanOneLine();
        // Older keys were compared above, so only a newly added one needs a look.
        if (keys_.size() > known && keys_.back().key == key)
            return &keys_.back();
    }
    return nullptr;
}

std::string cmcGTex::GetLine(std::string_view key, int n)
{
    KeyNode* node = FindKey(key);
    if (node == nullptr || !opened_ || n < 0)
        NotFound(key);

    int skip = 0;
    if (n < node->nextIndex) {
        if (!Seek(node->entryPosition))
            NotFound(key);
        skip = n;
    } else {
        if (!Seek(node->lastReadPosition))
            NotFound(key);
        skip = n - node->nextIndex;
    }
    std::string line;
    for (int i = 0; i < skip; ++i) {
        if (!ReadLine(line))
            NotFound(key);
    }
    if (!ReadLine(line))
        NotFound(key);
    node->nextIndex = n + 1;
    node->lastReadPosition = position_;
    return std::string(CutAtNewline(line));
}

std::string cmcGTex::GetBlock(std::string_view key)
{
    std::string block;
    for (int n = 0;; ++n) {
        const std::string line = GetLine(key, n);
        if (!line.empty() && line[0] == '#')
            break;
        if (n > 0)
            block += '\n';
        block += line;
    }
    return block;
}

} // namespace klonra
