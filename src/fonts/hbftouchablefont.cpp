#include "fonts/hbftouchablefont.h"

#include <QFile>

#include "common/diag.h"
#include "fonts/companionfonts.h"

std::unique_ptr<CHBFTouchableFont> LoadTouchableFont(const QString& fileName,
                                                     const SearchPath& path) {
    std::unique_ptr<CHBFTouchableFont> font;
    FindAlongSearchPath(
        QFile::encodeName(fileName).toStdString(),
        [&font](const std::string& candidate) {
            font = std::make_unique<CHBFTouchableFont>(QFile::decodeName(candidate.c_str()));
            if (!font->IsOpen()) {
                font.reset();
                return false;
            }
            // Companions are taken from the font's own folder only, so they
            // always come with the font they were made for.
            for (const int factor : companionfonts::kFactors) {
                auto companion = std::make_unique<CHBFBitmapFont>(QFile::decodeName(
                    companionfonts::CompanionFileName(candidate, factor).c_str()));
                if (companion->IsOpen() && !font->AddCompanion(std::move(companion))) {
                    OutputDiagnostic("LoadTouchableFont: a companion of the wrong size ignored\n");
                }
            }
            return true;
        },
        path);
    if (font) {
        font->SetRasterOperation(SRCAND);
    }
    return font;
}
