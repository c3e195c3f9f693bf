#include "gzip/gzip_check.h"

#include "elf/dlopen_note.h"
#include "elf/loaded_library.h"
#include "gzip/gzip_header.h"

#include <zlib.h>

namespace cellfit {
namespace {

// zlib is opened by its soname, and the note names it to packagers, so that a package's
// dependencies can list it.
constexpr DlopenLibrary zlibLibrary[] = {
    {"gzip", "Refuse gzip data, which is no headerless font", "recommended", zlibSoname}};

[[gnu::section(".note.dlopen"), gnu::used]] alignas(4) const
    auto zlibNote = dlopenNote<zlibLibrary>();

constexpr unsigned char reservedFlags = 0xE0;

// A gzip member's fixed header, as far as the bytes go, a header cut short included: the
// magic, the deflate method and no reserved flag.
bool hasGzipHeader(const unsigned char* bytes, std::size_t size) {
    return beginsGzipMember(bytes, size) && (size < 3 || bytes[2] == Z_DEFLATED) &&
           (size < 4 || (bytes[3] & reservedFlags) == 0);
}

// The few entry points of zlib this needs, found once it is loaded, `Stream` being its
// z_stream. zlib.h gives the types alone here: cellfit does not link zlib.
#define CELLFIT_ZLIB(X)                                                                            \
    X(inflateInitTwo, inflateInit2_, int,                                                          \
      (Stream * stream, int windowBits, const char* version, int streamSize))                      \
    X(inflate, inflate, int, (Stream * stream, int flush))                                         \
    X(inflateEnd, inflateEnd, int, (Stream * stream))

template <typename Stream> struct EntryPoints { CELLFIT_ZLIB(CELLFIT_ENTRY_POINT_FIELD) };
using Zlib = EntryPoints<z_stream>;
using HeaderEntryPoints = Zlib;
CELLFIT_ZLIB(CELLFIT_AS_THE_HEADER_DECLARES)

CELLFIT_DEFINE_ENTRY_POINT_LOADER(loadZlib, Zlib, CELLFIT_ZLIB, zlibSoname)

// Unpacks the first member, keeping nothing: false only where zlib finds its data corrupt.
// A member cut short is gzip data all the same, and so is one whole member whatever
// follows it (zero bytes, more members), as gzip -dc reads them.
bool firstMemberSound(const Zlib& zlib, const unsigned char* bytes, std::size_t size) {
    static unsigned char scratch[32768];
    z_stream stream{};
    if (zlib.inflateInitTwo(&stream, gzipWindowBits, ZLIB_VERSION, sizeof stream) != Z_OK) {
        return true; // nothing was learnt beyond the header
    }
    stream.next_in = const_cast<Bytef*>(bytes); // NOLINT: zlib's interface is older than const
    stream.avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    while (result == Z_OK && stream.avail_in != 0) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        result = zlib.inflate(&stream, Z_NO_FLUSH);
    }
    (void)zlib.inflateEnd(&stream);
    return result != Z_DATA_ERROR;
}

} // namespace

bool isGzipData(const unsigned char* bytes, std::size_t size) {
    if (!hasGzipHeader(bytes, size)) {
        return false;
    }
    Zlib zlib{};
    return !loadZlib(zlib) || firstMemberSound(zlib, bytes, size);
}

} // namespace cellfit
