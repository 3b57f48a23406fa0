#pragma once
#include "core/cmcRange.h"
#include "editor/document/CloneRangeKind.h"
#include "editor/document/ImageVerdict.h"

#include <string>
#include <vector>

namespace klonra {

class cmcEeprom;

// The model's decisions a document asks for: the codes its clone files carry, which images it
// takes, how an image is prepared before it is saved and taken in after it is loaded, and which
// address ranges a file holds. The main object is the model.
class DocumentModel {
public:
    virtual ~DocumentModel() = default;

    virtual int ModelCode() const = 0;
    virtual int ExtraCode() const = 0;
    // The model's 8-byte maker signature at image bytes 256-263; empty means none is asked for.
    virtual std::string MakerSignature() const = 0;
    // Refused when the image comes from a newer program than this one.
    virtual ImageVerdict CheckNewerImage(const cmcEeprom& image) = 0;
    // The image has just become the working image: the model follows it.
    virtual void ImageLoaded(cmcEeprom& image) = 0;
    // The image in the form the radio expects, before it is saved.
    virtual void PrepareImage(cmcEeprom& image) = 0;
    // The address ranges of an operation kind; every list ends with {1, 0}.
    virtual std::vector<cmcRange> CloneRanges(CloneRangeKind kind) = 0;
};

} // namespace klonra
