/*
 * Fills each row greedily, tracking its width in bytes.
 */
#include "support/listing.hpp"

namespace {

constexpr size_t listing_width = 78;

} // namespace

std::string listing_of(const std::vector<std::string>& texts)
{
    std::string listing;
    size_t col = 0;
    for (const std::string& t : texts) {
        col += t.size() + 2;
        // Exactly 78 still fits; past it, col restarts with the text moved down.
        if (col > listing_width) {
            listing += "\n";
            col = t.size() + 2;
        }
        listing += "  " + t;
    }
    return listing;
}
