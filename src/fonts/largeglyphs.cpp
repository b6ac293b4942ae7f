/*
 * Builds the large-glyph renderer from a lesson type's outline families and serves glyph images
 * per cell and size. Open turns each family into a face through the lookup and skips any that are
 * missing or fail to open. Glyph decodes a cell to a code point and lets the first face that has
 * it render the glyph. It then tints the coverage with the window-text ink and stores the image in
 * the LRU cache, keyed by code and size.
 */
#include "fonts/largeglyphs.h"

#include "common/diag.h"
#include "lesson/lessontext.h"
#include "platform/colors.h"

CLargeGlyphs::CLargeGlyphs(std::vector<std::unique_ptr<COutlineFont>> faces, LessonType lessonType,
                           std::size_t cacheBytes)
    : faces_(std::move(faces)),
      lessonType_(lessonType),
      toUtf32_(MakeCodePointConverter(lessonType)),
      ink_(ToQColor(GetSysColor(COLOR_WINDOWTEXT)).rgb()),
      cache_(cacheBytes) {}

CLargeGlyphs::~CLargeGlyphs() = default;

Result<std::unique_ptr<CLargeGlyphs>> CLargeGlyphs::Open(LessonType lessonType,
                                                         LargeCharacters style,
                                                         const OutlineFontLookup& lookup) {
    std::vector<std::unique_ptr<COutlineFont>> faces;
    std::string families;
    // `families` collects every name tried, found or not, so the kNotFound message lists them all
    // comma-separated, e.g. "A, B".
    for (const std::string& family : OutlineFamiliesFor(lessonType, style)) {
        families += (families.empty() ? "" : ", ") + family;
        Result<OutlineFontFile> file = lookup ? lookup(family) : FindOutlineFont(family);
        // A family the lookup does not find is skipped without a diagnostic; only a found font
        // that then fails to open leaves one.
        if (!file) {
            continue;
        }
        Result<std::unique_ptr<COutlineFont>> face = COutlineFont::Open(*file);
        if (!face) {
            OutputDiagnostic("CLargeGlyphs::Open: " + face.Message() + "\n");
            continue;
        }
        faces.push_back(std::move(*face));
    }
    if (faces.empty()) {
        return Status::Error(ErrorKind::kNotFound, "no outline font installed of " + families);
    }
    return std::make_unique<CLargeGlyphs>(std::move(faces), lessonType);
}

const std::string& CLargeGlyphs::Family() const {
    static const std::string kNone;
    // kNone is static so that the returned reference stays valid when there are no faces.
    return faces_.empty() ? kNone : faces_.front()->Family();
}

std::vector<std::string> CLargeGlyphs::Families() const {
    std::vector<std::string> families;
    for (const std::unique_ptr<COutlineFont>& face : faces_) {
        families.push_back(face->Family());
    }
    return families;
}

const QImage* CLargeGlyphs::Glyph(JpnChar cell, QSize size) {
    if (cell.IsSingleByte() || size.isEmpty()) {
        return nullptr;
    }
    const Key key{cell.Code(), size.width(), size.height()};
    // The cache is checked before decoding, so drawing the same cell at the same size again costs
    // only the lookup.
    if (const QImage* cached = cache_.Find(key)) {
        return cached;
    }
    const std::optional<char32_t> ch = CellToCodePoint(cell, lessonType_, toUtf32_);
    if (!ch) {
        return nullptr;
    }
    for (const std::unique_ptr<COutlineFont>& face : faces_) {
        if (!face->HasGlyph(*ch)) {
            continue;
        }
        const std::optional<GlyphCoverage> coverage =
            face->Render(*ch, size.width(), size.height());
        // The first face that has the character decides: if it fails to render, the later faces
        // are not tried.
        if (!coverage) {
            return nullptr;
        }
        QImage image(coverage->width, coverage->height, QImage::Format_ARGB32_Premultiplied);
        const std::uint8_t* alpha = coverage->pixels.data();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x, ++alpha) {
                // Each coverage byte becomes the alpha of the ink colour, premultiplied, and zero
                // coverage stays fully transparent.
                line[x] = *alpha == 0
                              ? 0
                              : qPremultiply(qRgba(qRed(ink_), qGreen(ink_), qBlue(ink_), *alpha));
            }
        }
        // The image's byte count is its weight against the cache budget.
        const std::size_t bytes = static_cast<std::size_t>(image.sizeInBytes());
        return &cache_.Put(key, std::move(image), bytes);
    }
    return nullptr;
}
