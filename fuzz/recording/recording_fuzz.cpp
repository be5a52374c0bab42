// Reads arbitrary bytes as a recording: the reader must end in a packet
// stream, an end or an error naming a line, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "record/recording_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ostrel::record::RecordingReader reader(in);
    // A refusal always says why: a Result fails only by carrying its message.
    if (!reader.readHeader().ok()) return 0;
    ostrel::record::RecordedPacket packet;
    std::int64_t last = 0;
    while (reader.next(packet) == ostrel::record::RecordingReader::Next::Packet) {
        // What the reader hands on must keep its promises.
        if (packet.time_us < last || packet.bits.size() != reader.header().packet_length) {
            __builtin_trap();
        }
        last = packet.time_us;
    }
    return 0;
}
