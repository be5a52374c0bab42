/*
 * Decides where the browser source listens, starts it, and passes presented frames and skin
 * reloads on to it. One ServePlan supplies the address and token both to the server and to the
 * printed page addresses, so the two agree. A session makes its feed only after a successful
 * start, and the presence of that feed is what serving means: without it frames and reloads are
 * dropped and the observers come out empty.
 */
#include "serving.h"

namespace ostrel::app {

std::optional<ServePlan> planServing(const std::string& serve_option, int setting_port) {
    ServePlan plan;
    if (!serve_option.empty()) {
        const std::optional<serve::ServeAddress> where = serve::parseServeAddress(serve_option);
        if (!where) return std::nullopt;
        plan.where = *where;
    } else if (setting_port > 0 && setting_port <= 65535) {
        // Only the port comes from the setting and the address keeps its default. A port of 0, -1
        // or 70000 falls through to no plan at all.
        plan.where.port = setting_port;
    } else {
        return std::nullopt;
    }
    // Comes last because the need for a token depends on the address settled above.
    if (serve::tokenRequired(plan.where.address)) plan.token = serve::newToken();
    return plan;
}

std::vector<std::string> pageUrls(const ServePlan& plan) {
    std::vector<std::string> urls;
    for (const std::string& address : serve::reachableAddresses(plan.where.address)) {
        std::string url = "http://" + serve::hostAndPort(address, plan.where.port) + "/";
        if (!plan.token.empty()) url += "?token=" + plan.token;
        urls.push_back(url);
    }
    return urls;
}

bool startServing(serve::BrowserSource& source, const ServePlan& plan, const skin::Skin& skin,
                  const common::Output& output) {
    serve::ServeOptions options;
    options.where = plan.where;
    options.token = plan.token;
    const common::Result<> started = source.start(options, serve::SkinFiles(skin));
    if (!started.ok()) {
        output.print("Error - Browser source cannot listen on " + plan.where.address + ":" +
                     std::to_string(plan.where.port) + ": " + started.error);
        return false;
    }
    for (const std::string& url : pageUrls(plan)) output.print("Browser source: " + url);
    return true;
}

ServingSession::ServingSession(const std::optional<ServePlan>& plan, const skin::Skin& skin,
                               const common::Output& output) {
    // The order of the two tests matters: the plan is dereferenced only when there is one, and the
    // feed is made only once the source is listening.
    if (plan && startServing(source_, *plan, skin, output)) {
        feed_.emplace(source_, serve::SkinFiles(skin));
    }
}

void ServingSession::framePresented(const display::FrameView& frame) {
    // A repaint of the same picture (the right-click menu, a resize) tells
    // the pages nothing new.
    if (feed_ && frame.picture_changed) feed_->framePresented(frame.picture);
}

display::FrameObserver frameObserverOf(std::shared_ptr<ServingSession> session) {
    // Asking once is enough, as the feed is set in the constructor or not at all.
    if (!session || !session->serving()) return {};
    return [session = std::move(session)](const display::FrameView& frame) {
        session->framePresented(frame);
    };
}

void ServingSession::skinReloaded(const skin::Skin& skin) {
    if (!feed_) return;
    // Raised first, so the server and the pages get the same new number; the first reload passes
    // 1. The server takes the new files before the pages hear of the change, or a quick page could
    // fetch an old image.
    ++skin_revision_;
    source_.serveFiles(serve::SkinFiles(skin, skin_revision_));
    feed_->skinChanged(serve::SkinFiles(skin, skin_revision_));
}

display::SkinObserver skinObserverOf(std::shared_ptr<ServingSession> session) {
    if (!session || !session->serving()) return {};
    return [session = std::move(session)](const skin::Skin& skin) { session->skinReloaded(skin); };
}

}  // namespace ostrel::app
