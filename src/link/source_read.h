#pragma once

#include <string>
#include <vector>

#include "micros.h"

// What an input source hands to the link: received bytes and what happened
// to the connection.
namespace ostrel::link {

// Bytes as one read of the port received them. Characters are bytes 0..255
// as received; no text decoding happens anywhere in the link.
struct Chunk {
    std::string bytes;
    Micros arrival_us = 0;
    // The first chunk after the port was (re)opened: whatever the framing
    // held from before belongs to a stream that has ended.
    bool after_reopen = false;
};

// Something that happened to the connection. Never delayed: an unplugged
// adapter is shown at once, whatever the display delay.
struct ConnectionEvent {
    enum class Kind {
        Lost,        // a read failed; the port is closed
        OpenFailed,  // a reopen attempt failed
        Reopened,    // reading resumes
    };
    Kind kind;
    std::string error;  // the library's text; empty for Reopened
    Micros at_us = 0;
};

// What the link's input produced at one moment.
struct SourceRead {
    std::vector<Chunk> chunks;
    std::vector<ConnectionEvent> events;
};

}  // namespace ostrel::link
