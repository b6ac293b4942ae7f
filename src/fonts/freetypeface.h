#pragma once
// A FreeType library with the one face opened in it; both are released
// together when the holder goes.

#include <ft2build.h>
#include FT_FREETYPE_H

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};
