#include "frame_feed.h"

#include "frame_message.h"

namespace ostrel::serve {

void FrameFeed::framePresented(const skin::Skin& skin, const skin::Background& background,
                               const display::DisplaySettings& settings) {
    display::buildDisplayList(skin, background, settings, list_);
    writeFrameMessage(list_, files_, message_);
    source_.publish(message_);
}

}  // namespace ostrel::serve
