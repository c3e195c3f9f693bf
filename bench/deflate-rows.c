/* What a picture cannot avoid: zlib's own deflate, at the level PNG writes with (6), of the
   picture's rows as plain RGB bytes, read from standard input. bench/sheet-cost.sh counts
   deflate_rows alone, in this process, with the zlib cellfit-sheet links. */
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

/* The rows deflated into `out`, as one zlib stream; its size, or 0 where it failed. */
__attribute__((noinline)) unsigned long deflate_rows(const unsigned char* rows, size_t size,
                                                     unsigned char* out, size_t room) {
    z_stream stream = {0};
    if (deflateInit(&stream, 6) != Z_OK) {
        return 0;
    }
    stream.next_in = (unsigned char*)rows;
    stream.avail_in = (uInt)size;
    stream.next_out = out;
    stream.avail_out = (uInt)room;
    const int done = deflate(&stream, Z_FINISH);
    const unsigned long written = stream.total_out;
    deflateEnd(&stream);
    return done == Z_STREAM_END ? written : 0;
}

int main(void) {
    size_t size = 0;
    size_t room = (size_t)1 << 20;
    unsigned char* rows = malloc(room);
    for (size_t got; rows != NULL && (got = fread(rows + size, 1, room - size, stdin)) > 0;) {
        size += got;
        if (size == room) {
            room *= 2;
            unsigned char* more = realloc(rows, room);
            if (more == NULL) {
                free(rows);
                return 1;
            }
            rows = more;
        }
    }
    const size_t bound = compressBound((uLong)size);
    unsigned char* out = malloc(bound);
    const int failed = rows == NULL || out == NULL || deflate_rows(rows, size, out, bound) == 0;
    free(rows);
    free(out);
    return failed;
}
