/*
 * Converts into a local tm; localtime_s takes the destination first, unlike localtime_r.
 */
#include "local_time.h"

namespace ostrel::common {

std::tm localTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

}  // namespace ostrel::common
