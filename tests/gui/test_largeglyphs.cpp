// Large glyphs: a glyph drawn at 1.5 times its font's size or more on the
// device is rendered from an outline font at exactly its size in device
// pixels, in the same rectangle; below that the bitmap is drawn as before.
// Kai and Ming each draw their own family (compared with that font rendered
// directly by FreeType); without the font the bitmap is enlarged smoothly and
// the learner is told once; in the wide arrangement no large glyph is made of
// blocks, at a device pixel ratio of 1 or 2.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/velmora.h"
#include "common/codepage.h"
#include "common/encodingconverter.h"
#include "common/environment.h"
#include "display/combojpndisplay.h"
#include "display/euctextblitter.h"
#include "display/flaggedjpndisplay.h"
#include "display/fontchoice.h"
#include "fonts/freetypeface.h"
#include "fonts/hbftouchablefont.h"
#include "fonts/largeglyphs.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "window/statusarea.h"
#include "window/windowfunctions.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// 國 in Big5, the code of the small fonts made here.
constexpr std::uint16_t kCode = 0xB0EA;
const JpnChar kCell = JpnChar::Double(0xB0, 0xEA);

// A pattern no outline gives: the font's own bitmap, 8 x 8.
bool BaseInk(int x, int y) {
    return (x + 2 * y) % 3 == 0;
}

// A white picture of `width` x `height` logical pixels on a device of `ratio`,
// drawn on, then handed back in device pixels.
QImage DrawOnDevice(double ratio, int width, int height,
                    const std::function<void(CDeviceContext&)>& draw) {
    QImage image = guitest::BlankImage(static_cast<int>(std::ceil(width * ratio)),
                                       static_cast<int>(std::ceil(height * ratio)));
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        CDeviceContext dc(painter);
        draw(dc);
    }
    image.setDevicePixelRatio(1);
    return image;
}

bool IsGrey(QRgb pixel) {
    return qRed(pixel) > 0 && qRed(pixel) < 255;
}

// The cells of UTF-8 `text` in Big5 (or `encoding`).
JpnCharList CellsOf(const std::string& text, const char* encoding = "BIG5") {
    CEncodingConverter converter("UTF-8", encoding);
    const std::string bytes = converter.Convert(text).value_or("");
    JpnCharList cells;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        cells.Add(JpnChar::Double(static_cast<std::uint8_t>(bytes[i]),
                                  static_cast<std::uint8_t>(bytes[i + 1])));
    }
    return cells;
}

// Darkness (0 = white, 1 = black) of a picture's area, cut to its ink and
// averaged down to n x n: a shape to compare whatever its size and place.
std::vector<double> Shape(const QImage& image, const QRect& area, int n = 40) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    std::vector<double> shape(static_cast<std::size_t>(n * n), 0);
    if (ink.isEmpty()) {
        return shape;
    }
    const QImage cut = image.copy(ink)
                           .convertToFormat(QImage::Format_Grayscale8)
                           .scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            shape[static_cast<std::size_t>(y * n + x)] = 1.0 - qGray(cut.pixel(x, y)) / 255.0;
        }
    }
    return shape;
}

double Difference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / static_cast<double>(a.size());
}

// `ch` as the face of `family` renders it by itself (FreeType, no hinting,
// `pixels` per em), black on white.
QImage RenderDirectly(const std::string& family, char32_t ch, int pixels) {
    const Result<OutlineFontFile> file = FindOutlineFont(family);
    if (!file) {
        ADD_FAILURE() << file.Message();
        return {};
    }
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0 ||
        FT_New_Face(ft.library, file->path.c_str(), file->index, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixels)) != 0 ||
        FT_Load_Char(ft.face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        ADD_FAILURE() << "FreeType cannot render " << family;
        return {};
    }
    const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
    QImage image =
        guitest::BlankImage(static_cast<int>(bitmap.width) + 2, static_cast<int>(bitmap.rows) + 2);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            const int grey = 255 - bitmap.buffer[y * bitmap.pitch + x];
            image.setPixel(static_cast<int>(x) + 1, static_cast<int>(y) + 1,
                           qRgb(grey, grey, grey));
        }
    }
    return image;
}

class LargeGlyphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guitest::WriteHbfFont(QString::fromStdString(dir_.path()), QStringLiteral("base"), 8, 8,
                              kCode, 1, [](int, int x, int y) { return BaseInk(x, y); });
        bare_ = Load();
        withOutline_ = Load();
        ASSERT_NE(bare_, nullptr);
        ASSERT_NE(withOutline_, nullptr);
        Result<std::unique_ptr<CLargeGlyphs>> glyphs =
            CLargeGlyphs::Open(LessonType::kBig5, LargeCharacters::kKai);
        ASSERT_TRUE(glyphs) << glyphs.Message();
        withOutline_->SetLargeGlyphs(std::move(*glyphs));
    }

    std::unique_ptr<CHBFTouchableFont> Load() const {
        return LoadTouchableFont(QStringLiteral("base.hbf"), {dir_.path()});
    }

    // A fontconfig configuration that finds no font at all.
    OutlineFontLookup NothingInstalled() {
        std::filesystem::create_directories(dir_.File("nofonts"));
        std::ofstream(dir_.File("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir_.File("nofonts")
            << "</dir><cachedir>" << dir_.File("cache") << "</cachedir></fontconfig>\n";
        const std::string config = dir_.File("fonts.conf");
        return [config](const std::string& family) { return FindOutlineFont(family, config); };
    }

    TempDir dir_;
    std::unique_ptr<CHBFTouchableFont> bare_;
    std::unique_ptr<CHBFTouchableFont> withOutline_;
};

// Below 1.5 times the font's size on the device the bitmap is drawn exactly
// as without large glyphs; at scale 1 and ratio 1 pixel for pixel.
TEST_F(LargeGlyphTest, BelowTheThresholdTheBitmapIsDrawnAsBefore) {
    struct Case {
        double ratio;
        int size;  // logical pixels
    };
    for (const Case c : {Case{1, 8}, Case{1.25, 8}, Case{1, 11}, Case{1.25, 9}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", size " << c.size);
        const auto draw = [&](CHBFTouchableFont& font) {
            return DrawOnDevice(c.ratio, 40, 40, [&](CDeviceContext& dc) {
                font.DrawChar(dc, 3, 5, c.size, c.size, kCell);
            });
        };
        EXPECT_EQ(draw(*withOutline_), draw(*bare_));
    }
    const QImage image = DrawOnDevice(
        1, 20, 20, [&](CDeviceContext& dc) { withOutline_->DrawCharNatural(dc, 3, 5, kCell); });
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool glyph = x >= 3 && x < 11 && y >= 5 && y < 13;
            ASSERT_EQ(guitest::PixelAt(image, x, y) == RGB(0, 0, 0), glyph && BaseInk(x - 3, y - 5))
                << x << "," << y;
        }
    }
}

