#include "serving.h"

#include "common/console.h"

namespace ostrel::app {

std::optional<ServePlan> planServing(const std::string& serve_option, int setting_port) {
    ServePlan plan;
    if (!serve_option.empty()) {
        const std::optional<serve::ServeAddress> where = serve::parseServeAddress(serve_option);
        if (!where) return std::nullopt;
        plan.where = *where;
    } else if (setting_port > 0 && setting_port <= 65535) {
        plan.where.port = setting_port;
    } else {
        return std::nullopt;
    }
    if (serve::tokenRequired(plan.where.address)) plan.token = serve::newToken();
    return plan;
}

std::string pageUrl(const ServePlan& plan) {
    const std::string& address = plan.where.address;
    const bool ipv6 = address.find(':') != std::string::npos;
    std::string url = "http://" + (ipv6 ? "[" + address + "]" : address) + ":" +
                      std::to_string(plan.where.port) + "/";
    if (!plan.token.empty()) url += "?token=" + plan.token;
    return url;
}

bool startServing(serve::BrowserSource& source, const ServePlan& plan, const skin::Skin& skin) {
    serve::ServeOptions options;
    options.where = plan.where;
    options.token = plan.token;
    std::string error;
    if (!source.start(options, serve::SkinFiles(skin), error)) {
        common::printLine("Error - Browser source cannot listen on " + plan.where.address + ":" +
                          std::to_string(plan.where.port) + ": " + error);
        return false;
    }
    common::printLine("Browser source: " + pageUrl(plan));
    return true;
}

ServingSession::ServingSession(const std::optional<ServePlan>& plan, const skin::Skin& skin) {
    if (plan && startServing(source_, *plan, skin)) feed_.emplace(source_, serve::SkinFiles(skin));
}

void ServingSession::framePresented(const display::FrameView& frame) {
    // A repaint of the same picture (the right-click menu, a resize) tells
    // the pages nothing new.
    if (feed_ && frame.picture_changed) feed_->framePresented(frame.picture);
}

display::FrameObserver frameObserverOf(std::shared_ptr<ServingSession> session) {
    if (!session || !session->serving()) return {};
    return [session = std::move(session)](const display::FrameView& frame) {
        session->framePresented(frame);
    };
}

}  // namespace ostrel::app
