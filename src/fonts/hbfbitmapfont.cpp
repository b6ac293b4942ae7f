/*
 * Draws rows of lesson cells from an HBF bitmap font. The constructor opens the font and sizes a
 * one-glyph byte buffer and a monochrome image. For each cell, GetGlyphBits reads a glyph into the
 * shared buffer, or an outlined box when the glyph is missing. CopyGlyphToImage moves it into the
 * image, and DrawChar stretches the image to the cell, unless the cell is drawn large and a
 * large-glyph source has a glyph for it. DrawRow serves both fitted and flagged rows: a row with
 * no two-byte cell becomes one line of text, and any other row is laid out by LayOutRow and drawn
 * cell by cell, with optional crosses underneath.
 */
#include "fonts/hbfbitmapfont.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>

#include "lesson/card.h"
#include "platform/colors.h"

namespace {

// Margins of the box kept free of glyphs.
constexpr int kMarginX = 4;
constexpr int kMarginY = 3;

constexpr COLORREF kStrokeOrderMarkColor = RGB(0, 0, 255);  // blue
constexpr COLORREF kFeedbackMarkColor = RGB(255, 102, 0);   // orange

bool HasDoubleByteCell(const JpnCharList& cells) {
    return std::any_of(cells.begin(), cells.end(),
                       [](const JpnChar& cell) { return !cell.IsSingleByte(); });
}

// A cross marking a missing kind of data; (cx, bottom) is its anchor.
void DrawCross(CDeviceContext& dc, int cx, int bottom, COLORREF color) {
    // The cross is drawn twice: first in the button shadow colour, shifted one pixel right and
    // down, then in its own colour on top. The former pen is put back at the end.
    const QPen former = dc.SelectPen(CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNSHADOW)));
    dc.Polyline(std::array{QPoint(cx + 1, bottom - 6), QPoint(cx + 6, bottom - 1)});
    dc.Polyline(std::array{QPoint(cx + 6, bottom - 6), QPoint(cx + 1, bottom - 1)});
    dc.SelectPen(CreatePen(PS_SOLID, 2, color));
    dc.Polyline(std::array{QPoint(cx, bottom - 7), QPoint(cx + 5, bottom - 2)});
    dc.Polyline(std::array{QPoint(cx + 5, bottom - 7), QPoint(cx, bottom - 2)});
    dc.SelectPen(former);
}

}  // namespace

CHBFBitmapFont::CHBFBitmapFont(const QString& path) {
    // A font that fails to open leaves font_ null and open_ false; the object can still draw rows
    // that have only one-byte cells.
    font_ = OpenHbfFont(QFile::encodeName(path).toStdString()).ValueOr(nullptr);
    if (!font_) {
        return;
    }
    open_ = true;
    glyphWidth_ = font_->bitmapBox.width;
    glyphHeight_ = font_->bitmapBox.height;
    // The reader writes ceil(width / 8) bytes a row, so the buffer holds that,
    // whatever the width.
    glyphBuffer_.resize(HbfGlyphBytes(*font_));
    glyphImage_ = QImage(glyphWidth_, glyphHeight_, QImage::Format_Mono);
    // Index 0 of the mono image is the window text colour and index 1 the window colour, so 0 bits
    // draw as ink.
    glyphImage_.setColorTable(
        {ToQColor(GetSysColor(COLOR_WINDOWTEXT)).rgb(), ToQColor(GetSysColor(COLOR_WINDOW)).rgb()});
}

CHBFBitmapFont::~CHBFBitmapFont() {
    if (font_) {
        // The font handle is moved into CloseHbfFont, leaving font_ empty.
        CloseHbfFont(std::move(font_));
    }
}

void CHBFBitmapFont::DrawChars(CDeviceContext& dc, int x, int y, int width, int height,
                               const JpnCharList& cells, int alignment) {
    DrawCharsFitted(dc, x, y, width, height, cells, alignment, 0);
}

int CHBFBitmapFont::GetCharsWidth(const JpnCharList& cells) {
    const int n = static_cast<int>(cells.GetCount());
    // n glyphs plus a gap of glyphWidth / 8 between neighbours. Example: 3 cells of 16 pixels give
    // 48 + 2 * 2 = 52; an empty row gives 0.
    return n * glyphWidth_ + std::max(n - 1, 0) * (glyphWidth_ / 8);
}