// From 1.5 times on: the outline glyph rendered at the size of the device
// rectangle the bitmap would fill, drawn one to one into it, antialiased,
// and nothing outside it.
TEST_F(LargeGlyphTest, LargeGlyphsAreTheOutlineAtExactlyTheDeviceSize) {
    struct Case {
        double ratio;
        int x, y, size;  // logical pixels
    };
    const Case cases[] = {
        {1, 4, 6, 12},     // 1.5 times: the threshold
        {1, 4, 6, 80},     // scale 10
        {2, 4, 6, 8},      // natural size on a screen of ratio 2
        {2, 5, 3, 120},    // the wide hanzi row on ratio 2
        {1.5, 5, 5, 8},    // natural size at 1.5
        {1.25, 3, 7, 16},  // scale 2 at 1.25: fractional device edges
        {1, 0, 0, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", size " << c.size);
        const int canvas = c.size + 20;
        QSize deviceSize;
        const QImage image = DrawOnDevice(c.ratio, canvas, canvas, [&](CDeviceContext& dc) {
            deviceSize = dc.DeviceSize(c.x, c.y, c.size, c.size);
            withOutline_->DrawChar(dc, c.x, c.y, c.size, c.size, kCell);
        });
        const QRect device(qRound(c.x * c.ratio), qRound(c.y * c.ratio), deviceSize.width(),
                           deviceSize.height());
        EXPECT_EQ(device.right() + 1, qRound((c.x + c.size) * c.ratio));
        const QImage* glyph = withOutline_->LargeGlyphs()->Glyph(kCell, deviceSize);
        ASSERT_NE(glyph, nullptr);
        QImage expected = guitest::BlankImage(image.width(), image.height());
        {
            QPainter painter(&expected);
            painter.drawImage(device.topLeft(), *glyph);
        }
        ASSERT_EQ(image, expected);
        EXPECT_TRUE(guitest::InkBounds(image, image.rect(), kWhite).united(device) == device);
        int grey = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                grey += IsGrey(image.pixel(x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(grey, deviceSize.height() / 2);
    }
}

// Each glyph is rendered once per size and kept.
TEST_F(LargeGlyphTest, AGlyphIsRenderedOncePerSize) {
    CLargeGlyphs& glyphs = *withOutline_->LargeGlyphs();
    const QImage* first = glyphs.Glyph(kCell, QSize(96, 96));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(glyphs.Glyph(kCell, QSize(96, 96)), first);
    EXPECT_EQ(glyphs.CachedGlyphs(), 1u);
    ASSERT_NE(glyphs.Glyph(kCell, QSize(97, 96)), nullptr);
    EXPECT_EQ(glyphs.CachedGlyphs(), 2u);
    EXPECT_EQ(glyphs.Glyph(JpnChar::Single('a'), QSize(96, 96)), nullptr);
    EXPECT_EQ(glyphs.Glyph(JpnChar::Double(0xFF, 0xFF), QSize(96, 96)), nullptr);  // not Big5
}

// The full-text viewer draws its glyph words at natural size: on a screen of
// ratio 2 they are large glyphs.
TEST_F(LargeGlyphTest, TheFullTextViewerOnARatioTwoScreenDrawsLargeGlyphs) {
    CEUCTextBlitter blitter;
    blitter.SetFont(withOutline_.get());
    JpnCharList cells;
    cells.Add(kCell);
    const QImage image = DrawOnDevice(2, 100, 40, [&](CDeviceContext& dc) {
        blitter.SplitCells(cells, LessonType::kBig5);
        blitter.MeasureWords(dc);
        Rect rect{0, 0, 100, 40};
        blitter.LayoutWords(rect);
        blitter.DrawTextLine(dc);
    });
    const QRect ink = guitest::InkBounds(image, image.rect(), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.width(), 16);
    EXPECT_LE(ink.height(), 16);
    int grey = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            grey += IsGrey(image.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 8);
}

// Kai draws from TW-Kai (Big5) or AR PL UKai CN (GB2312), Ming from AR PL
// UMing: each large glyph is nearest in shape to its own family rendered
// directly, among the designs that could have drawn it (for Big5 Kai also AR
// PL UKai TW, which TW-Kai comes before), and close to it.
TEST_F(LargeGlyphTest, KaiAndMingEachDrawTheirOwnFamily) {
    struct Case {
        LessonType lessonType;
        const char* encoding;
        LargeCharacters style;
        const char* family;
        std::vector<std::string> others;
    };
    const Case cases[] = {
        {LessonType::kBig5,
         "BIG5",
         LargeCharacters::kKai,
         "TW-Kai",
         {"AR PL UKai TW", "AR PL UMing TW"}},
        {LessonType::kBig5,
         "BIG5",
         LargeCharacters::kMing,
         "AR PL UMing TW",
         {"TW-Kai", "AR PL UKai TW"}},
        {LessonType::kGb, "GB2312", LargeCharacters::kKai, "AR PL UKai CN", {"AR PL UMing CN"}},
        {LessonType::kGb, "GB2312", LargeCharacters::kMing, "AR PL UMing CN", {"AR PL UKai CN"}},
    };
    // Characters whose Kai and Ming forms differ: the dots and hooks of 之,
    // the bottom of 糸, the top stroke of 言, and 心.
    const std::u32string characters = U"之糸言心";
    for (const Case& c : cases) {
        Result<std::unique_ptr<CLargeGlyphs>> glyphs = CLargeGlyphs::Open(c.lessonType, c.style);
        ASSERT_TRUE(glyphs) << glyphs.Message();
        ASSERT_EQ((*glyphs)->Family(), c.family);
        for (const char32_t ch : characters) {
            SCOPED_TRACE(testing::Message() << c.family << " U+" << std::hex << std::uint32_t(ch));
            const JpnCharList cells = CellsOf(Utf32ToUtf8(std::u32string(1, ch)), c.encoding);
            ASSERT_EQ(cells.GetCount(), 1u);
            const QImage* glyph = (*glyphs)->Glyph(cells[0], QSize(160, 160));
            ASSERT_NE(glyph, nullptr);
            QImage drawn = guitest::BlankImage(160, 160);
            QPainter(&drawn).drawImage(0, 0, *glyph);
            const std::vector<double> shape = Shape(drawn, drawn.rect());
            const auto differenceTo = [&](const std::string& family) {
                const QImage direct = RenderDirectly(family, ch, 150);
                return Difference(shape, Shape(direct, direct.rect()));
            };
            const double own = differenceTo(c.family);
            EXPECT_LT(own, 0.05);
            for (const std::string& other : c.others) {
                EXPECT_LT(2 * own, differenceTo(other)) << other;
            }
        }
    }
}

// Without the outline font (a fontconfig configuration that finds nothing)
// a large glyph is the bitmap enlarged smoothly (a font without large glyphs
// enlarges it in blocks, as a bitmap font always did), and the notice names
// the family once; the program goes on.
TEST_F(LargeGlyphTest, WithoutTheFontTheBitmapIsEnlargedAndTheLearnerToldOnce) {
    std::vector<QString> notices;
    std::vector<std::unique_ptr<CHBFTouchableFont>> fonts;
    CFontChoice choice([this](const QString&) { return Load(); }, [] { FAIL() << "quit"; },
                       NothingInstalled());
    choice.SetNotice([&notices](const QString& text) { notices.push_back(text); });
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, CFontChoice::HandOut{}));
    for (CHBFTouchableFont* font : {choice.LargeFont(), choice.SmallFont()}) {
        ASSERT_NE(font->LargeGlyphs(), nullptr);
        EXPECT_TRUE(font->LargeGlyphs()->Families().empty());
    }
    ASSERT_EQ(
        notices,
        (std::vector<QString>{QStringLiteral("AR PL UKai TW is not installed: large characters are "
                                             "enlarged")}));

    // A smooth enlargement: grey between the bitmap's pixels, whose centres
    // keep their ink.
    const QImage image = DrawOnDevice(1, 100, 100, [&](CDeviceContext& dc) {
        choice.LargeFont()->DrawChar(dc, 0, 0, 80, 80, kCell);
    });
    int grey = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            grey += IsGrey(image.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 200);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(qGray(image.pixel(x * 10 + 5, y * 10 + 5)) < 128, BaseInk(x, y))
                << x << "," << y;
        }
    }
    EXPECT_EQ(guitest::InkBounds(image, image.rect(), kWhite).united(QRect(0, 0, 80, 80)),
              QRect(0, 0, 80, 80));
    const QImage blocks = DrawOnDevice(
        1, 100, 100, [&](CDeviceContext& dc) { bare_->DrawChar(dc, 0, 0, 80, 80, kCell); });
    EXPECT_EQ(guitest::CountPixels(blocks, RGB(0, 0, 0), blocks.rect()) +
                  guitest::CountPixels(blocks, kWhite, blocks.rect()),
              100 * 100);

    // Ming, GB2312, then Big5 Kai again: each missing family is named once.
    choice.SetLargeCharacters(LargeCharacters::kMing);
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kGb, nullptr, CFontChoice::HandOut{}));
    choice.SetLargeCharacters(LargeCharacters::kKai);
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, CFontChoice::HandOut{}));
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_TRUE(notices[1].startsWith(QStringLiteral("AR PL UMing TW ")));
    EXPECT_TRUE(notices[2].startsWith(QStringLiteral("AR PL UMing CN ")));
    EXPECT_TRUE(notices[3].startsWith(QStringLiteral("AR PL UKai CN ")));
}

