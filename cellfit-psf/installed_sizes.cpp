#include "cellfit-psf/installed_sizes.h"

#include "psf/psf_font.h"
#include "psf/setupcon_name.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <iterator>

namespace cellfit {
namespace {

constexpr char consoleFonts[] = "/usr/share/consolefonts";

bool isListed(const InstalledSizes& found, std::size_t width, std::size_t height) {
    return std::any_of(found.sizes, found.sizes + found.count, [&](const InstalledSize& size) {
        return size.width == width && size.height == height;
    });
}

// The cell of the PSF font at `directory`/`fileName`, read into `buffer`; false where it
// does not read as one.
bool readCell(const char* directory, const char* fileName, FontBuffer& buffer, std::size_t& width,
              std::size_t& height) {
    char path[PATH_MAX];
    const int length = std::snprintf(path, sizeof path, "%s/%s", directory, fileName);
    FontFile file{};
    PsfFont psf{};
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path ||
        readFontFile(path, buffer, file) != FontFileProblem::None ||
        readPsf(file.bytes, file.size, psf) != PsfProblem::None) {
        return false;
    }
    width = psf.width;
    height = psf.height;
    return true;
}

// The fonts of `directory` named with the `stemLength` bytes at `stem`, of a size other
// than `own`'s, added to `found` while it has room.
void addFrom(const char* directory, const char* stem, const SetupconName& own, std::size_t ownWidth,
             std::size_t ownHeight, FontBuffer& buffer, InstalledSizes& found) {
    DIR* listing = opendir(directory);
    if (listing == nullptr) {
        return;
    }
    // cppcheck-suppress readdirCalled ; one thread, and readdir_r is deprecated
    for (const dirent* entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
        SetupconName name{};
        std::size_t width = 0;
        std::size_t height = 0;
        if (found.count == std::size(found.sizes) || !readSetupconName(entry->d_name, name) ||
            name.stemLength != own.stemLength ||
            std::memcmp(entry->d_name, stem, own.stemLength) != 0 ||
            !readCell(directory, entry->d_name, buffer, width, height) ||
            (width == ownWidth && height == ownHeight) || isListed(found, width, height)) {
            continue;
        }
        InstalledSize& size = found.sizes[found.count];
        const int length = name.width == 8
                               ? std::snprintf(size.name, sizeof size.name, "%.*s%zu",
                                               int(own.stemLength), stem, name.height)
                               : std::snprintf(size.name, sizeof size.name, "%.*s%zux%zu",
                                               int(own.stemLength), stem, name.height, name.width);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof size.name) {
            size.width = width;
            size.height = height;
            ++found.count;
        }
    }
    (void)closedir(listing);
}

} // namespace

void findInstalledSizes(const char* fontPath, std::size_t width, std::size_t height,
                        FontBuffer& buffer, InstalledSizes& found) {
    found.count = 0;
    const char* slash = std::strrchr(fontPath, '/');
    const char* fileName = slash == nullptr ? fontPath : slash + 1;
    SetupconName own{};
    if (!readSetupconName(fileName, own) || own.stemLength >= sizeof found.sizes[0].name) {
        return;
    }
    char directory[PATH_MAX];
    if (slash == nullptr) {
        (void)std::snprintf(directory, sizeof directory, ".");
    } else {
        (void)std::snprintf(directory, sizeof directory, "%.*s",
                            slash == fontPath ? 1 : int(slash - fontPath), fontPath);
    }
    addFrom(directory, fileName, own, width, height, buffer, found);
    addFrom(consoleFonts, fileName, own, width, height, buffer, found);
    std::sort(found.sizes, found.sizes + found.count,
              [](const InstalledSize& a, const InstalledSize& b) {
                  return a.height != b.height ? a.height < b.height : a.width < b.width;
              });
}

} // namespace cellfit
