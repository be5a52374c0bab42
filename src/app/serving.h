#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "display/display_phase.h"
#include "serve/browser_source.h"
#include "serve/frame_feed.h"
#include "skin/skin.h"

// The app's side of the browser source: where it listens, the token, the
// address the user is told, and starting it for the display phase.
namespace ostrel::app {

struct ServePlan {
    serve::ServeAddress where;
    std::string token;  // empty on the default loopback addresses
};

// --serve (already checked by the command line) wins over the setting's
// port; absent when neither asks for serving (setting 0 is off).
std::optional<ServePlan> planServing(const std::string& serve_option, int setting_port);

// What the user opens: "http://ADDR:PORT/", with "?token=..." when one is
// asked; for 0.0.0.0 and :: one for each address of the machine's interfaces,
// as no other computer can open those two.
std::vector<std::string> pageUrls(const ServePlan& plan);

// Starts serving the skin's picture and prints the pages' addresses on
// `output`; on failure prints one error line there and returns false, and
// the display runs without it.
bool startServing(serve::BrowserSource& source, const ServePlan& plan, const skin::Skin& skin,
                  const common::Output& output);

// The browser source for one display phase, when planned: started at
// construction, stopped at destruction. `skin` must outlive it. What
// starting says goes to `output`.
class ServingSession;

// What the frame loop calls after each presentation; it shares the session,
// which so lives as long as the frame loop may call it. Empty when the
// session is not serving.
display::FrameObserver frameObserverOf(std::shared_ptr<ServingSession> session);

// What the frame loop calls when the skin was loaded again after a save,
// sharing the session the same way. Empty when the session is not serving.
display::SkinObserver skinObserverOf(std::shared_ptr<ServingSession> session);

class ServingSession final {
public:
    ServingSession(const std::optional<ServePlan>& plan, const skin::Skin& skin,
                   const common::Output& output);
    ServingSession(const ServingSession&) = delete;
    ServingSession& operator=(const ServingSession&) = delete;

    bool serving() const { return feed_.has_value(); }
    // Sends a presented frame to the pages when its picture changed.
    void framePresented(const display::FrameView& frame);
    // The skin was loaded again after a save: the pages fetch its images
    // anew and the server serves those of the new skin.
    void skinReloaded(const skin::Skin& skin);

private:
    serve::BrowserSource source_;
    std::optional<serve::FrameFeed> feed_;
    int skin_revision_ = 0;
};

}  // namespace ostrel::app
