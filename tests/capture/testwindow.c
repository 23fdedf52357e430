/* A client-side decorated window stand-in for window captures: an X window of the given outer size at
 * the given place whose margin (the "shadow", painted grey) is announced in _GTK_FRAME_EXTENTS, with the
 * content (a child window, pure red unless a colour is given) inside the margin. With margin 0 it serves
 * as a plain backdrop of a known colour. With TESTWINDOW_ROUND=R in the environment the window is cut to a
 * rectangle with corners of radius R through the SHAPE extension, as window managers round their frames.
 * With TESTWINDOW_ARGB=R instead it is a 32-bit window without margin that paints its own rounded corners
 * of radius R with alpha, as a client-side decorated window under a compositor does. Usage:
 *   testwindow X Y WIDTH HEIGHT MARGIN [RRGGBB]
 * Prints the window id once mapped (and, when rounded, the number of pixels cut away on a second line)
 * and stays until killed. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

/* Whether the pixel (px, py) of a w x h rectangle with corners of radius r is inside it (pixel centres). */
static int inside_rounded(int px, int py, int w, int h, int r)
{
    const int cx = px < r ? r : (px >= w - r ? w - r : px);
    const int cy = py < r ? r : (py >= h - r ? h - r : py);
    if (cx == px || cy == py)
        return 1;
    const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
    return dx * dx + dy * dy <= (double)r * r;
}

static int argb_window(xcb_connection_t *c, xcb_screen_t *screen, int x, int y, int w, int h, uint32_t rgb, int r)
{
    xcb_visualid_t visual = 0;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d)) {
        if (d.data->depth != 32)
            continue;
        xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data);
        if (v.rem)
            visual = v.data->visual_id;
    }
    if (!visual)
        return 2;
    xcb_colormap_t colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
    const uint32_t values[] = {0, 0, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE, colormap};
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 32, window, screen->root, (int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    const char *title = "capture test window";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        (uint32_t)strlen(title), title);
    uint32_t *pixels = malloc((size_t)w * (size_t)h * 4);
    long clear = 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int in = inside_rounded(px, py, w, h, r);
            pixels[py * w + px] = in ? (0xff000000u | rgb) : 0;
            clear += !in;
        }
    }
    xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, NULL);
    xcb_map_window(c, window);
    xcb_flush(c);
    xcb_generic_event_t *event;
    int announced = 0;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            /* Rows in pieces that fit a request without BIG-REQUESTS. */
            const int rows = 200000 / (w * 4) > 0 ? 200000 / (w * 4) : 1;
            for (int top = 0; top < h; top += rows) {
                const int n = top + rows > h ? h - top : rows;
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, (uint16_t)w, (uint16_t)n, 0, (int16_t)top, 0,
                              32, (uint32_t)(w * n * 4), (const uint8_t *)(pixels + top * w));
            }
            xcb_flush(c);
            if (!announced) {
                free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); /* painted before we say so */
                printf("%u\n%ld\n", window, clear);
                fflush(stdout);
                announced = 1;
            }
        }
        free(event);
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 6 && argc != 7) {
        fprintf(stderr, "usage: testwindow X Y WIDTH HEIGHT MARGIN [RRGGBB]\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]), m = atoi(argv[5]);
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char *argb = getenv("TESTWINDOW_ARGB");
    if (argb)
        return argb_window(c, screen, x, y, w, h, argc == 7 ? (uint32_t)strtoul(argv[6], NULL, 16) : 0xff0000,
                           atoi(argb));
    const uint32_t outer_values[] = {0x808080, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_window_t outer = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, outer, screen->root, (int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      outer_values);
    const uint32_t inner_values[] = {argc == 7 ? (uint32_t)strtoul(argv[6], NULL, 16) : 0xff0000};
    xcb_window_t inner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, inner, outer, (int16_t)m, (int16_t)m, (uint16_t)(w - 2 * m),
                      (uint16_t)(h - 2 * m), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      inner_values);
    const uint32_t extents[4] = {(uint32_t)m, (uint32_t)m, (uint32_t)m, (uint32_t)m}; /* left right top bottom */
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, outer, atom(c, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        extents);
    const char *title = "capture test window";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, outer, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        (uint32_t)strlen(title), title);
    const char *round = getenv("TESTWINDOW_ROUND");
    const int r = round ? atoi(round) : 0;
    long cut = 0;
    if (r > 0 && 2 * r <= w && 2 * r <= h) {
        /* One rectangle per row of the corners, and one for the straight middle. */
        xcb_rectangle_t *rects = calloc((size_t)(2 * r + 1), sizeof(xcb_rectangle_t));
        for (int row = 0; row < r; ++row) {
            const double dy = r - row - 0.5;
            const int inset = (int)(r - sqrt((double)r * r - dy * dy) + 0.5);
            cut += 4L * inset;
            rects[2 * row] = (xcb_rectangle_t){(int16_t)inset, (int16_t)row, (uint16_t)(w - 2 * inset), 1};
            rects[2 * row + 1] = (xcb_rectangle_t){(int16_t)inset, (int16_t)(h - 1 - row), (uint16_t)(w - 2 * inset), 1};
        }
        rects[2 * r] = (xcb_rectangle_t){0, (int16_t)r, (uint16_t)w, (uint16_t)(h - 2 * r)};
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, outer, 0, 0,
                             (uint32_t)(2 * r + 1), rects);
        free(rects);
    }
    xcb_map_window(c, inner);
    xcb_map_window(c, outer);
    xcb_flush(c);
    xcb_generic_event_t *event;
    int announced = 0;
    while ((event = xcb_wait_for_event(c))) {
        /* The server paints both background colours when it maps the windows. */
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !announced) {
            printf("%u\n", outer);
            if (cut > 0)
                printf("%ld\n", cut);
            fflush(stdout);
            announced = 1;
        }
        free(event);
    }
    return 0;
}
