/* Reports which Shift + Super + Alt + <letter or digit> combinations another client holds on the root
 * window of $DISPLAY. For each key it tries to grab the combination itself in the four lock states (none,
 * Caps Lock, Num Lock, both): the server refuses a grab that someone else holds with BadAccess. Prints
 * one line per key that is held, "<key> <number of lock states held>", e.g. "p 4"; our own grabs end when
 * this program's connection closes. */
#include <stdio.h>
#include <stdlib.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#define XK_Super_L 0xffeb
#define XK_Alt_L 0xffe9
#define XK_Num_Lock 0xff7f

static uint16_t mask_of(xcb_connection_t *c, xcb_key_symbols_t *syms, xcb_keysym_t sym, uint16_t fallback)
{
    xcb_get_modifier_mapping_reply_t *map = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), NULL);
    xcb_keycode_t *wanted = xcb_key_symbols_get_keycode(syms, sym);
    uint16_t mask = fallback;
    if (map && wanted) {
        xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map);
        for (int m = 0; m < 8; ++m)
            for (int i = 0; i < map->keycodes_per_modifier; ++i)
                for (xcb_keycode_t *w = wanted; *w; ++w)
                    if (codes[m * map->keycodes_per_modifier + i] == *w && *w)
                        mask = (uint16_t)(1u << m);
    }
    free(map);
    free(wanted);
    return mask;
}

int main(void)
{
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "grabcheck: cannot connect to the display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t *syms = xcb_key_symbols_alloc(c);
    const uint16_t super = mask_of(c, syms, XK_Super_L, XCB_MOD_MASK_4);
    const uint16_t alt = mask_of(c, syms, XK_Alt_L, XCB_MOD_MASK_1);
    const uint16_t num = mask_of(c, syms, XK_Num_Lock, XCB_MOD_MASK_2);
    const uint16_t base = XCB_MOD_MASK_SHIFT | super | alt;
    const uint16_t locks[4] = {0, XCB_MOD_MASK_LOCK, num, (uint16_t)(XCB_MOD_MASK_LOCK | num)};
    const char *keys = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (const char *k = keys; *k; ++k) {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(syms, (xcb_keysym_t)*k);
        if (!codes)
            continue;
        int held = 0;
        for (int l = 0; l < 4; ++l) {
            xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 0, root, (uint16_t)(base | locks[l]), codes[0],
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            xcb_generic_error_t *error = xcb_request_check(c, cookie);
            if (error) {
                if (error->error_code == XCB_ACCESS)
                    ++held;
                free(error);
            } else {
                xcb_ungrab_key(c, codes[0], root, (uint16_t)(base | locks[l]));
            }
        }
        if (held)
            printf("%c %d\n", *k, held);
        free(codes);
    }
    xcb_key_symbols_free(syms);
    xcb_disconnect(c);
    return 0;
}
