/*
 * Finds the file and face index of a scalable font of one family through fontconfig. It searches
 * either the system configuration or one built from a given file. Only file and index are
 * requested, and the smallest match by path, then index, is returned. The deleters bind each
 * fontconfig object to a unique_ptr, so it is destroyed on every return path.
 */
#include "fonts/outlinefontfinder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

const FcChar8* Text(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

}  // namespace

Result<OutlineFontFile> FindOutlineFont(const std::string& family, const std::string& configFile) {
    std::unique_ptr<FcConfig, ConfigDeleter> own;
    FcConfig* config = nullptr;  // null: the system's current configuration
    // A private configuration is parsed and its font list built before use; `own` destroys it on
    // any exit, the error return included.
    if (!configFile.empty()) {
        own.reset(FcConfigCreate());
        if (!own || !FcConfigParseAndLoad(own.get(), Text(configFile), FcTrue) ||
            !FcConfigBuildFonts(own.get())) {
            return Status::Error(ErrorKind::kUnreadable,
                                 "cannot read the fontconfig configuration " + configFile);
        }
        config = own.get();
    } else if (!FcInit()) {
        return Status::Error(ErrorKind::kUnreadable, "fontconfig cannot read its configuration");
    }

    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    if (!pattern || !objects || !FcPatternAddString(pattern.get(), FC_FAMILY, Text(family)) ||
        !FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue)) {
        return Status::Error(ErrorKind::kInternal, "fontconfig: out of memory");
    }
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(config, pattern.get(), objects.get()));
    std::vector<OutlineFontFile> found;
    // A null font set counts as no match and ends in kNotFound.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        // FC_INDEX may be absent, in which case index stays 0, the face of a single-font file.
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        found.push_back({reinterpret_cast<const char*>(file), index, family});
    }
    if (found.empty()) {
        return Status::Error(ErrorKind::kNotFound, "no font of the family " + family);
    }
    // The same choice on every run, whatever order fontconfig lists them in.
    return *std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Ties on path are broken by index, e.g. faces 0 and 2 of one .ttc yield face 0.
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
}