// The style follows the setting: the loaded fonts take the other family at
// once.
TEST_F(LargeGlyphTest, ChangingTheStyleGivesTheLoadedFontsTheOtherFamily) {
    CFontChoice choice([this](const QString&) { return Load(); }, [] { FAIL() << "quit"; });
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, CFontChoice::HandOut{}));
    ASSERT_NE(choice.LargeFont()->LargeGlyphs(), nullptr);
    EXPECT_EQ(choice.LargeFont()->LargeGlyphs()->Family(), "TW-Kai");
    choice.SetLargeCharacters(LargeCharacters::kMing);
    EXPECT_EQ(choice.LargeFont()->LargeGlyphs()->Family(), "AR PL UMing TW");
    EXPECT_EQ(choice.SmallFont()->LargeGlyphs()->Family(), "AR PL UMing TW");
}

class WideArrangementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        environment_.searchPath = {std::string(testpaths::DataDir())};
        if (!std::filesystem::exists(std::string(testpaths::DataDir()) + "/dxib5p.hbf")) {
            GTEST_SKIP() << "no generated fonts";
        }
    }
    void TearDown() override { drill_.reset(); }

    // The drill window, wide, with the beginner lesson's 學生 shown whole.
    CVelmora& Make(OutlineFontLookup lookup = {}, LargeCharacters style = LargeCharacters::kKai) {
        VelmoraServices services;
        services.readSettings = [style] {
            Settings settings;
            settings.randomOrder = 0;
            settings.showHanzi = 1;
            settings.largeCharacters = style;
            return settings;
        };
        services.runPreferences = [](QWidget*, Settings& settings, bool) {
            settings.largeCharacters = settings.largeCharacters == LargeCharacters::kKai
                                           ? LargeCharacters::kMing
                                           : LargeCharacters::kKai;
            return true;
        };
        services.writeSettings = [](const Settings&) {};
        services.runTips = [](QWidget*, Settings&) {};
        services.findOutlineFont = std::move(lookup);
        services.saveEachAnswer = false;
        services.makeStudyPlan = [] { return nullptr; };  // nothing recorded
        services.environment = &environment_;
        drill_ = std::make_unique<CVelmora>(&top_, &menuBar_, services);
        top_.resize(720, 450);
        MoveWindow(drill_->GetWindow(), 0, 0, 720, 450, true);
        top_.show();
        QApplication::processEvents();
        return *drill_;
    }

    // A copy of a sample lesson, so that its progress is saved in the test's
    // own folder.
    QString Lesson(const std::string& name) {
        const std::string copy = dir_.File(name);
        std::filesystem::copy_file(std::string(testpaths::SourceDir()) + "/cards/" + name, copy);
        return QString::fromStdString(copy);
    }

    QImage Render(QWidget* widget, double ratio) {
        QImage image(static_cast<int>(widget->width() * ratio),
                     static_cast<int>(widget->height() * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        widget->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }

    TempDir dir_;
    QWidget top_;
    QMenuBar menuBar_;
    Environment environment_;  // the drill window's
    std::unique_ptr<CVelmora> drill_;
};

// The hanzi row of the wide arrangement draws 學生 some ten times the font's
// size: at ratio 1 and 2 the glyphs' runs of ink along their rows are not
// whole multiples of the scale, as they would be for a bitmap enlarged in
// blocks, and each glyph has the shape of TW-Kai rendered directly, not that
// of the bitmap enlarged (smoothly or not).
TEST_F(WideArrangementTest, NoLargeGlyphIsMadeOfBlocksAtRatioOneOrTwo) {
    CVelmora& drill = Make();
    drill.OpenLesson(Lesson("beginner.b5"));
    ASSERT_EQ(drill.Layout().arrangement, DrillArrangement::kWide);
    CComboJpnDisplay* hanzi = drill.HanziDisplay();
    CFlaggedJpnDisplay& inner = *hanzi->InnerDisplay();
    const JpnCharList wanted = CellsOf("學生");
    const auto shown = [&] {
        const JpnCharList& cells = inner.GetCells();
        return cells.GetCount() == wanted.GetCount() && cells[0] == wanted[0] &&
               cells[1] == wanted[1];
    };
    for (int card = 0; card < 60 && !shown(); ++card) {
        drill.ShowAnswer();
        drill.AnswerRight();
        QApplication::processEvents();
    }
    ASSERT_TRUE(shown()) << "學生 never came";
    drill.ShowAnswer();
    QApplication::processEvents();
    CHBFTouchableFont& font = *inner.GetFont();
    ASSERT_NE(font.LargeGlyphs(), nullptr);
    ASSERT_EQ(font.LargeGlyphs()->Family(), "TW-Kai");
    // The bitmap alone, drawn as a font without large glyphs draws it.
    const std::unique_ptr<CHBFTouchableFont> bitmap =
        LoadTouchableFont(QStringLiteral("dxib5p.hbf"), environment_.searchPath);
    ASSERT_NE(bitmap, nullptr);
    // The row's pattern is not ink: pixels lighter than a mid grey are white.
    const auto inkOnly = [](const QImage& image, const QRect& area) {
        QImage cut = image.copy(area);
        for (int y = 0; y < cut.height(); ++y) {
            for (int x = 0; x < cut.width(); ++x) {
                if (qGray(cut.pixel(x, y)) >= 160) {
                    cut.setPixel(x, y, qRgb(255, 255, 255));
                }
            }
        }
        return Shape(cut, cut.rect());
    };
    const std::u32string characters = U"學生";
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QImage image = Render(hanzi->GetWindow(), ratio);
        guitest::SaveSnapshot(image, QStringLiteral("wide-hanzi-ratio%1").arg(ratio));
        const JpnCharList& cells = inner.GetCells();
        const Rect client = GetClientRect(inner.GetWindow());
        const RowLayout layout = LayOutRow(
            client.left, client.top, client.Width(), client.Height() - inner.GetMarkHeight() - 3,
            static_cast<int>(cells.GetCount()), font.GetCharsWidth(cells), font.GlyphWidth(),
            font.GlyphHeight(), inner.GetAlignment(), inner.GetScrollOffset());
        ASSERT_EQ(layout.count, 2);
        const QPoint offset = inner.GetWindow()->mapTo(hanzi->GetWindow(), QPoint(0, 0));
        for (int cell = 0; cell < layout.count; ++cell) {
            const Rect r = layout.CellRect(cell);
            const QRect device(
                qRound((r.left + offset.x()) * ratio), qRound((r.top + offset.y()) * ratio),
                qRound((r.right - r.left) * ratio), qRound((r.bottom - r.top) * ratio));
            const int scale = qRound(device.height() / double(font.GlyphHeight()));
            ASSERT_GE(scale, 4);
            int runs = 0;
            int multiples = 0;
            int grey = 0;
            for (int y = device.top(); y <= device.bottom(); ++y) {
                for (const auto& [first, last] :
                     guitest::RunsWhere(device.left(), device.right(),
                                        [&](int x) { return qGray(image.pixel(x, y)) < 128; })) {
                    ++runs;
                    multiples += (last - first) % scale == 0 ? 1 : 0;
                }
                for (int x = device.left(); x <= device.right(); ++x) {
                    grey += qGray(image.pixel(x, y)) > 30 && qGray(image.pixel(x, y)) < 200;
                }
            }
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", scale " << scale);
            ASSERT_GT(runs, device.height());  // 學 and 生 cross most rows more than once
            EXPECT_LT(multiples, runs / 2) << multiples << " of " << runs;
            EXPECT_GT(grey, device.height());  // antialiased edges

            const std::vector<double> drawn = inkOnly(image, device);
            const QImage direct = RenderDirectly("TW-Kai", characters[cell], device.height());
            const QImage blocks =
                DrawOnDevice(1, device.width(), device.height(), [&](CDeviceContext& dc) {
                    bitmap->DrawChar(dc, 0, 0, device.width(), device.height(), cells[cell]);
                });
            const double own = Difference(drawn, inkOnly(direct, direct.rect()));
            EXPECT_LT(own, 0.05);
            EXPECT_LT(2 * own, Difference(drawn, inkOnly(blocks, blocks.rect())));
        }
    }
}

