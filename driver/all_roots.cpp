#include "driver/all_roots.hpp"

#include <cstdio>

#include "allroots/allroots.hpp"
#include "driver/elapsed.hpp"
#include "driver/status.hpp"
#include "platform/console.hpp"
#include "platform/messages.hpp"
#include "text/block.hpp"
#include "text/disk.hpp"

namespace {

// A row: the two parts, the radius, the multiplicity, the spaces between.
constexpr int row_size = 2 * disk_text_size + 64;
// Rows gathered before each write: a long table goes out in few writes.
constexpr size_t block_size = 64 * row_size;

// The disk's row: its center to the digits its radius allows.
int format_row(char* out, const RootDisk& d)
{
    char radius[disk_text_size];
    char re[disk_text_size];
    char im[disk_text_size];
    disk_radius_text(radius, d.radius);
    int32_t place = disk_place(radius);
    disk_part_text(re, d.center.re, place);
    disk_part_text(im, d.center.im, place);
    return snprintf(out, row_size, text_roots_row, re, im, radius, static_cast<int>(d.mult));
}

void write_table(const RootList& roots)
{
    console_write(stdout, text_roots_heading);
    char storage[block_size];
    TextBlock block;
    block_begin(block, stdout, storage, sizeof storage);
    for (int32_t i = 0; i < roots.count; i++) {
        char row[row_size];
        int n = format_row(row, roots.disks[i]);
        block_append(block, row, static_cast<size_t>(n));
    }
    block_write(block);
}

} // namespace

void all_roots_and_report(Polynomial p)
{
    int16_t row = show_status();
    TimeOfDay t1;
    clock_read(t1);
    RootList roots;
    bool any = allroots_solve(p, roots);
    TimeOfDay t2;
    clock_read(t2);
    char time_text[elapsed_text_size];
    format_elapsed(search_duration(t1, t2), time_text);

    return_to_status(row);
    if (!any)
        console_write(stdout, text_roots_every);
    else if (roots.count == 0)
        console_write(stdout, text_roots_none);
    else
        write_table(roots);
    printf(text_report_time, time_text);
    allroots_free(roots);
}
