/*
 * Orders skins for the list by sorting indices rather than the skins themselves, and finds the
 * first row with a background that fits a given size.
 */
#include "skin_order.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <numeric>

#include "skin/skin.h"

namespace ostrel::launcher {

std::vector<std::size_t> listingOrder(const std::vector<const skin::Skin*>& skins,
                                      const std::vector<std::size_t>& folder_of) {
    QCollator collator;
    // Compares digit runs as numbers, so "Pad 2" comes before "Pad 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::size_t> order(skins.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // folder_of needs an entry for every skin, as it is read with the same indices.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (folder_of[a] != folder_of[b]) return folder_of[a] < folder_of[b];
        const int by_name = collator.compare(QString::fromStdString(skins[a]->name),
                                             QString::fromStdString(skins[b]->name));
        // Names that differ only in case compare equal and fall through to the folder.
        if (by_name != 0) return by_name < 0;
        return skins[a]->rel_dir < skins[b]->rel_dir;
    });
    return order;
}

std::optional<int> firstFittingRow(const std::vector<const skin::Skin*>& rows, int width,
                                   int height) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto& backgrounds = rows[row]->backgrounds;
        // One fitting background is enough; a skin without backgrounds is passed over.
        const bool fits = std::any_of(backgrounds.begin(), backgrounds.end(), [&](const auto& bg) {
            return bg.width <= width && bg.height <= height;
        });
        if (fits) return static_cast<int>(row);
    }
    return std::nullopt;
}

}  // namespace ostrel::launcher