// With the real fonts too, a glyph at its natural size on a plain screen, or
// below 1.5 times it on the device, is the designed bitmap, pixel for pixel.
TEST_F(WideArrangementTest, TheRealFontsDrawTheirBitmapsBelowTheThreshold) {
    struct Case {
        const char* file;
        LessonType lessonType;
        const char* encoding;
        const char* text;
    };
    for (const Case c : {Case{"dxib5p.hbf", LessonType::kBig5, "BIG5", "中國"},
                         Case{"dxi24.hbf", LessonType::kGb, "GB2312", "中国"}}) {
        SCOPED_TRACE(c.file);
        const std::unique_ptr<CHBFTouchableFont> bare =
            LoadTouchableFont(QString::fromLatin1(c.file), environment_.searchPath);
        const std::unique_ptr<CHBFTouchableFont> large =
            LoadTouchableFont(QString::fromLatin1(c.file), environment_.searchPath);
        ASSERT_NE(bare, nullptr);
        ASSERT_NE(large, nullptr);
        ASSERT_TRUE(GiveLargeGlyphs(*large, c.lessonType, LargeCharacters::kKai));
        const JpnCharList cells = CellsOf(c.text, c.encoding);
        ASSERT_EQ(cells.GetCount(), 2u);
        for (const double ratio : {1.0, 1.25}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio);
            const auto draw = [&](CHBFTouchableFont& font) {
                return DrawOnDevice(ratio, 60, 30, [&](CDeviceContext& dc) {
                    font.DrawCharNatural(dc, 3, 2, cells[0]);
                    font.DrawChar(dc, 30, 2, 28, 28, cells[1]);  // 28 * 1.25 < 1.5 * 24
                });
            };
            const QImage drawn = draw(*large);
            EXPECT_EQ(drawn, draw(*bare));
            EXPECT_GT(guitest::CountPixels(drawn, RGB(0, 0, 0), drawn.rect()), 100);
        }
    }
}

