/* Drives KWin the way a person's keyboard and pointer would, through its
 * org_kde_kwin_fake_input protocol, so the input reaches native Wayland
 * windows and XWayland ones alike. Built and run by kde.sh; KWin lets it in
 * once a desktop entry naming this binary lists the interface in
 * X-KDE-Wayland-Interfaces.
 *
 *   kwin-fake-input type WORD     press and release each letter (a-z) of WORD
 *   kwin-fake-input key NAME      Return, Escape or Shift
 *   kwin-fake-input click X Y     left click at X,Y (global coordinates)
 */
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fake;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data; (void)registry; (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

static const int letter_codes[26] = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

static void press(struct wl_display *display, int code)
{
    org_kde_kwin_fake_input_keyboard_key(fake, code, 1);
    wl_display_roundtrip(display);
    usleep(15000);
    org_kde_kwin_fake_input_keyboard_key(fake, code, 0);
    wl_display_roundtrip(display);
    usleep(15000);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s type WORD | key Return|Escape|Shift | click X Y\n", argv[0]);
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    if (!fake) {
        fprintf(stderr, "the compositor offers no org_kde_kwin_fake_input v4 to this program\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "farlook desktop test", "drives the test");
    if (strcmp(argv[1], "type") == 0) {
        for (const char *c = argv[2]; *c; ++c) {
            if (*c >= 'a' && *c <= 'z')
                press(display, letter_codes[*c - 'a']);
        }
    } else if (strcmp(argv[1], "key") == 0) {
        const char *name = argv[2];
        press(display, strcmp(name, "Escape") == 0 ? KEY_ESC
                : strcmp(name, "Shift") == 0    ? KEY_LEFTSHIFT
                                                : KEY_ENTER);
    } else if (strcmp(argv[1], "click") == 0 && argc >= 4) {
        org_kde_kwin_fake_input_pointer_motion_absolute(
            fake, wl_fixed_from_int(atoi(argv[2])), wl_fixed_from_int(atoi(argv[3])));
        wl_display_roundtrip(display);
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, 1);
        wl_display_roundtrip(display);
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, 0);
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
