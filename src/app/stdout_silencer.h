#pragma once

#include "common/file_io/file_descriptor.h"

namespace ostrel::app {

// Points standard output at the null device for as long as it lives, so that
// banners printed by libraries while they load never reach the console.
// Standard error is left alone.
class StdoutSilencer final {
public:
    StdoutSilencer();
    ~StdoutSilencer();
    StdoutSilencer(const StdoutSilencer&) = delete;
    StdoutSilencer& operator=(const StdoutSilencer&) = delete;

    // Restores the real standard output; later calls do nothing.
    void restore();

private:
    common::FileDescriptor saved_;  // the real standard output while silenced
};

}  // namespace ostrel::app
