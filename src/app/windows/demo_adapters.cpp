/*
 * Fills a map from console name to simulated adapter name out of the shared console table, so the
 * map follows that table's entries.
 */
#include "demo_adapters.h"

#include "common/game_console/game_console.h"
#include "link/in_process_adapter.h"

namespace ostrel::app {

DemoAdapters::DemoAdapters(const std::string& /*simulator*/, const std::string& /*runtime_dir*/,
                           const common::Output& /*output*/) {
    for (const common::ConsoleInfo& info : common::consoles()) {
        ports_[std::string(info.name)] = link::simulatedAdapterName(info.console);
    }
}

}  // namespace ostrel::app
