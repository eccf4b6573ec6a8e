#include "pictures/HeifLibrary.h"

#include <QLibrary>

#include <cstdio>

namespace {

std::unique_ptr<HeifLibrary> Load() {
    // The name of Debian's libheif1, without the folder: the system's own
    // search finds it.
    QLibrary library(QStringLiteral("heif"), 1);
    if (!library.load()) {
        std::fprintf(stderr, "koropotto: %s\n", qPrintable(library.errorString()));
        return nullptr;
    }
    auto heif = std::make_unique<HeifLibrary>();
    bool whole = true;
#define KOROPOTTO_HEIF_RESOLVE(name)                                                               \
    heif->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                      \
    whole = whole && heif->name;
    KOROPOTTO_HEIF_FUNCTIONS(KOROPOTTO_HEIF_RESOLVE)
#undef KOROPOTTO_HEIF_RESOLVE
    if (!whole) {
        std::fprintf(stderr, "koropotto: %s lacks a function this program uses\n",
                     qPrintable(library.fileName()));
        return nullptr;
    }
    // Its decoders are found once for the program and never undone; the
    // library stays loaded to the end (QLibrary does not unload on its own).
    heif->heif_init(nullptr);
    return heif;
}

} // namespace

const HeifLibrary* Heif() {
    static const std::unique_ptr<HeifLibrary> loaded = Load();
    return loaded.get();
}
