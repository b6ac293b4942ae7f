/*
 * Loads a touchable bitmap font by trying each candidate path that FindAlongSearchPath offers to
 * the lambda, then sets its raster operation.
 */
#include "fonts/hbftouchablefont.h"

#include <QFile>

std::unique_ptr<CHBFTouchableFont> LoadTouchableFont(const QString& fileName,
                                                     const SearchPath& path) {
    std::unique_ptr<CHBFTouchableFont> font;
    FindAlongSearchPath(
        QFile::encodeName(fileName).toStdString(),
        [&font](const std::string& candidate) {
            font = std::make_unique<CHBFTouchableFont>(QFile::decodeName(candidate.c_str()));
            // A font that did not open is discarded, so `font` is non-null only for the candidate
            // that was accepted with true.
            if (!font->IsOpen()) {
                font.reset();
                return false;
            }
            return true;
        },
        path);
    if (font) {
        font->SetRasterOperation(SRCAND);
    }
    return font;
}
