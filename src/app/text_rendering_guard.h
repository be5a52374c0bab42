#pragma once

#include <SDL_ttf.h>

namespace ostrel::app {

// Text rendering for as long as it lives: counters open fonts while skins
// load, and close them when the skins go, so it must outlive them.
class TextRenderingGuard final {
public:
    TextRenderingGuard() : started_(TTF_Init() == 0) {}
    ~TextRenderingGuard() {
        if (started_) TTF_Quit();
    }
    TextRenderingGuard(const TextRenderingGuard&) = delete;
    TextRenderingGuard& operator=(const TextRenderingGuard&) = delete;

private:
    bool started_;
};

}  // namespace ostrel::app
