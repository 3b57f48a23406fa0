#pragma once

// What the image checks say of an image offered by a file or by the radio.
enum class ImageVerdict {
    kAccepted,
    kRefused,
};
