#pragma once

#include <SDL_ttf.h>

#include <string>

#include "common/console.h"

namespace ostrel::app {

// Text rendering for as long as it lives: counters open fonts while skins
// load, and close them when the skins go, so it must outlive them. Declare
// it before anything that owns skins. A failure is said once; skins then
// load without their counters' text. The failure goes to `output`.
class TextRenderingGuard final {
public:
    explicit TextRenderingGuard(const common::Output& output) : started_(TTF_Init() == 0) {
        if (!started_) output.print(std::string("ERROR: ") + TTF_GetError());
    }
    ~TextRenderingGuard() {
        if (started_) TTF_Quit();
    }
    TextRenderingGuard(const TextRenderingGuard&) = delete;
    TextRenderingGuard& operator=(const TextRenderingGuard&) = delete;

private:
    bool started_;
};

}  // namespace ostrel::app