const std::uint8_t* CHBFBitmapFont::GetGlyphBits(JpnChar cell) {
    if (cell.IsSingleByte() || !font_) {
        return nullptr;
    }
    // A glyph the reader cannot supply is replaced by an outlined box, so the cell still shows
    // something.
    if (ReadGlyphBitmap(*font_, cell.Code(), glyphBuffer_.data()) == nullptr) {
        FillMissingGlyph();
    }
    return glyphBuffer_.data();
}

void CHBFBitmapFont::FillMissingGlyph() {
    const int rowBytes = (glyphWidth_ + 7) / 8;
    std::fill(glyphBuffer_.begin(), glyphBuffer_.end(), std::uint8_t{0xFF});
    const auto setInk = [&](int column, int row) {
        // Bit 0x80 is the leftmost pixel of a byte, and clearing a bit makes ink. Example: column
        // 9 is byte 1 of its row, with mask 0x80 >> 1 = 0x40.
        glyphBuffer_[static_cast<std::size_t>(row * rowBytes + column / 8)] &=
            static_cast<std::uint8_t>(~(0x80u >> (column % 8)));
    };
    // Top and bottom rows, then left and right columns, give a one-pixel outline.
    for (int column = 0; column < glyphWidth_; ++column) {
        setInk(column, 0);
        setInk(column, glyphHeight_ - 1);
    }
    for (int row = 0; row < glyphHeight_; ++row) {
        setInk(0, row);
        setInk(glyphWidth_ - 1, row);
    }
}

void CHBFBitmapFont::DrawTextRow(CDeviceContext& dc, int x, int y, int width, int height,
                                 const JpnCharList& cells, int alignment) {
    QString text;
    text.reserve(static_cast<qsizetype>(cells.GetCount()));
    for (const JpnChar& cell : cells) {
        // Each cell's second field is taken as one UTF-16 code unit.
        text.append(QChar(static_cast<char16_t>(cell.second)));
    }
    const unsigned horizontal = alignment == kAlignCentre  ? DT_CENTER
                                : alignment == kAlignRight ? DT_RIGHT
                                                           : DT_LEFT;
    Rect rect{x, y, x + width, y + height};
    // The font's background mode applies only to this text and is restored afterwards.
    const int formerMode = dc.SetBkMode(backgroundMode_);
    dc.DrawTextW(text, rect, horizontal | DT_VCENTER);
    dc.SetBkMode(formerMode);
}

void CHBFBitmapFont::DrawCharsFitted(CDeviceContext& dc, int x, int y, int width, int height,
                                     const JpnCharList& cells, int alignment, int leftOffset) {
    // Mark height 0 leaves no room for marks; only the 3-pixel top and bottom margins come off the
    // height.
    DrawRow(dc, x, y, width, height - 2 * kMarginY, cells, nullptr, alignment, 0, leftOffset);
}

void CHBFBitmapFont::DrawCharsNatural(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                                      int alignment) {
    DrawCharsFitted(dc, x, y, glyphWidth_, glyphHeight_, cells, alignment, 0);
}

void CHBFBitmapFont::DrawChar(CDeviceContext& dc, int x, int y, int width, int height,
                              JpnChar cell) {
    if (cell.IsSingleByte()) {
        // Without DT_SINGLELINE the vertical centring has no effect: the
        // character stands at the top of its slot.
        Rect rect{x, y, x + width, y + height};
        const int formerMode = dc.SetBkMode(backgroundMode_);
        dc.DrawTextW(QString(QChar(static_cast<char16_t>(cell.second))), rect,
                     DT_CENTER | DT_VCENTER);
        dc.SetBkMode(formerMode);
        return;
    }
    // Compares the cell's height in device pixels with the glyph's natural height. For example, a
    // 20-pixel cell at device scale 2 counts as 40.
    const bool large = height * dc.DeviceScale() >= kLargeGlyphThreshold * glyphHeight_;
    if (large && largeGlyphs_) {
        // Glyph may give no image, and then the cell falls through to the enlarged bitmap below.
        if (const QImage* glyph = largeGlyphs_->Glyph(cell, dc.DeviceSize(x, y, width, height))) {
            // Under SRCAND no background colour is passed, so the ink lies over the target; any
            // other operation fills the cell with the window colour.
            dc.DrawDeviceImage(x, y, width, height, *glyph,
                               rasterOperation_ == SRCAND
                                   ? std::nullopt
                                   : std::optional<COLORREF>(GetSysColor(COLOR_WINDOW)));
            return;
        }
    }
    if (GetGlyphBits(cell) == nullptr) {
        return;
    }
    CopyGlyphToImage();
    // The last argument is true only when the cell counts as large, a large-glyph source is set,
    // and that source gave no glyph for the cell.
    dc.StretchBlt(x, y, width, height, glyphImage_, rasterOperation_, large && largeGlyphs_);
}

