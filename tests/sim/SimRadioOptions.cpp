#include "tests/sim/SimRadioOptions.h"

namespace sim {

std::vector<std::uint8_t> SimRadioOptions::DefaultImage()
{
    std::vector<std::uint8_t> image(kImageSize);
    for (std::size_t a = 0; a < image.size(); ++a)
        image[a] = static_cast<std::uint8_t>(0x20 + (a * 31 + a / 256) % 95);
    image[0] = 0x26;
    image[1] = 0x22;
    image[2] = 0x01;
    image[3] = 6;
    // The maker's signature, which the programs look for before they take an image.
    const char signature[] = "OvekZ640";
    for (std::size_t i = 0; i < 8; ++i)
        image[256 + i] = static_cast<std::uint8_t>(signature[i]);
    image[264] = 2;
    image[5941] = 6;
    return image;
}

std::vector<std::uint8_t> SimRadioOptions::DefaultInfo()
{
    std::vector<std::uint8_t> info(kInfoSize, 0);
    info[0] = static_cast<std::uint8_t>(kInfoSize);
    info[35] = 0x02;
    return info;
}

std::map<std::uint8_t, std::uint8_t> SimRadioOptions::DefaultConverters()
{
    // VIN reads v * 20 / 255 volts. TEMPS is a thermistor of 47 kOhm at 25 degrees C (B = 4000)
    // with 100 kOhm to 5 V, so 25 degrees C give 5 * 100 / 147 V, 173 of 255.
    std::map<std::uint8_t, std::uint8_t> converters = {{0, 176}, {3, 173}, {4, 96}, {5, 48}};
    for (std::uint8_t channel = 11; channel <= 18; ++channel)
        converters[channel] = static_cast<std::uint8_t>(channel * 10);
    return converters;
}

} // namespace sim
