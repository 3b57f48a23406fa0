#pragma once
#include "platform/Fatal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// Chained hash table keyed by 8-bit strings, the common design of cmcHash and cmcHash2.
// A key is inserted once: a second insert is a fatal internal error with the table's text.
// New entries go to the head of their bucket.
template <typename Value>
class cmcHashTable {
public:
    struct Entry {
        std::string key;
        Value value;
        std::unique_ptr<Entry> next;
    };

    static constexpr std::uint32_t kDefaultBuckets = 1031;

    // A bucket count of 0 means 1031.
    cmcHashTable(std::uint32_t buckets, const char* overlapText)
        : buckets_(buckets == 0 ? kDefaultBuckets : buckets), overlapText_(overlapText)
    {
        heads_.resize(buckets_);
    }
    cmcHashTable(const cmcHashTable&) = delete;
    cmcHashTable& operator=(const cmcHashTable&) = delete;
    ~cmcHashTable()
    {
        // Unlink chains iteratively so a long bucket cannot exhaust the stack.
        for (auto& head : heads_) {
            while (head)
                head = std::move(head->next);
        }
    }

    void Insert(std::string_view key, Value value)
    {
        if (Find(key) != nullptr)
            platform::Fatal(overlapText_);
        auto& head = heads_[Hash(key)];
        head = std::make_unique<Entry>(Entry{std::string(key), value, std::move(head)});
    }

    // The entry of the key (exact, case-sensitive), or nullptr.
    const Entry* Find(std::string_view key) const
    {
        for (const Entry* e = heads_[Hash(key)].get(); e != nullptr; e = e->next.get()) {
            if (e->key == key)
                return e;
        }
        return nullptr;
    }

    // Bucket of the key. Each character is taken as a signed byte; the step halves whenever
    // the character after the current one (the terminating zero after the last) is odd.
    std::uint32_t Hash(std::string_view key) const
    {
        const std::uint32_t n = buckets_;
        std::uint32_t step = n / 2;
        std::uint32_t h = 0;
        for (std::size_t i = 0; i < key.size(); ++i) {
            const auto c = static_cast<std::int8_t>(key[i]);
            h = 2 * h + step + static_cast<std::uint32_t>(static_cast<std::int32_t>(c));
            const auto following = i + 1 < key.size() ? static_cast<std::uint8_t>(key[i + 1]) : 0;
            if ((following & 1) != 0) {
                step /= 2;
                if (step == 0)
                    step = n / 2;
            }
        }
        return h % n;
    }

    std::uint32_t BucketCount() const { return buckets_; }

private:
    std::uint32_t buckets_;
    const char* overlapText_;
    std::vector<std::unique_ptr<Entry>> heads_;
};

} // namespace klonra
