/* Runs inside the console test's guest: reads back the font the kernel holds for a
 * virtual terminal, and puts glyph numbers straight into its screen.
 *
 *   kdfont get TTY         prints "COUNT WIDTH HEIGHT COLUMNS ROWS" (the screen's size
 *                          in cells), then one line of hexadecimal for each glyph: its
 *                          HEIGHT rows of ceil(WIDTH / 8) bytes. Fonts over 32 lines are
 *                          read with the tall form of the call, where the kernel has it.
 *   kdfont show VCS COUNT [FIRST]
 *                          writes glyphs FIRST (0 if not given) to COUNT - 1 into the
 *                          screen memory VCS (/dev/vcsN) from its first cell on, as many
 *                          as it holds
 */
#include <fcntl.h>
#include <linux/kd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

enum { maxGlyphs = 512, maxRows = 128, maxLineBytes = 8 };

/* The kernels that take fonts over 32 lines hand them out whole with this call, each glyph
 * in as many rows as asked for; older ones have no such call and refuse it. */
#ifndef KD_FONT_OP_GET_TALL
#define KD_FONT_OP_GET_TALL 5
#endif

static unsigned char data[maxGlyphs * maxRows * maxLineBytes];

static int get(const char* tty) {
    int handle = open(tty, O_RDWR);
    if (handle < 0) {
        perror(tty);
        return 1;
    }
    struct console_font_op op;
    memset(&op, 0, sizeof op);
    op.op = KD_FONT_OP_GET_TALL;
    op.width = 64;
    op.height = maxRows;
    op.charcount = maxGlyphs;
    op.data = data;
    unsigned pitch = maxRows;
    if (ioctl(handle, KDFONTOP, &op) != 0) {
        /* the kernel hands every glyph out in 32 rows, whatever its height */
        memset(&op, 0, sizeof op);
        op.op = KD_FONT_OP_GET;
        op.width = 32;
        op.height = 32;
        op.charcount = maxGlyphs;
        op.data = data;
        pitch = 32;
        if (ioctl(handle, KDFONTOP, &op) != 0) {
            perror("KDFONTOP");
            return 1;
        }
    }
    struct winsize size;
    if (ioctl(handle, TIOCGWINSZ, &size) != 0) {
        perror("TIOCGWINSZ");
        return 1;
    }
    unsigned lineBytes = (op.width + 7) / 8;
    printf("%u %u %u %u %u\n", op.charcount, op.width, op.height, size.ws_col, size.ws_row);
    for (unsigned glyph = 0; glyph < op.charcount; ++glyph) {
        const unsigned char* rows = data + glyph * pitch * lineBytes;
        for (unsigned i = 0; i < op.height * lineBytes; ++i) {
            printf("%02x", rows[i]);
        }
        printf("\n");
    }
    return fflush(stdout) != 0;
}

static int show(const char* vcs, int count, int first) {
    int handle = open(vcs, O_WRONLY);
    if (handle < 0) {
        perror(vcs);
        return 1;
    }
    unsigned char glyphs[maxGlyphs];
    for (int i = first; i < count; ++i) {
        glyphs[i - first] = (unsigned char)i;
    }
    /* a screen of fewer cells takes what it holds */
    if (write(handle, glyphs, (size_t)(count - first)) < 0) {
        perror("write");
        return 1;
    }
    return close(handle) != 0;
}

int main(int argc, char* argv[]) {
    if (argc == 3 && strcmp(argv[1], "get") == 0) {
        return get(argv[2]);
    }
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "show") == 0) {
        int count = atoi(argv[3]);
        int first = argc == 5 ? atoi(argv[4]) : 0;
        if (count < 0 || count > maxGlyphs || first < 0 || first > count) {
            fputs("kdfont: no such glyphs\n", stderr);
            return 2;
        }
        return show(argv[2], count, first);
    }
    fputs("usage: kdfont get TTY | kdfont show VCS COUNT [FIRST]\n", stderr);
    return 2;
}
