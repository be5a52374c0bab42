#pragma once

#include "display_list.h"
#include "frame_pair.h"

namespace ostrel::display {

// A frame kept up to date with the skin's state from picture to picture
// (see composeChanges): the display list it shows now, the one it showed
// before, and the frame with its scaled copy.
struct ComposedPicture {
    DisplayList picture;
    DisplayList previous;
    FramePair frames;
};

}  // namespace ostrel::display
