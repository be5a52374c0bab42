/*
 * Converts into a local tm returned by value, so calls share no buffer.
 */
#include "local_time.h"

namespace ostrel::common {

std::tm localTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace ostrel::common
