#pragma once

#include <string>

#include "browser_source.h"
#include "display/display_list.h"
#include "skin_files.h"

// Turns each presented frame into a message for the browser source. It
// runs on the frame loop's thread, right after presentation: it builds the
// message and hands it over, and never waits for a page.
namespace ostrel::serve {

class FrameFeed final {
public:
    // `source` must outlive the feed.
    FrameFeed(BrowserSource& source, SkinFiles files) : source_(source), files_(std::move(files)) {}

    // The picture of the frame just presented, as the window composed it.
    void framePresented(const display::DisplayList& picture);
    // The skin was loaded again: its images are named from `files` from the
    // next frame on.
    void skinChanged(SkinFiles files) { files_ = std::move(files); }

private:
    BrowserSource& source_;
    SkinFiles files_;
    std::string message_;
};

}  // namespace ostrel::serve
