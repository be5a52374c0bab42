/*
 * Turns the texts saved for the last selection back into indexes. The finders read their keys
 * through savedText(), and an absent key leaves out the passes that need it. The skin and
 * background finders queue predicates from strictest to loosest for firstMatch(), while the
 * controller type takes one plain lookup. No state is kept between calls.
 */
#include "restore.h"

#include <QString>
#include <functional>

#include "common/game_console/game_console.h"
#include "config/selection_keys.h"

namespace ostrel::launcher {

namespace {

std::string lowerCase(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// Runs the passes in order; the first row that any pass matches wins.
template <typename Row>
std::optional<int> firstMatch(const std::vector<Row>& rows,
                              const std::vector<std::function<bool(const Row&)>>& passes) {
    // Passes are the outer loop, so a strict match on a late row beats a loose one on an early
    // row: if row 0 fits only the second pass and row 3 the first, the result is 3. No rows or no
    // passes gives no match.
    for (const auto& pass : passes) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (pass(rows[row])) return static_cast<int>(row);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> savedText(const config::Settings& saved, const std::string& key) {
    const config::Value* value = saved.find(key);
    if (!value) return std::nullopt;
    // Callers compare strings, so a value stored as a number is turned into text too.
    return config::valueText(*value);
}

std::optional<int> findTypeIndex(const config::Settings& saved) {
    const auto type = savedText(saved, config::selection_key::TYPE);
    if (!type) return std::nullopt;
    const std::string wanted = lowerCase(*type);
    const auto consoles = common::consoles();
    for (std::size_t i = 0; i < consoles.size(); ++i) {
        // Only the saved side is lower-cased, so a console can be found only if its name in the
        // table is in lower case.
        if (consoles[i].name == wanted) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> findSkinRow(const std::vector<const skin::Skin*>& rows,
                               const config::Settings& saved) {
    const auto name = savedText(saved, config::selection_key::SKIN);
    const auto dir = savedText(saved, config::selection_key::SKIN_DIR);
    using Pass = std::function<bool(const skin::Skin* const&)>;
    // With both keys saved five passes are queued, with only the name one, and with neither none,
    // which yields no row.
    std::vector<Pass> passes;
    // A file from an earlier version saved rel_dir for every skin; its
    // passes come after the ones for what is saved now, so that they find
    // the same skin as before.
    if (name && dir) {
        // The passes refer to the local name and dir, so they must run before this function
        // returns, as firstMatch() does. They also dereference each row, so rows must hold no null
        // pointers.
        passes.emplace_back(
            [&](const skin::Skin* s) { return s->savedDir() == *dir && s->name == *name; });
        passes.emplace_back(
            [&](const skin::Skin* s) { return s->rel_dir == *dir && s->name == *name; });
    }
    // The folder outweighs the name: if no row has both, a skin in the saved folder under another
    // name wins over one of the saved name elsewhere.
    if (dir) {
        passes.emplace_back([&](const skin::Skin* s) { return s->savedDir() == *dir; });
        passes.emplace_back([&](const skin::Skin* s) { return s->rel_dir == *dir; });
    }
    if (name) passes.emplace_back([&](const skin::Skin* s) { return s->name == *name; });
    return firstMatch(rows, passes);
}

std::optional<int> findBackgroundRow(const std::vector<skin::Background>& backgrounds,
                                     const config::Settings& saved) {
    const auto name = savedText(saved, config::selection_key::BACKGROUND);
    const auto image = savedText(saved, config::selection_key::BACKGROUND_IMAGE);
    using Pass = std::function<bool(const skin::Background&)>;
    std::vector<Pass> passes;
    if (name && image) {
        passes.emplace_back(
            [&](const skin::Background& b) { return b.name == *name && b.rel_image == *image; });
    }
    // The image is tried before the name, so a background that was renamed but kept its image is
    // still found.
    if (image)
        passes.emplace_back([&](const skin::Background& b) { return b.rel_image == *image; });
    if (name) passes.emplace_back([&](const skin::Background& b) { return b.name == *name; });
    return firstMatch(backgrounds, passes);
}

}  // namespace ostrel::launcher
