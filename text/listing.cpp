#include "text/listing.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/block.hpp"
#include "text/format.hpp"

namespace {

// What goes before a text of n characters: two spaces, after a line feed
// when the text would pass the width; col counts the row's characters.
const char* lead_of(int& col, int16_t n, int16_t width)
{
    col = col + n + 2;
    if (col > width) {
        col = n + 2;
        return "\n  ";
    }
    return "  ";
}

// A row is formed in this much, on the stack, which must stay small; a row
// at the screen's width takes a fraction of it, and a longer one is written
// in pieces of it.
constexpr size_t row_block_size = 512;

// Longest text with its lead.
constexpr size_t held_item_size = complex_text_size + 2;

} // namespace

void poly_list(Polynomial poly, int16_t width, int16_t precision)
{
    // Each row is formed whole and written at once; a row longer than the
    // block, at a width far past the screen's, goes out in pieces.
    char row_text[row_block_size];
    TextBlock row;
    block_begin(row, stdout, row_text, sizeof row_text);
    // Wider than 16 bits so that a width near the 16-bit limit cannot wrap it.
    int col = 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        const char* lead = lead_of(col, n, width);
        if (lead[0] == '\n')
            block_write(row);
        block_append(row, lead, strlen(lead));
        block_append(row, t, static_cast<size_t>(n));
    }
    block_write(row);
}

bool listing_hold(HeldListing& listing, int32_t count, int16_t width)
{
    listing = {nullptr, 0, count, 0, width, 0};
    if (count < 1)
        return false;
    listing.text = static_cast<char*>(malloc(static_cast<size_t>(count) * held_item_size));
    return listing.text != nullptr;
}

void listing_add(HeldListing& listing, const char* t, int16_t n)
{
    if (listing.added >= listing.count)
        return;
    const char* lead = lead_of(listing.col, n, listing.width);
    size_t lead_length = strlen(lead);
    memcpy(listing.text + listing.used, lead, lead_length);
    memcpy(listing.text + listing.used + lead_length, t, static_cast<size_t>(n));
    listing.used += lead_length + static_cast<size_t>(n);
    listing.added++;
}

void listing_write(const HeldListing& listing)
{
    // A row runs to the line feed that opens the next one.
    size_t start = 0;
    while (start < listing.used) {
        const void* next = memchr(listing.text + start + 1, '\n', listing.used - start - 1);
        size_t end = next == nullptr
                         ? listing.used
                         : static_cast<size_t>(static_cast<const char*>(next) - listing.text);
        fwrite(listing.text + start, 1, end - start, stdout);
        start = end;
    }
}

void listing_release(HeldListing& listing)
{
    free(listing.text);
    listing.text = nullptr;
}
