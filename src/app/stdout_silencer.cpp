#include "stdout_silencer.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "common/file_io/file_open.h"

namespace ostrel::app {

StdoutSilencer::StdoutSilencer() {
    std::fflush(stdout);
    std::cout.flush();
    common::FileDescriptor saved(::dup(STDOUT_FILENO));
    const common::FileDescriptor null_device(common::openNullDevice());
    // Without a spare descriptor we would rather keep the banners than lose the console.
    if (!saved.valid() || !null_device.valid()) return;
    ::dup2(null_device.get(), STDOUT_FILENO);
    saved_ = std::move(saved);
}

StdoutSilencer::~StdoutSilencer() {
    restore();
}

void StdoutSilencer::restore() {
    if (!saved_.valid()) return;
    std::fflush(stdout);
    std::cout.flush();
    ::dup2(saved_.get(), STDOUT_FILENO);
    saved_.close();
}

}  // namespace ostrel::app
