#include "platform/screen.hpp"

// The page's terminal is asked through the page itself (web/raiz-lib.js):
// emscripten's terminal answers no escape sequence and fills no window size.
extern "C" int raiz_screen_row();
extern "C" int raiz_screen_size(int* rows, int* cols);

int16_t screen_cursor_row()
{
    return static_cast<int16_t>(raiz_screen_row());
}

bool screen_size(int16_t& rows, int16_t& cols)
{
    int r = 0;
    int c = 0;
    if (raiz_screen_size(&r, &c) == 0 || r <= 0)
        return false;
    rows = static_cast<int16_t>(r);
    cols = static_cast<int16_t>(c);
    return true;
}
