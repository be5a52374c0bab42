#include "serial_link.h"

// Reading or reopening, whatever the platform's port: the twins supply how.
namespace ostrel::link {

SourceRead SerialSource::read(Micros now_us) {
    SourceRead result;
    if (connected()) {
        readWaiting(now_us, result);
    } else if (now_us >= next_reopen_us_) {
        tryReopen(now_us, result);
    }
    return result;
}

}  // namespace ostrel::link
