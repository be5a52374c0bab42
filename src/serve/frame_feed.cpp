#include "frame_feed.h"

#include "frame_message.h"

namespace ostrel::serve {

void FrameFeed::framePresented(const display::DisplayList& picture) {
    writeFrameMessage(picture, files_, message_);
    source_.publish(message_);
}

}  // namespace ostrel::serve