void CHBFBitmapFont::CopyGlyphToImage() {
    const std::size_t rowBytes = static_cast<std::size_t>((glyphWidth_ + 7) / 8);
    // Copied row by row because QImage pads each scanline to 32 bits, while the buffer packs rows
    // at ceil(width / 8) bytes.
    for (int row = 0; row < glyphHeight_; ++row) {
        std::memcpy(glyphImage_.scanLine(row),
                    &glyphBuffer_[static_cast<std::size_t>(row) * rowBytes], rowBytes);
    }
}

void CHBFBitmapFont::SetLargeGlyphs(std::unique_ptr<CLargeGlyphs> largeGlyphs) {
    largeGlyphs_ = std::move(largeGlyphs);
}

void CHBFBitmapFont::DrawCharNatural(CDeviceContext& dc, int x, int y, JpnChar cell) {
    DrawChar(dc, x, y, glyphWidth_, glyphHeight_, cell);
}

void CHBFBitmapFont::DrawFlaggedChars(CDeviceContext& dc, int x, int y, int width, int height,
                                      const JpnCharList& cells, const CByteArray& flags,
                                      int alignment, int markHeight, int leftOffset) {
    // The marks take markHeight - 3 pixels off the box's height.
    DrawRow(dc, x, y, width, height - markHeight - kMarginY, cells, &flags, alignment, markHeight,
            leftOffset);
}

void CHBFBitmapFont::DrawRow(CDeviceContext& dc, int x, int y, int width, int innerHeight,
                             const JpnCharList& cells, const CByteArray* flags, int alignment,
                             int markHeight, int leftOffset) {
    // Tested before open_, so a font that failed to open still draws text-only rows.
    if (!HasDoubleByteCell(cells)) {
        DrawTextRow(dc, x + kMarginX, y + kMarginY, width - 2 * kMarginX, innerHeight, cells,
                    alignment);
        return;
    }
    if (!open_) {
        return;
    }
    const RowLayout layout =
        LayOutRow(x, y, width, innerHeight, static_cast<int>(cells.GetCount()),
                  GetCharsWidth(cells), glyphWidth_, glyphHeight_, alignment, leftOffset);
    // The crosses' anchor lies markHeight pixels under the bottom of the glyphs.
    const int markBottom = layout.top + layout.glyphHeight + markHeight;
    const int halfWidth = layout.glyphWidth / 2;
    for (std::size_t j = 0; j < cells.GetCount(); ++j) {
        const int left = layout.LeftOf(static_cast<int>(j));
        DrawChar(dc, left, layout.top, layout.glyphWidth, layout.glyphHeight, cells[j]);
        if (flags == nullptr) {
            continue;
        }
        // A cell without a flag byte is drawn without marks.
        const std::uint8_t flag =
            j < flags->GetCount() ? (*flags)[j] : kFlagStrokeData | kFlagFeedbackData;
        // Stroke-order crosses are centred in the cell's left half and feedback crosses in its
        // right half. With 32-pixel glyphs, halfWidth is 16, so the crosses sit at left + 5 and
        // left + 21.
        if (!(flag & kFlagStrokeData)) {
            DrawCross(dc, left + (halfWidth - 5) / 2, markBottom, kStrokeOrderMarkColor);
        }
        if (!(flag & kFlagFeedbackData)) {
            DrawCross(dc, left + halfWidth + (halfWidth - 5) / 2, markBottom, kFeedbackMarkColor);
        }
    }
}

void CHBFBitmapFont::DrawCharsNaturalAt(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                                        int alignment, int leftOffset) {
    DrawCharsFitted(dc, x, y, glyphWidth_, glyphHeight_, cells, alignment, leftOffset);
}
