#include "port_claims.h"

#include <utility>

// What a claim does on its own, whatever the platform's locks: it lets go of
// its port when it ends or is replaced.
namespace ostrel::link {

PortClaim::~PortClaim() {
    release();
}

PortClaim& PortClaim::operator=(PortClaim&& other) noexcept {
    if (this != &other) {
        release();
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
    }
    return *this;
}

}  // namespace ostrel::link
