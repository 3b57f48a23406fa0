#pragma once

namespace klonra {

// What a check of an image offered to the document (a clone read, a clone file, a clone
// write's image) decided.
enum class ImageVerdict {
    Accepted,
    Refused,
};

} // namespace klonra