// Without the font the wide row enlarges the bitmap, and the status line says
// so for the card it came with.
TEST_F(WideArrangementTest, TheStatusLineNamesAMissingFontUntilTheNextCard) {
    CVelmora& drill = Make([](const std::string& family) -> Result<OutlineFontFile> {
        return Status::Error(ErrorKind::kNotFound, "no " + family);
    });
    drill.OpenLesson(Lesson("beginner.b5"));
    EXPECT_EQ(drill.Status()->note,
              QStringLiteral("AR PL UKai TW is not installed: large characters are enlarged"));
    drill.ShowAnswer();
    EXPECT_FALSE(drill.Status()->note.isEmpty());
    drill.AnswerRight();
    EXPECT_TRUE(drill.Status()->note.isEmpty());
    // Another lesson of the same family tells no more.
    drill.OpenLesson(Lesson("vocabulary.b5"));
    EXPECT_TRUE(drill.Status()->note.isEmpty());
}

// The stored style chooses the family the rows draw with, and a change in
// the Preferences gives them the other at once.
TEST_F(WideArrangementTest, TheLargeCharactersSettingChoosesTheFamily) {
    CVelmora& drill = Make({}, LargeCharacters::kMing);
    drill.OpenLesson(Lesson("beginner.b5"));
    const auto family = [&drill] {
        CLargeGlyphs* glyphs = drill.HanziDisplay()->GetFont()->LargeGlyphs();
        return glyphs != nullptr ? glyphs->Family() : std::string("none");
    };
    EXPECT_EQ(family(), "AR PL UMing TW");
    drill.EditPreferences();
    EXPECT_EQ(drill.GetSettings().largeCharacters, LargeCharacters::kKai);
    EXPECT_EQ(family(), "TW-Kai");
}

// Each lesson type keeps its fonts; those of a type not on screen when the
// style changed take the new style when their card comes again.
TEST_F(WideArrangementTest, AStyleChangeReachesTheFontsOfEveryLessonType) {
    CVelmora& drill = Make();
    const auto family = [&drill] {
        CLargeGlyphs* glyphs = drill.HanziDisplay()->GetFont()->LargeGlyphs();
        return glyphs != nullptr ? glyphs->Family() : std::string("none");
    };
    drill.OpenLesson(Lesson("beginner.b5"));
    EXPECT_EQ(family(), "TW-Kai");
    drill.OpenLesson(Lesson("simplified.gb"));
    EXPECT_EQ(family(), "AR PL UKai CN");
    drill.EditPreferences();
    EXPECT_EQ(drill.GetSettings().largeCharacters, LargeCharacters::kMing);
    EXPECT_EQ(family(), "AR PL UMing CN");
    drill.OpenLesson(Lesson("vocabulary.b5"));
    EXPECT_EQ(family(), "AR PL UMing TW");
}

}  // namespace
