/* Runs inside the console test's guest: reads back the font the kernel holds for a
 * virtual terminal, and puts glyph numbers straight into its screen.
 *
 *   kdfont get TTY         prints "COUNT WIDTH HEIGHT COLUMNS ROWS" (the screen's size
 *                          in cells), then one line of hexadecimal for each glyph: its
 *                          HEIGHT rows of ceil(WIDTH / 8) bytes
 *   kdfont show VCS COUNT  writes glyphs 0 to COUNT - 1 into the screen memory VCS
 *                          (/dev/vcsN) from its first cell on
 */
#include <fcntl.h>
#include <linux/kd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

enum { maxGlyphs = 512, maxRows = 32, maxLineBytes = 4 };

static unsigned char data[maxGlyphs * maxRows * maxLineBytes];

static int get(const char* tty) {
    int handle = open(tty, O_RDWR);
    if (handle < 0) {
        perror(tty);
        return 1;
    }
    struct console_font_op op;
    memset(&op, 0, sizeof op);
    op.op = KD_FONT_OP_GET;
    op.width = 32;
    op.height = 32;
    op.charcount = maxGlyphs;
    op.data = data;
    if (ioctl(handle, KDFONTOP, &op) != 0) {
        perror("KDFONTOP");
        return 1;
    }
    struct winsize size;
    if (ioctl(handle, TIOCGWINSZ, &size) != 0) {
        perror("TIOCGWINSZ");
        return 1;
    }
    /* The kernel hands every glyph out in 32 rows, whatever its height. */
    unsigned lineBytes = (op.width + 7) / 8;
    printf("%u %u %u %u %u\n", op.charcount, op.width, op.height, size.ws_col, size.ws_row);
    for (unsigned glyph = 0; glyph < op.charcount; ++glyph) {
        const unsigned char* rows = data + glyph * 32 * lineBytes;
        for (unsigned i = 0; i < op.height * lineBytes; ++i) {
            printf("%02x", rows[i]);
        }
        printf("\n");
    }
    return fflush(stdout) != 0;
}

static int show(const char* vcs, int count) {
    int handle = open(vcs, O_WRONLY);
    if (handle < 0) {
        perror(vcs);
        return 1;
    }
    unsigned char glyphs[maxGlyphs];
    for (int i = 0; i < count; ++i) {
        glyphs[i] = (unsigned char)i;
    }
    if (write(handle, glyphs, (size_t)count) != count) {
        perror("write");
        return 1;
    }
    return close(handle) != 0;
}

int main(int argc, char* argv[]) {
    if (argc == 3 && strcmp(argv[1], "get") == 0) {
        return get(argv[2]);
    }
    if (argc == 4 && strcmp(argv[1], "show") == 0) {
        return show(argv[2], atoi(argv[3]));
    }
    fputs("usage: kdfont get TTY | kdfont show VCS COUNT\n", stderr);
    return 2;
}
